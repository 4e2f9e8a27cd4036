/*
 * Draws a set of variables as one chart with a legend, a trackball tooltip and a right-click menu.
 * setGraph turns the raw rows into processed series and calls rebuild, which clears the chart and
 * sets up the axes, series, limit lines, tag markers, x bounds, tooltip and legend in that order.
 * The helpers in the unnamed namespaces do the drawing and share one x mapping, so every series
 * places a row at the same spot. The drawer also collects the x values it meets; rebuild keeps
 * them sorted beside their bucket values, and a right click looks up the nearest one there.
 * Feature and correlation setters only store their value, so correlations show from the next
 * setGraph on.
 */
#include "common_components/graph/basic_graph_widget.h"

#include "common_components/graph/data_processors/series_data_processor.h"
#include "common_components/graph/day_context_menu.h"
#include <exception>
#include <QPointer>
#include "common_components/graph/tag_markers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/graph_texts.h"
#include "utils/numbers.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/charts/series_math.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_axes.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/rich_legend_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/series_builders/series_style.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/trackball_label.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace vadavuv::ui::components {

using ui::XAxisType;

namespace {

constexpr double kDayMs = 86400000.0;

double barWidth(XAxisType type) {
  switch (type) {
    case XAxisType::date:
      return 0.6 * kDayMs;
    case XAxisType::week:
      return 0.6 * 7 * kDayMs;
    case XAxisType::month:
      return 0.6 * 30 * kDayMs;
    case XAxisType::hour:
    case XAxisType::intraDay:
      return 0.6 * 3600000.0;
    case XAxisType::minute:
      return 0.6 * 60000.0;
    case XAxisType::category:
      return 0.6;
  }
  return 0.6;
}

// Falls back from the name to the metric and then to the key, so a label is blank only when all
// three are.
QString displayName(const ui::VadavuvVariable& v) {
  if (!v.name.isEmpty()) return v.name;
  return v.metric.isEmpty() ? v.key : v.metric;
}

// fromRgba keeps the alpha byte, which the plain QColor constructor for a QRgb would drop.
QColor colorOf(QRgb rgb) { return QColor::fromRgba(rgb); }

// NaN stands for a row that is no object, lacks the key or holds something other than a number.
// Callers treat it as a gap, so it must not be replaced by 0.
double numberAt(const Json& row, const std::string& key) {
  const auto it = row.is_object() ? row.find(key) : row.end();
  if (!row.is_object() || it == row.end() || !it->is_number()) return kNaN;
  return it->get<double>();
}


}  // namespace

std::vector<ui::VadavuvMenuItem> defaultGraphContextMenuItems(const GraphContextMenuData& data, const DayContextMenuSources& sources,
                                                              QWidget* context) {
  const auto date = ui::graph::coerceToDateTime(data.xValue);
  // An x value that does not convert to a date, as on a category axis, has no day to offer items
  // for. When a builder returns this empty list, contextMenuEvent opens no menu.
  if (!date) return {};
  return getVadavuvContextMenuItemsDefault(date->date(), sources, context);
}

BasicGraphWidget::BasicGraphWidget(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  chart_ = new ui::ChartView(this);
  chart_->setObjectName(QStringLiteral("graphChart"));
  chart_->setZoomPan(ui::ChartZoomPanOptions{false, false, false, false, 0.1});
  chart_->setTrackballEnabled(true);
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  chart_->setTrackballHideDelay(1000);
  chart_->setLegendVisible(false);
  chart_->setPlotMargins(QMargins(10, 10, 10, 10));
  // The stretch of 3 against the legend's 0 gives the spare height to the chart, while the legend
  // keeps to the height it asks for.
  layout->addWidget(chart_, 3);
  // The plot takes the pointer's events; a right click there is ours.
  chart_->plot()->installEventFilter(this);
  legend_ = new ui::RichLegendWidget(this);
  layout->addWidget(legend_, 0);
  auto* empty = new QLabel(l10n::uiText(l10n::GraphText::graphNoData), this);
  empty->setObjectName(QStringLiteral("graphEmpty"));
  empty->setAlignment(Qt::AlignCenter);
  empty_ = empty;
  layout->addWidget(empty_, 1);
  // Hidden until rebuild finds no series at all; rebuild then swaps the chart for this label, so
  // the two are not shown together.
  empty_->hide();
}

BasicGraphWidget::~BasicGraphWidget() = default;

// Read afresh at each right click, so no redraw is needed after a change.
void BasicGraphWidget::setFeatures(GraphFeatureConfig features) { features_ = std::move(features); }

void BasicGraphWidget::setRotateXAxisLabels(bool rotate) {
  if (rotateXAxisLabels_ == rotate) return;
  rotateXAxisLabels_ = rotate;
  // Changes only the label angle and leaves the series alone. The stored flag is used again by the
  // next rebuild, which sets the angle for its own axis type.
  chart_->setXLabelRotation(ui::graph::xAxisLabelRotation(configuration_.xAxisType, rotate));
}

void BasicGraphWidget::setGraph(const ui::GraphConfiguration& configuration,
                                const std::vector<ui::VadavuvVariableWithData>& series,
                                const std::optional<DateTimeRange>& shownRange, const std::optional<QDateTime>& now) {
  configuration_ = configuration;
  shownRange_ = shownRange;
  // Drawn from the raw rows under this configuration, once per change of data.
  processed_.clear();
  // Each entry gives exactly one processed entry, in the same order, even if it has no rows. Order
  // matters later: the first series with a metric labels its value axis, and the first of all sets
  // the height of the tag markers.
  for (const auto& entry : series) {
    if (!entry.data.empty()) {
      // A copy is handed to the processing so that the caller's rows stay as they were given.
      std::vector<Json> raw = entry.data;
      try {
        processed_.push_back(SeriesDataProcessor::processVariableData(std::nullopt, configuration.showMissingPoints,
                                                                      configuration, raw, entry.variable,
                                                                      SeriesDataProcessor::Clock{now}));
      } catch (const GapFillLimitError&) {
        // The controller that fetched the rows has said so; this series draws nothing.
        ui::VadavuvVariableWithData empty;
        // Only the variable is kept. The series still counts for the axes and the legend, but
        // without statistics or rows it gets no average line.
        empty.variable = entry.variable;
        processed_.push_back(std::move(empty));
      }
    } else {
      ui::VadavuvVariableWithData empty;
      empty.variable = entry.variable;
      empty.statistics = entry.statistics;
      processed_.push_back(std::move(empty));
    }
  }
  rebuild();
}

// ---- drawing the graph ----
namespace {

using ProcessedSeries = std::vector<ui::VadavuvVariableWithData>;

// The common x of a graph's series: bucket times, or the sorted category texts by index.
struct GraphX {
  bool category = false;
  std::string bucketKey;
  std::vector<QString> categories;

  // The row's position on the x axis, or nothing if the row has no usable x, in which case callers
  // skip it. On time axes this is the bucket's number as stored; on a category axis it is the
  // index of the text.
  std::optional<double> of(const Json& row) const {
    if (!row.is_object()) return std::nullopt;
    if (category) {
      const auto it = row.find("category");
      if (it == row.end() || !it->is_string()) return std::nullopt;
      // The list is built by graphXOf from the same rows that are looked up here, so a drawn row's
      // text is found in it.
      const auto pos = std::find(categories.begin(), categories.end(), QString::fromStdString(it->get<std::string>()));
      return static_cast<double>(pos - categories.begin());
    }
    const auto it = row.find(bucketKey);
    if (it == row.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
  }
};

GraphX graphXOf(const ui::GraphConfiguration& c, const ProcessedSeries& processed) {
  GraphX x;
  x.category = c.xAxisType == XAxisType::category;
  x.bucketKey = seriesBucketKey(c.xAxisType).toStdString();
  if (x.category) {
    // The set both sorts and removes duplicates across all series. Rows "b", "a", "b" give the
    // list a, b, so "a" sits at 0 and both "b" rows at 1, whichever series they belong to.
    std::set<QString> all;
    for (const auto& s : processed) {
      for (const Json& r : s.seriesData) {
        if (r.is_object() && r.contains("category")) all.insert(QString::fromStdString(r["category"].get<std::string>()));
      }
    }
    x.categories.assign(all.begin(), all.end());
  }
  return x;
}

// Over more than a year a day axis names the years, which its short pattern leaves out.
QString graphDayFormat(const GraphX& x, XAxisType axisType, const std::optional<QString>& pattern,
                       const std::optional<DateTimeRange>& shownRange, const ProcessedSeries& processed) {
  QString dayFormat = ui::graph::getGraphAxisDateFormat(XAxisType::date, pattern).value_or(QString());
  // A pattern that already shows the year is kept however long the span is, and other axis types
  // do not need the check.
  if (axisType != XAxisType::date || dayFormat.contains(QLatin1Char('y'))) return dayFormat;
  // Starting from reversed infinities lets the first value set both ends. With neither a range nor
  // rows, hi - lo stays negative infinity and the pattern is unchanged.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  if (shownRange) {
    lo = static_cast<double>(shownRange->start.toMSecsSinceEpoch());
    hi = static_cast<double>(shownRange->end.toMSecsSinceEpoch());
  }
  // Rows can lie outside the shown range, so they widen the span as well.
  for (const auto& s : processed)
    for (const Json& r : s.seriesData)
      if (const auto at = x.of(r)) {
        lo = std::min(lo, *at);
        hi = std::max(hi, *at);
      }
  // The limit is strict: a span of exactly 366 days keeps the short pattern, and 367 days switches
  // to month and year.
  if (hi - lo > 366 * kDayMs) dayFormat = QStringLiteral("MMM yyyy");
  return dayFormat;
}

using DateBounds = std::optional<std::pair<QDateTime, QDateTime>>;

// The x axis's kind, ticks and label texts.
void setUpGraphXAxis(ui::ChartView* chart, const ui::GraphConfiguration& c, const GraphX& x, const DateBounds& dateBounds,
                     bool rotateLabels, const std::optional<QString>& pattern, const QString& dayFormat) {
  const bool category = x.category;
  chart->setXAxisKind(category ? ui::ChartXAxisKind::numeric : ui::ChartXAxisKind::dateTime);
  // A week axis steps by 7 days from its Monday.
  const bool week = c.xAxisType == XAxisType::week;
  // A step of 1 puts one tick on each category index.
  chart->setXTickStep(category ? 1.0 : week ? 7 * kDayMs : 0.0);
  chart->setXTickOrigin(week && dateBounds ? static_cast<double>(dateBounds->first.toMSecsSinceEpoch()) : 0.0);
  chart->setXLabelsBetweenTicks(category);
  chart->setXAxisVisible(c.showXLabels);
  chart->setXLabelRotation(ui::graph::xAxisLabelRotation(c.xAxisType, rotateLabels));
  // The lambda holds copies of the categories and patterns because the chart calls it long after
  // the locals of rebuild are gone.
  chart->setXLabelFormatter([axisType = c.xAxisType, categories = x.categories, pattern, dayFormat](double at) {
    if (axisType == XAxisType::category) {
      const auto i = static_cast<long>(std::llround(at));
      // Only ticks on a whole index get a text. A tick at 1.0 shows categories[1], while one at
      // 0.5 rounds to 1 but is 0.5 away from it and stays blank, as does any index outside the
      // list.
      return (i >= 0 && i < static_cast<long>(categories.size()) && std::fabs(at - i) < 1e-6) ? categories[i] : QString();
    }
    const Json ms = static_cast<qint64>(std::llround(at));
    // Day axes use dayFormat, which may have been widened to name the year; the other time axes
    // format from the user's own pattern.
    if (axisType == XAxisType::date) {
      const auto date = ui::graph::coerceToDateTime(ms);
      return date ? ui::graph::formatDatePattern(*date, dayFormat) : QString();
    }
    return ui::graph::formatGraphXAxisValue(ms, axisType, QString(), pattern);
  });
}

// The value axes: the left one always, the right one made for the first series that asks for it.
// Each labels in the unit of its first series' metric.
class GraphValueAxes {
 public:
  // Keeps references to the configuration and the processed series, so the object must not outlive
  // the rebuild call that creates it.
  GraphValueAxes(ui::ChartView* chart, const ui::GraphConfiguration& c, const ProcessedSeries& processed)
      : chart_(chart), c_(c), processed_(processed) {
    chart_->configureValueAxis(ui::kPrimaryValueAxis, spec(ui::YAxisSide::left));
  }

  // The right axis is created once and its id remembered, so later right-side series share it. A
  // graph with only left-side series has no right axis.
  ui::ChartAxisId axisFor(const ui::VadavuvVariable& v) {
    if (v.yAxisSide != ui::YAxisSide::right) return ui::kPrimaryValueAxis;
    if (!right_) {
      ui::ChartValueAxisSpec s = spec(ui::YAxisSide::right);
      s.side = ui::ChartAxisSide::right;
      // With grid lines of its own, the right axis would lay a second scale's lines over the plot.
      s.grid = false;
      right_ = chart_->addValueAxis(s);
    }
    return *right_;
  }

 private:
  // The first non-empty metric among the series on that side, taking a composite's first child as
  // its metric. If the first left series has no metric and the second has "weight", the left axis
  // is labelled for "weight". Empty when none has one.
  QString axisMetric(ui::YAxisSide side) const {
    for (const auto& s : processed_) {
      const auto& v = s.variable;
      if (v.yAxisSide != side) continue;
      const QString metric = v.isComposite() && !v.children.empty() ? v.children.front().metric : v.metric;
      if (!metric.isEmpty()) return metric;
    }
    return QString();
  }

  ui::ChartValueAxisSpec spec(ui::YAxisSide side) const {
    const QString metric = axisMetric(side);
    ui::ChartValueAxisSpec s;
    s.visible = c_.showYLabels;
    // Without a known metric the formatter stays unset, since there is no unit to format in. The
    // metric is captured by value because the axis keeps the function.
    if (!metric.isEmpty()) s.labelFormatter = [metric](double value) { return ui::formatAxisValue(metric, value); };
    s.clockSteps = ui::isDurationMetric(metric);
    // Left unset, the minimum is not forced to zero by this graph.
    if (c_.startYAxisFromZero) s.minimum = 0.0;
    return s;
  }

  ui::ChartView* chart_;
  const ui::GraphConfiguration& c_;
  const ProcessedSeries& processed_;
  std::optional<ui::ChartAxisId> right_;
};

// Adds a graph's series to the chart, keeping what the trackball needs of each: every x drawn,
// and each series' metric and kind by its id.
class GraphSeriesDrawer {
 public:
  // Keeps references to x and the theme as well as the configuration, so the drawer is only usable
  // while those live in rebuild.
  GraphSeriesDrawer(ui::ChartView* chart, const ui::GraphConfiguration& c, const GraphX& x,
                    const std::optional<ui::VadavuvTheme>& theme)
      : chart_(chart), c_(c), x_(x), theme_(theme) {}

  // Ordered and free of duplicates, which lets rebuild copy it straight into the sorted list that
  // dataAtPosition searches.
  std::set<double> allX;
  std::map<int, QString> seriesMetrics;  // the metric of each drawn series by its id, for value texts
  std::map<int, ui::GraphType> seriesTypes;  // and its kind, for the trackball's icon
  // The x axis of the variable whose series are being added.
  ui::ChartXAxisSide xSide = ui::ChartXAxisSide::bottom;

  // The points of one value key over the entry's rows (NaN where a row has no number).
  ui::XYPoints pointsOf(const std::vector<Json>& rows, const std::string& valueKey) {
    // Every row with an x yields a point, even when its value is missing. The children of a stack
    // read from the same rows therefore have equal lengths and the same x list, which addStack
    // depends on.
    ui::XYPoints p;
    for (const Json& r : rows) {
      const auto at = x_.of(r);
      if (!at) continue;
      const double y = numberAt(r, valueKey);
      p.x.push_back(*at);
      // Infinite values become NaN too, so later code has one kind of gap to handle.
      p.y.push_back(std::isfinite(y) ? y : kNaN);
      // Recorded even when y is NaN, so a right click can still land on a bucket without a value.
      allX.insert(*at);
    }
    return p;
  }

  // Takes the points by value: callers that still need them pass a copy, the others move theirs
  // in.
  void put(int id, ui::XYPoints p) {
    chart_->setSeriesData(id, ui::ChartSeriesData{std::make_shared<const std::vector<double>>(std::move(p.x)),
                                                  std::move(p.y)});
  }

  // Takes the x axis side from xSide, so that must be set before any spec is made.
  ui::ChartLineSeriesSpec lineSpec(const QString& name, QRgb color, ui::ChartAxisId axis) const {
    ui::ChartLineSeriesSpec spec;
    spec.name = name;
    spec.color = colorOf(color);
    spec.axis = axis;
    spec.xAxis = xSide;
    return spec;
  }

  // One variable's series: a range, a stack, or a plain series with its overlays.
  void addVariable(const ui::VadavuvVariableWithData& s, ui::ChartAxisId axis) {
    const auto& v = s.variable;
    // Set before anything is added, because lineSpec and the bar specs read it for all of this
    // variable's series and overlays.
    xSide = v.xAxisSide == ui::XAxisSide::top ? ui::ChartXAxisSide::top : ui::ChartXAxisSide::bottom;
    if (v.isComposite()) {
      // Among composites only the range type is special; all others are drawn as stacks.
      if (v.type == ui::GraphType::range) addRange(v, s.seriesData, axis);
      else addStack(v, s.seriesData, axis);
      return;
    }
    addPlain(v, displayName(v), s.seriesData, axis);
    if (v.showAverage && s.statistics && !s.seriesData.empty()) addAverage(s, axis);
  }

 private:
  // Drops the points without a value so a line runs straight on. x 1, 2, 3 with y 5, NaN, 7
  // becomes x 1, 3 with y 5, 7.
  static ui::XYPoints withoutGaps(ui::XYPoints p) {
    ui::XYPoints out;
    for (std::size_t i = 0; i < p.x.size(); ++i) {
      if (std::isnan(p.y[i])) continue;
      out.x.push_back(p.x[i]);
      out.y.push_back(p.y[i]);
    }
    return out;
  }

  // Drawn shapes whose points are not the values (splines, stacks) leave the trackball to an
  // invisible series of the values themselves.
  void addValuesForTrackball(const QString& name, QRgb color, const ui::XYPoints& p, ui::ChartAxisId axis,
                             const QString& metric, ui::GraphType type) {
    // Zero opacity hides the line while the series stays in the chart for the trackball, and it is
    // kept out of the legend so the name does not appear twice. Its metric and kind are stored
    // under this id, since the tooltip looks up values by series id.
    auto spec = lineSpec(name, color, axis);
    spec.opacity = 0.0;
    spec.inLegend = false;
    const int id = chart_->addLineSeries(spec);
    put(id, p);
    seriesMetrics[id] = metric;
    seriesTypes[id] = type;
  }

  void addTrendLines(const ui::VadavuvVariable& v, const ui::XYPoints& p, ui::ChartAxisId axis) {
    // Overlays are neither tracked nor listed in the legend, so the tooltip shows the measured
    // values and not the computed ones.
    const auto overlay = [&](const QString& suffix, QVector<qreal> dash, std::vector<double> ys) {
      auto spec = lineSpec(getSeriesName(v) + suffix, v.color, axis);
      spec.opacity = 0.8;
      spec.dashPattern = std::move(dash);
      spec.tracked = false;
      spec.inLegend = false;
      put(chart_->addLineSeries(spec), ui::XYPoints{p.x, std::move(ys)});
    };
    if (v.showLinearTrend) overlay(QStringLiteral(".trend"), {8, 8}, ui::linearTrend(p.x, p.y));
    // The average gets only the y values, so it works from point to point and not by time. Where
    // gaps were removed beforehand, points on either side of a gap count as neighbours.
    if (v.showMovingAverage) overlay(QStringLiteral(".movingAverage"), {2, 3}, ui::movingAverage(p.y, 2));
  }

  void addPlain(const ui::VadavuvVariable& own, const QString& name, const std::vector<Json>& rows, ui::ChartAxisId axis) {
    // Drawn in the theme's colour for the metric; overlays keep the variable's own.
    ui::VadavuvVariable v = own;
    // Only the copy gets the resolved colour; own is left unchanged because addTrendLines takes
    // its colour from it.
    v.color = ui::getResolvedColor(own, theme_);
    ui::XYPoints p = pointsOf(rows, ui::vadavuvVariableSeriesValueKey(v).toStdString());
    if (v.type == ui::GraphType::bar) {
      ui::ChartBarSeriesSpec spec;
      spec.name = name;
      spec.color = colorOf(v.color);
      spec.width = barWidth(c_.xAxisType);
      spec.axis = axis;
      spec.xAxis = xSide;
      const int id = chart_->addBarSeries(spec);
      // One colour per point, in the order of p.y. A NaN still adds an entry, otherwise every
      // later bar would take the colour of its neighbour.
      std::vector<QColor> colors;
      for (double y : p.y) {
        colors.push_back(colorOf(ui::getPointColor(std::isnan(y) ? std::nullopt : std::optional<double>(y), v.limits,
                                                   v.color)));
      }
      // Passes a copy, as the trend lines below need the same points. Bars keep their gaps
      // whatever showMissingPoints says, because this branch returns before they are removed.
      put(id, p);
      chart_->setBarColors(id, std::move(colors));
      seriesMetrics[id] = v.metric;
      seriesTypes[id] = v.type;
      addTrendLines(own, p, axis);
      return;
    }
    // Without missing points shown, a line joins the neighbours of an empty bucket.
    if (!c_.showMissingPoints) p = withoutGaps(std::move(p));
    auto spec = lineSpec(name, v.color, axis);
    spec.fillArea = v.type == ui::GraphType::area;
    // Point series get markers of 6 and, with the width of 0 below, no line between them. Filled
    // areas get no markers, and plain lines get small ones of 4.
    spec.markerSize = v.type == ui::GraphType::point ? 6.0 : (spec.fillArea ? 0.0 : 4.0);
    if (v.type == ui::GraphType::point) spec.width = 0.0;
    if (v.type == ui::GraphType::smoothLine) {
      spec.width = 2.4;
      spec.markerSize = 0.0;
      // The curve has points between the measured ones, which the trackball must not report as
      // values. The invisible series added below answers for the real ones.
      spec.tracked = false;
      put(chart_->addLineSeries(spec), ui::monotoneSpline(p.x, p.y));
      addValuesForTrackball(name, v.color, p, axis, v.metric, v.type);
    } else {
      const int id = chart_->addLineSeries(spec);
      put(id, p);
      seriesMetrics[id] = v.metric;
      seriesTypes[id] = v.type;
    }
    addTrendLines(own, p, axis);
  }

  void addRange(const ui::VadavuvVariable& v, const std::vector<Json>& rows, ui::ChartAxisId axis) {
    const auto edges = ui::rangeEdges(v);
    // Without a valid pair of edges the message is logged and nothing is added to the chart for
    // this variable.
    if (!edges) {
      qDebug().noquote() << QStringLiteral(
                                "ERROR: Range variable \"%1\" (%2) requires exactly 2 rangeVariables, got %3. "
                                "Returning transparent fallback series.")
                                .arg(v.name, v.metric)
                                .arg(v.children.size());
      return;
    }
    const auto& [upper, lower] = *edges;
    // The gaps stay in both edges even when showMissingPoints is off, unlike in a plain line.
    const auto low = pointsOf(rows, ui::vadavuvVariableSeriesValueKey(lower, true).toStdString());
    const auto high = pointsOf(rows, ui::vadavuvVariableSeriesValueKey(upper, true).toStdString());
    auto lowSpec = lineSpec(displayName(lower), v.color, axis);
    lowSpec.width = 1.0;
    // The lower edge goes in first because the upper one needs its id to fill down to it.
    const int lowId = chart_->addLineSeries(lowSpec);
    put(lowId, low);
    seriesMetrics[lowId] = lower.metric;
    seriesTypes[lowId] = ui::GraphType::range;
    auto highSpec = lineSpec(displayName(upper), v.color, axis);
    highSpec.width = 1.0;
    highSpec.fillToSeries = lowId;
    highSpec.fillOpacity = 0.3;
    const int highId = chart_->addLineSeries(highSpec);
    put(highId, high);
    seriesMetrics[highId] = upper.metric;
    seriesTypes[highId] = ui::GraphType::range;
  }

  void addStack(const ui::VadavuvVariable& v, const std::vector<Json>& rows, ui::ChartAxisId axis) {
    const auto children = ui::childrenByPosition(v);
    if (children.empty()) return;
    const bool percent = v.type == ui::GraphType::stackedBar100 || v.type == ui::GraphType::stackedArea100;
    const bool bars = v.type == ui::GraphType::stackedBar || v.type == ui::GraphType::stackedBar100;
    // Each child's own values are kept beside the stacked ones: the shapes are drawn from the
    // tops, the trackball reads the values.
    std::vector<ui::XYPoints> own;
    std::vector<std::vector<double>> layers;
    for (const auto& child : children) {
      own.push_back(pointsOf(rows, ui::vadavuvVariableSeriesValueKey(child, true).toStdString()));
      layers.push_back(own.back().y);
    }
    // Each top includes the layers beneath it, so children of 3 and 5 give tops of 3 and 8, or the
    // matching shares when percent is set.
    const auto tops = ui::stackLayers(layers, percent);
    // The first child's x list serves every layer, since all lists come from the same rows.
    const auto& xs = own.front().x;
    if (bars) {
      // The tallest first, each lower layer over it: columns stacked on each other.
      for (std::size_t k = tops.size(); k-- > 0;) {
        ui::ChartBarSeriesSpec spec;
        spec.name = displayName(children[k]);
        spec.color = colorOf(children[k].color);
        // Scales 0.6 of a bucket up to 0.7, so stacked columns are a little wider than plain bars:
        // 0.7 of a day on a day axis.
        spec.width = barWidth(c_.xAxisType) * 0.7 / 0.6;
        spec.axis = axis;
        spec.xAxis = xSide;
        spec.tracked = false;
        spec.inLegend = false;
        put(chart_->addBarSeries(spec), ui::XYPoints{xs, tops[k]});
      }
    } else {
      // Id of the layer underneath, or -1 for the first one. Areas are added from the bottom up
      // because each fills down to the series before it, and only the lowest fills to the axis.
      int below = -1;
      for (std::size_t k = 0; k < tops.size(); ++k) {
        auto spec = lineSpec(displayName(children[k]), children[k].color, axis);
        spec.width = 1.5;
        spec.tracked = false;
        spec.inLegend = false;
        spec.fillOpacity = 0.6;
        if (below < 0) spec.fillArea = true;
        else spec.fillToSeries = below;
        below = chart_->addLineSeries(spec);
        put(below, ui::XYPoints{xs, tops[k]});
      }
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
      ui::XYPoints values = own[k];
      if (percent) values.y = [&] {
        std::vector<double> share(values.y.size(), kNaN);
        // A share is the layer's top less the top below it: tops of 30 and 100 give 30 and 70. A
        // NaN in either top leaves the share NaN.
        for (std::size_t i = 0; i < share.size(); ++i) share[i] = tops[k][i] - (k == 0 ? 0.0 : tops[k - 1][i]);
        return share;
      }();
      addValuesForTrackball(displayName(children[k]), children[k].color, values, axis,
                            percent ? QString() : children[k].metric, v.type);
    }
  }

  // The series' average as a dashed line over its x.
  void addAverage(const ui::VadavuvVariableWithData& s, ui::ChartAxisId axis) {
    const auto& v = s.variable;
    // Takes the x of every row that has one, even without a value, so the line also spans buckets
    // at the edges that are empty.
    auto xs = std::make_shared<std::vector<double>>();
    for (const Json& r : s.seriesData) {
      if (const auto at = x_.of(r)) xs->push_back(*at);
    }
    if (xs->empty()) return;
    ui::ChartLineSeriesSpec avg;
    avg.name = (v.name.isEmpty() ? ui::vadavuvVariableSeriesValueKey(v) : v.name) + QStringLiteral(".average");
    QColor color = colorOf(v.color);
    color.setAlphaF(0.8f);
    avg.color = color;
    avg.dashPattern = {5, 5};
    avg.axis = axis;
    avg.xAxis = xSide;
    avg.inLegend = false;
    avg.tracked = false;
    const int id = chart_->addLineSeries(avg);
    // The same number at every x makes a level line: three rows with an average of 5 give 5, 5, 5.
    std::vector<double> ys(xs->size(), s.statistics->averageValue());
    chart_->setSeriesData(id, ui::ChartSeriesData{xs, std::move(ys)});
  }

  ui::ChartView* chart_;
  const ui::GraphConfiguration& c_;
  const GraphX& x_;
  const std::optional<ui::VadavuvTheme>& theme_;
};

// A plain variable's limits as dashed lines across the plot.
void addLimitBands(const ui::VadavuvVariable& v, std::vector<ui::ChartBand>& bands) {
  for (const auto& limit : v.limits) {
    ui::ChartBand band;
    // Equal start and end give the band no height, so only its dashed border shows, as a line at
    // the limit.
    band.start = band.end = limit.value;
    band.border = colorOf(limit.color);
    band.borderWidth = 1.5;
    band.dashPattern = {4, 4};
    bands.push_back(band);
  }
}

// Tagged dates, marked just above the lowest value of the first series; the rows the tags came
// from, for the trackball (none when the graph shows no tags).
std::vector<Json> drawTagMarkers(ui::ChartView* chart, GraphSeriesDrawer& drawer, const ui::GraphConfiguration& c,
                                 const ProcessedSeries& processed) {
  // The last variable drawn may have left this on the top axis, and lineSpec would then place the
  // markers there.
  drawer.xSide = ui::ChartXAxisSide::bottom;
  std::vector<Json> tagPool;
  const XAxisType axisType = c.xAxisType;
  const bool tagAxis = axisType == XAxisType::date || axisType == XAxisType::week || axisType == XAxisType::month;
  // Tags belong to days, so hour, minute and category axes get none. The empty pool also tells the
  // tooltip to leave out its tag row.
  if (!c.showTags || !tagAxis) return tagPool;
  for (const auto& s : processed) tagPool.insert(tagPool.end(), s.data.begin(), s.data.end());
  // Starting at zero means the result is never above it: values 60 and 72 give 0, while -3 and 8
  // give -3.
  double lowest = 0.0;
  if (!processed.empty()) {
    const std::string key = ui::vadavuvVariableSeriesValueKey(processed.front().variable).toStdString();
    for (const Json& r : processed.front().seriesData) {
      const double v = numberAt(r, key);
      if (std::isfinite(v)) lowest = std::min(lowest, v);
    }
  }
  for (auto& marker : buildTagMarkerSeries(tagPool, axisType, c.periodOverPeriodComparison, lowest,
                                           QDateTime::currentDateTime())) {
    auto spec = drawer.lineSpec(marker.name, marker.color, ui::kPrimaryValueAxis);
    spec.width = 0.0;
    spec.markerSize = 8.0;
    spec.inLegend = false;
    // Bypasses pointsOf, so the markers add no x of their own to the buckets a right click can
    // find.
    drawer.put(chart->addLineSeries(spec), ui::XYPoints{std::move(marker.x), std::move(marker.y)});
  }
  return tagPool;
}

void setGraphXBounds(ui::ChartView* chart, const GraphX& x, XAxisType axisType, const DateBounds& dateBounds,
                     const std::optional<DateTimeRange>& shownRange) {
  const bool monthOrWeek = axisType == XAxisType::month || axisType == XAxisType::week;
  if (x.category && !x.categories.empty()) {
    // Gives each category a full slot around its index: three categories span -0.5 to 2.5, and the
    // outer bars are not cut off.
    chart->setXBounds(-0.5, static_cast<double>(x.categories.size()) - 0.5);
  } else if (monthOrWeek && dateBounds) {
    // Half a bucket of room before the first bucket so its bar is whole.
    chart->setXBounds(static_cast<double>(dateBounds->first.toMSecsSinceEpoch()) - barWidth(axisType) / 1.2,
                      static_cast<double>(dateBounds->second.toMSecsSinceEpoch()));
  } else if (monthOrWeek) {
    // Without a shown range there are no bounds to set, so any set earlier are removed.
    chart->clearXBounds();
  } else if (!x.category && shownRange && shownRange->start.isValid() && shownRange->end.isValid()) {
    // Half a bucket of room before the first day so its bar is whole.
    const double pad = barWidth(axisType) / 1.2;
    chart->setXBounds(static_cast<double>(shownRange->start.toMSecsSinceEpoch()) - pad,
                      static_cast<double>(shownRange->end.toMSecsSinceEpoch()));
  }
}

// The trackball's text: the x, each drawn series' value named by its own metric, and the day's
// tags.
std::function<QString(const ui::ChartTrackballInfo&)> graphTrackballTooltip(XAxisType axisType, const GraphX& x,
                                                                             const GraphSeriesDrawer& drawer,
                                                                             std::vector<Json> tagPool,
                                                                             const std::optional<QString>& pattern,
                                                                             const ProcessedSeries& processed) {
  std::vector<ui::VadavuvVariable> trackballVariables;
  for (const auto& s : processed) trackballVariables.push_back(s.variable);
  // Read once when the graph is built, so a change of theme reaches the tooltip text with the next
  // rebuild.
  const QColor textColor = ui::currentTheme().colorScheme.onSurface;
  return [axisType, categories = x.categories, seriesMetrics = drawer.seriesMetrics, seriesTypes = drawer.seriesTypes,
          tagPool = std::move(tagPool), pattern, trackballVariables, textColor](const ui::ChartTrackballInfo& info) {
    QString heading;
    if (axisType == XAxisType::category) {
      // A position left of the first category is raised to 0 before the unsigned cast, which would
      // otherwise turn it into a huge index. Past the end the heading is blank.
      const auto i = static_cast<std::size_t>(std::max<long long>(0, std::llround(info.x)));
      heading = i < categories.size() ? categories[i] : QString();
    } else {
      heading = ui::graph::formatGraphXAxisValue(Json(static_cast<qint64>(std::llround(info.x))), axisType, QString(),
                                                 pattern);
    }
    // The text is shown as HTML, so a category holding "<" or "&" must be escaped to appear as
    // written.
    QString text = QStringLiteral("<b>%1</b>").arg(heading.toHtmlEscaped());
    for (const auto& value : info.values) {
      // Marker points would repeat the tags, which are added below from the rows themselves.
      if (value.name.startsWith(QStringLiteral("Tag: "))) continue;
      const auto metric = seriesMetrics.find(value.series);
      const bool known = metric != seriesMetrics.end() && !metric->second.isEmpty();
      const auto type = seriesTypes.find(value.series);
      const std::optional<double> y = std::isnan(value.y) ? std::nullopt : std::optional<double>(value.y);
      // The drawn series' own metric is surer than a match by name.
      std::vector<ui::VadavuvVariable> named = trackballVariables;
      // One stand-alone variable with the drawn metric replaces the whole list, so two series
      // sharing a name are still each formatted by their own metric.
      if (known) {
        named.assign(1, ui::VadavuvVariable{});
        named[0].metric = metric->second;
        named[0].name = value.name;
      }
      text += QStringLiteral("<br>") + ui::trackball_label::html(type == seriesTypes.end() ? ui::GraphType::line : type->second,
                                                               value.name, value.color, y, textColor, named);
    }
    if (!tagPool.empty()) {
      // The pool is only filled on day, week and month axes, so x is in milliseconds here. The
      // date is taken in local time.
      const QDate day = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(info.x))).date();
      QStringList chips;
      for (const auto& [name, color] : tagsOnDay(tagPool, day)) {
        chips << QStringLiteral("<span style='color:%1'>&#9670;</span>&nbsp;%2")
                     .arg(QColor::fromRgba(color).name(), name.toHtmlEscaped());
      }
      if (!chips.isEmpty()) text += QStringLiteral("<br>") + chips.join(QStringLiteral("&nbsp;&nbsp;"));
    }
    return text;
  };
}

}  // namespace

void BasicGraphWidget::rebuild() {
  const auto& c = configuration_;
  chart_->clearSeries();
  // Limit lines are not series, so they need their own reset; otherwise those of the last graph
  // would remain.
  chart_->setValueBands(ui::kPrimaryValueAxis, QStringLiteral("limits"), {});
  xs_.clear();
  xBuckets_.clear();
  // Tests for variables, not rows: a variable without rows still shows the chart and legend, and
  // drawsAnyRow tells that case apart.
  const bool empty = processed_.empty();
  empty_->setVisible(empty);
  chart_->setVisible(!empty);
  legend_->setVisible(!empty && c.showLegend);
  // The bucket lists were emptied above, so a right click on an empty graph finds nothing.
  if (empty) return;

  const GraphX x = graphXOf(c, processed_);
  const XAxisType axisType = c.xAxisType;
  const DateBounds dateBounds = shownRange_ ? ui::graph::dateAxisBounds(c.xAxisType, shownRange_->start, shownRange_->end,
                                                                         c.periodOverPeriodComparison)
                                            : std::nullopt;
  const auto userTheme = ui::VadavuvThemeProvider::of(this);
  const std::optional<QString> pattern =
      userTheme ? std::optional<QString>(userTheme->dateFormat) : std::optional<QString>();
  setUpGraphXAxis(chart_, c, x, dateBounds, rotateXAxisLabels_, pattern,
                  graphDayFormat(x, axisType, pattern, shownRange_, processed_));

  GraphValueAxes axes(chart_, c, processed_);
  GraphSeriesDrawer drawer(chart_, c, x, userTheme);
  std::vector<ui::ChartBand> limitBands;
  // The legend shows each series in the colour it is drawn in.
  std::vector<ui::VadavuvVariableWithData> legendSeries;
  for (const auto& s : processed_) {
    // The axis is resolved first, so a right axis exists by the time the series is attached to it.
    drawer.addVariable(s, axes.axisFor(s.variable));
    legendSeries.push_back(s);
    // Composites keep their own colours in the legend, as their children are drawn in them, and
    // add no limit lines.
    if (s.variable.isComposite()) continue;
    legendSeries.back().variable.color = ui::getResolvedColor(s.variable, userTheme);
    addLimitBands(s.variable, limitBands);
  }
  chart_->setValueBands(ui::kPrimaryValueAxis, QStringLiteral("limits"), std::move(limitBands));
  std::vector<Json> tagPool = drawTagMarkers(chart_, drawer, c, processed_);

  // Copied from an ordered set, so xs_ is ascending as the binary search in dataAtPosition
  // requires.
  xs_.assign(drawer.allX.begin(), drawer.allX.end());
  // Both lists share their indexes: the entry at i in xBuckets_ is the category text or whole
  // milliseconds for xs_[i].
  for (double at : xs_) {
    if (x.category) xBuckets_.push_back(x.categories[static_cast<std::size_t>(std::llround(at))].toStdString());
    else xBuckets_.push_back(Json(static_cast<qint64>(std::llround(at))));
  }
  setGraphXBounds(chart_, x, axisType, dateBounds, shownRange_);
  chart_->setTrackballTooltip(graphTrackballTooltip(axisType, x, drawer, std::move(tagPool), pattern, processed_));
  ui::RichLegendWidget::Options legendOptions;
  legendOptions.legendStyle = c.legendStyle;
  legendOptions.showCorrelations = c.showCorrelations;
  legendOptions.correlationMode = c.correlationMode;
  legendOptions.selectedCorrelationMetrics = c.selectedCorrelationMetrics;
  legendOptions.correlations = correlations_;
  legend_->setSeries(legendSeries, std::move(legendOptions));
  chart_->replotNow();
}

bool BasicGraphWidget::drawsAnyRow() const {
  return std::any_of(processed_.begin(), processed_.end(),
                     [](const ui::VadavuvVariableWithData& s) { return !s.seriesData.empty(); });
}

// isHidden is true only when the legend was hidden explicitly, so its text can be read before the
// window is shown.
QString BasicGraphWidget::legendText() const { return legend_->isHidden() ? QString() : legend_->text(); }

void BasicGraphWidget::setCorrelationData(std::optional<ui::CorrelationDisplayData> data) {
  // Stored only; call this before setGraph so that the legend built there includes it.
  correlations_ = std::move(data);
}

// The bucket nearest to a point given in this widget's coordinates, or nothing if no x was
// collected.
std::optional<GraphContextMenuData> BasicGraphWidget::dataAtPosition(const QPoint& position) const {
  if (xs_.empty()) return std::nullopt;
  const QPoint inChart = chart_->mapFrom(this, position);
  const double x = chart_->pixelToX(inChart.x());
  // Finds the first x not left of the pointer, then compares it with the one before. With 10 and
  // 20, a pointer at 14 picks 10, and one at 15 is a tie and stays with 20.
  const auto it = std::lower_bound(xs_.begin(), xs_.end(), x);
  std::size_t index = static_cast<std::size_t>(it - xs_.begin());
  // Right of every point there is nothing at the index, so the last bucket is taken.
  if (index == xs_.size()) {
    index = xs_.size() - 1;
  } else if (index > 0 && x - xs_[index - 1] < xs_[index] - x) {
    --index;
  }
  return GraphContextMenuData{xBuckets_[index]};
}

bool BasicGraphWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_->plot() && event->type() == QEvent::ContextMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(event);
    // The plot reports positions in its own coordinates, while contextMenuEvent expects this
    // widget's, so the event is rebuilt with the position mapped.
    QContextMenuEvent mine(menu->reason(), chart_->plot()->mapTo(this, menu->pos()), menu->globalPos(), menu->modifiers());
    contextMenuEvent(&mine);
    // Stops the event at the plot, so the same click is not handled a second time.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BasicGraphWidget::contextMenuEvent(QContextMenuEvent* event) {
  // Accepted before any check, so a parent widget does not open its own menu when this one has
  // nothing to show.
  event->accept();
  if (!features_.contextMenuEnabled || !features_.contextMenuItemsBuilder) return;
  const auto data = dataAtPosition(event->pos());
  if (!data) return;
  // Emitted before the items are built, so listeners hear of the click even if no menu follows.
  Q_EMIT contextMenuRequested(*data);
  const auto items = features_.contextMenuItemsBuilder(*data);
  if (items.empty()) return;
  // The menu is anchored to an empty rectangle at the pointer, in the coordinates of the window.
  const QPoint anchor = mapTo(window(), event->pos());
  ui::showVadavuvContextMenu(this, items, QRect(anchor, QSize(0, 0)));
}

}  // namespace vadavuv::ui::components

#include "moc_basic_graph_widget.cpp"
