/*
 * Supplies the controls that the series rows are put together from, along with the rules for which
 * metrics, calculations and overlays a series may use. Each control is built from a
 * SeriesRowInputs and captures a copy of it, so it can act after the caller's inputs are gone. A
 * change makes a copy of the captured series with the edited field and hands it to report; nothing
 * is changed in place. A control therefore knows the series as it was when built, and the rows
 * build new controls whenever new inputs arrive.
 */
#include "common_components/graph/graph_metric_list/series_row_inputs.h"

#include "core/canonical_metrics.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/filter/filter_input.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"
#include "core/queryable_metrics_provider.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_saveable_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::ui::components {

bool isIntradayAxis(XAxisType type) {
  return type == XAxisType::intraDay || type == XAxisType::minute || type == XAxisType::hour;
}

// Calculations offered for an axis: an hour axis gets the first four, any axis that is not
// intraday gets cumulative as the fifth.
std::vector<CalculationType> availableCalculationTypes(XAxisType type) {
  std::vector<CalculationType> out = {CalculationType::average, CalculationType::min, CalculationType::max,
                                      CalculationType::sum};
  if (!isIntradayAxis(type)) out.push_back(CalculationType::cumulative);
  return out;
}

// The order here is the order in the graph type dropdown. The list is built once and shared by
// reference.
const std::vector<GraphType>& allGraphTypes() {
  static const std::vector<GraphType> types = {GraphType::line,          GraphType::smoothLine,   GraphType::bar,
                                               GraphType::area,          GraphType::point,        GraphType::range,
                                               GraphType::stackedBar,    GraphType::stackedBar100, GraphType::stackedArea,
                                               GraphType::stackedArea100};
  return types;
}

QString graphTypeLabel(GraphType type) {
  // There is no default case, so a compiler that checks enum switches can point out a new graph
  // type without a label.
  switch (type) {
    case GraphType::line: return l10n::uiText(l10n::GraphText::graphTypeLine);
    case GraphType::smoothLine: return l10n::uiText(l10n::GraphText::graphTypeSmoothLine);
    case GraphType::bar: return l10n::uiText(l10n::GraphText::graphTypeBar);
    case GraphType::area: return l10n::uiText(l10n::GraphText::graphTypeArea);
    case GraphType::point: return l10n::uiText(l10n::GraphText::graphTypePoint);
    case GraphType::range: return l10n::uiText(l10n::GraphText::graphTypeRange);
    case GraphType::stackedBar: return l10n::uiText(l10n::GraphText::graphTypeStackedBar);
    case GraphType::stackedBar100: return l10n::uiText(l10n::GraphText::graphTypeStackedBar100);
    case GraphType::stackedArea: return l10n::uiText(l10n::GraphText::graphTypeStackedArea);
    case GraphType::stackedArea100: return l10n::uiText(l10n::GraphText::graphTypeStackedArea100);
  }
  // Reached only by a value outside the enum, which gets an empty label.
  return {};
}

// Collects the metrics a picker may offer: those known to have data if the provider has loaded
// some, else its whole list, else the built-in catalogue. The user's metrics are then merged in,
// and the result is filtered by axis.
std::vector<VadavuvQueryableMetric> seriesMetricChoices(const QWidget* context, XAxisType axis) {
  std::vector<VadavuvQueryableMetric> catalogue;
  const EditorServices& services = EditorServicesScope::of(context);
  const auto provider = services.metrics;
  if (provider && provider->isLoaded() && !provider->availableMetrics().empty()) {
    catalogue = provider->availableMetrics();
  } else {
    // A provider that is already loading is left alone. The zero timer runs the start from the
    // event loop, after the current widget has been built.
    if (provider && !provider->isLoaded() && !provider->isLoading()) {
      // Started, not awaited: the metrics with data show at the row's next build.
      QTimer::singleShot(0, provider.get(), [p = provider] { p->initialize(); });
    }
    // Until availability is known (or where it could not be found out) the whole catalogue is
    // offered, never an empty picker.
    catalogue = provider && !provider->allMetrics().empty() ? provider->allMetrics() : core::canonicalMetrics();
  }
  // The user's own metrics are charted like the catalogue's.
  catalogue = withCustomQueryableMetrics(std::move(catalogue), services.customMetrics);
  std::vector<VadavuvQueryableMetric> out;
  for (const auto& m : catalogue) {
    // An intraday axis can show only metrics with intraday data; on other axes nothing is left
    // out.
    if (isIntradayAxis(axis) && !m.isIntraDay) continue;
    // Of equal entries the first is kept, so the order of the catalogue is preserved.
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  }
  return out;
}

// Makes a fully transparent colour opaque and keeps its red, green and blue: 0x00336699 becomes
// 0xFF336699. A partly transparent one such as 0x80336699 stays as it is.
QRgb ensureColorNotTransparent(QRgb color) { return qAlpha(color) == 0 ? (color | 0xFF000000u) : color; }

// Returns the series with another metric and colour, and renames it unless the user named it. A
// name counts as not given when it is empty or equals the old metric, its field name in any letter
// case, or its display name. So a series called "My nights" keeps that name, while one still named
// after its old metric takes the new one's display name. Choosing the same metric again leaves the
// name alone.
VadavuvVariable seriesWithMetric(const VadavuvVariable& series, const QString& metric, QRgb color) {
  VadavuvVariable next = series.copyWith({.metric = metric, .color = color});
  const bool echoedMetric = series.name.isEmpty() || series.name == series.metric ||
                            series.name.compare(getVariableFieldName(series.metric), Qt::CaseInsensitive) == 0 ||
                            series.name == metricDisplayName(series.metric);
  // A name the user did not give follows the metric, as the metric's display name.
  if (echoedMetric && metric != series.metric) next.name = metric.isEmpty() ? QString() : metricDisplayName(metric);
  return next;
}

QueryableMetricsDropdown* makeSeriesMetricPicker(const SeriesRowInputs& in, bool takeThemeColor, bool labelAbove,
                                                 double width, QWidget* parent) {
  const auto choices = seriesMetricChoices(parent, in.xAxisType);
  QueryableMetricsDropdownOptions options;
  options.label = l10n::uiText(l10n::GraphText::graphMetric);
  options.showLabelAbove = labelAbove;
  options.width = width;
  options.items = choices;
  // A metric that is not among the choices, such as one without intraday data on an hour axis, is
  // left unselected in the picker; the series itself keeps it.
  if (!in.series.metric.isEmpty()) {
    const auto it = std::find_if(choices.begin(), choices.end(),
                                 [&](const VadavuvQueryableMetric& m) { return m.variable == in.series.metric; });
    if (it != choices.end()) options.selectedMetric = *it;
  }
  const SeriesRowInputs inputs = in;
  // The widget is needed later to find the editor services, and it may be gone by then, in which
  // case the colour stays as it was.
  QPointer<QWidget> context(parent);
  options.onChanged = [inputs, takeThemeColor, context](const VadavuvQueryableMetric& metric) {
    QRgb color = inputs.series.color;
    // The theme's colour for the metric, unless the series keeps its own.
    if (takeThemeColor && !inputs.series.overrideThemeColor && context) {
      const auto& themeColor = EditorServicesScope::of(context).metricThemeColor;
      if (themeColor) {
        // A metric for which the theme has no colour also leaves the series' colour unchanged.
        if (const auto c = themeColor(metric.variable)) color = c->rgba();
      }
    }
    inputs.report(seriesWithMetric(inputs.series, metric.variable, color));
  };
  auto* picker = new QueryableMetricsDropdown(options, parent);
  picker->setObjectName(QStringLiteral("seriesMetric"));
  return picker;
}

// Offers the calculations that suit the axis, so the list has to be built again when the axis type
// changes; the rows do this by making a new dropdown for new inputs.
VadavuvDropdownButton* makeCalculationDropdown(const SeriesRowInputs& in, const QString& placeholder,
                                               const QString& label, std::optional<int> width, QWidget* parent) {
  const auto types = availableCalculationTypes(in.xAxisType);
  const SeriesRowInputs inputs = in;
  auto* box = makeVadavuvDropdownButton<CalculationType>(
      types, in.series.calculationType,
      [inputs](const CalculationType& t) { inputs.report(inputs.series.copyWith({.calculationType = t})); },
      placeholder, [](const CalculationType& t) { return calculationTypeText(t); }, label, width, parent);
  box->setObjectName(QStringLiteral("seriesCalculation"));
  return box;
}

VadavuvDropdownButton* makeGraphTypeDropdown(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent) {
  const SeriesRowInputs inputs = in;
  auto* box = makeVadavuvDropdownButton<GraphType>(
      allGraphTypes(), in.series.type,
      [inputs](const GraphType& t) { inputs.report(inputs.series.copyWith({.type = t})); },
      l10n::uiText(l10n::GraphText::graphGraphType), [](const GraphType& t) { return graphTypeLabel(t); },
      l10n::uiText(l10n::GraphText::graphVisualization), width, parent);
  box->setObjectName(QStringLiteral("seriesGraphType"));
  return box;
}

VadavuvDropdownButton* makeYAxisDropdown(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent) {
  const SeriesRowInputs inputs = in;
  return makeVadavuvDropdownButton<YAxisSide>(
      {YAxisSide::left, YAxisSide::right}, in.series.yAxisSide,
      [inputs](const YAxisSide& s) { inputs.report(inputs.series.copyWith({.yAxisSide = s})); },
      l10n::uiText(l10n::GraphText::graphYAxisSide),
      [](const YAxisSide& s) { return s == YAxisSide::left ? l10n::uiText(l10n::SleepText::sleepAxisLeft) : l10n::uiText(l10n::SleepText::sleepAxisRight); },
      l10n::uiText(l10n::GraphText::graphYAxis), width, parent);
}

VadavuvDropdownButton* makeXAxisDropdown(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent) {
  const SeriesRowInputs inputs = in;
  return makeVadavuvDropdownButton<XAxisSide>(
      {XAxisSide::bottom, XAxisSide::top}, in.series.xAxisSide,
      [inputs](const XAxisSide& s) { inputs.report(inputs.series.copyWith({.xAxisSide = s})); },
      l10n::uiText(l10n::GraphText::graphXAxisSide),
      [](const XAxisSide& s) { return s == XAxisSide::bottom ? l10n::uiText(l10n::GraphText::graphBottom) : l10n::uiText(l10n::GraphText::graphTop); },
      l10n::uiText(l10n::GraphText::graphXAxis), width, parent);
}

namespace {

// Describes one overlay check box. The two member pointers name the same setting in the series,
// where it is read, and in the change set, where it is written, so one loop can serve all
// overlays. They have to be kept in step for each entry.
struct Overlay {
  const char* name;  // the check box's object name, the same in every language
  l10n::TextKey label;
  bool VadavuvVariable::*flag;
  bool (*shown)(const SeriesRowInputs&);
  std::optional<bool> VadavuvVariableChanges::*change;
};

// The check boxes appear in this order. With polar coordinates the average and the linear
// trendline are left out, while the label is offered for each series, even where overlays are not
// supported.
const std::vector<Overlay>& overlays() {
  static const std::vector<Overlay> list = {
      {"Show average", l10n::GraphText::graphShowAverage, &VadavuvVariable::showAverage,
       [](const SeriesRowInputs& in) { return in.coordinatesType != CoordinatesType::polar && in.overlaysSupported(); },
       &VadavuvVariableChanges::showAverage},
      {"Show moving average", l10n::GraphText::graphShowMovingAverage, &VadavuvVariable::showMovingAverage,
       [](const SeriesRowInputs& in) { return in.overlaysSupported(); }, &VadavuvVariableChanges::showMovingAverage},
      {"Show linear trendline", l10n::GraphText::graphShowLinearTrend, &VadavuvVariable::showLinearTrend,
       [](const SeriesRowInputs& in) { return in.overlaysSupported() && in.coordinatesType != CoordinatesType::polar; },
       &VadavuvVariableChanges::showLinearTrend},
      {"Show label", l10n::GraphText::graphShowLabel, &VadavuvVariable::showLabel, [](const SeriesRowInputs&) { return true; },
       &VadavuvVariableChanges::showLabel},
  };
  return list;
}

}  // namespace

std::vector<QWidget*> makeVisualizationChecks(const SeriesRowInputs& in, QWidget* parent) {
  std::vector<QWidget*> out;
  for (const auto& o : overlays()) {
    if (!o.shown(in)) continue;
    const bool value = in.series.*(o.flag);
    auto* box = new VadavuvCheckbox(value, l10n::uiText(o.label), parent);
    box->setObjectName(QString::fromLatin1(o.name));
    const SeriesRowInputs inputs = in;
    const auto change = o.change;
    // The value reported is the opposite of the one the box was built with, and the box's own
    // argument is ignored. The box thus depends on being rebuilt from the new series after each
    // change.
    box->setOnChanged([inputs, change, value](bool) {
      VadavuvVariableChanges changes;
      // One field alone is set in the change set, so the other overlays keep their state.
      changes.*change = !value;
      inputs.report(inputs.series.copyWith(changes));
    });
    out.push_back(box);
  }
  return out;
}

// Counts the overlays that are both switched on and offered. A flag left on from another setup is
// not counted: a polar series with average and label on gives 1.
int visualizationCount(const SeriesRowInputs& in) {
  int n = 0;
  for (const auto& o : overlays())
    if (o.shown(in) && in.series.*(o.flag)) ++n;
  return n;
}

// Lets the user pick a colour and reports it once, after the dialog has been confirmed. The
// callback keeps pending up to date while the user tries colours, and makes a fully transparent
// choice opaque.
void openSeriesColorDialog(QWidget* context, const SeriesRowInputs& in) {
  QRgb pending = ensureColorNotTransparent(in.series.color);
  const auto saved = colorPickerFor(context).pickColor(context, QColor::fromRgba(pending), [&pending](const QColor& c) {
    pending = ensureColorNotTransparent(c.rgba());
  });
  // The result only tells whether the choice was confirmed; the colour itself comes from pending.
  // A cancelled dialog reports nothing.
  if (!saved) return;
  in.report(in.series.copyWith({.color = pending}));
}

namespace {

class ColorSwatch : public QWidget {
 public:
  ColorSwatch(QRgb color, QSize size, double radius, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), color_(color), radius_(radius), onTap_(std::move(onTap)) {
    setFixedSize(size);
    setToolTip(l10n::uiText(l10n::GraphText::graphChangeColor));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("seriesColorSwatch"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(currentTheme().colorScheme.outlineVariant, 1));
    p.setBrush(QColor::fromRgba(color_));
    // The half-pixel inset puts the middle of the 1 px outline on pixel centres; on the bare
    // rectangle half of the line would fall outside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onTap_) onTap_();
  }

 private:
  QRgb color_;
  double radius_;
  std::function<void()> onTap_;
};

}  // namespace

VadavuvIconButton* makeSeriesIconButton(LucideIcon icon, const QString& tooltip, std::function<void()> action,
                                        QWidget* parent) {
  auto* b = new VadavuvIconButton(icon, 16, true, parent);
  b->setTooltipText(tooltip);
  // The tooltip doubles as the object name, so the name changes with the language. A caller that
  // needs a fixed one sets it afterwards, as the compact row does for its expand button.
  b->setObjectName(tooltip);
  b->setOnPressed(std::move(action));
  return b;
}

QWidget* makeSeriesColorSwatch(QRgb color, QSize size, double radius, std::function<void()> onTap, QWidget* parent) {
  return new ColorSwatch(color, size, radius, std::move(onTap), parent);
}

QWidget* makeSeriesNameField(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent) {
  VadavuvSaveableTextField::Options name;
  name.initialValue = in.series.name;
  name.label = l10n::uiText(l10n::GraphText::graphDisplayName);
  name.hint = l10n::uiText(l10n::GraphText::graphUseCustomName);
  // Without a width the field keeps the default of its options.
  if (width) name.width = *width;
  return new VadavuvSaveableTextField(
      name, [in](const QString& text) { in.report(in.series.copyWith({.name = text})); }, parent);
}

// The row order belongs to the owner, so this asks for a move and reports no edited series. With
// no callback set the button does nothing.
VadavuvIconButton* makeMoveUpButton(const SeriesRowInputs& in, QWidget* parent) {
  return makeSeriesIconButton(LucideIcon::arrowUp, l10n::uiText(l10n::GraphText::graphMoveUp), [in] { if (in.onMoveUp) in.onMoveUp(); }, parent);
}

VadavuvIconButton* makeMoveDownButton(const SeriesRowInputs& in, QWidget* parent) {
  return makeSeriesIconButton(LucideIcon::arrowDown, l10n::uiText(l10n::GraphText::graphMoveDown),
                              [in] { if (in.onMoveDown) in.onMoveDown(); }, parent);
}

// Hands over the series as it was when the button was built; what becomes of the copy is up to the
// owner.
VadavuvIconButton* makeCopyButton(const SeriesRowInputs& in, QWidget* parent) {
  return makeSeriesIconButton(LucideIcon::copy, l10n::uiText(l10n::GraphText::graphCopyMetric),
                              [in] { if (in.onCopy) in.onCopy(in.series); }, parent);
}

VadavuvIconButton* makeRemoveButton(const SeriesRowInputs& in, QWidget* parent) {
  return makeSeriesIconButton(LucideIcon::trash, l10n::uiText(l10n::GraphText::graphRemoveMetric),
                              [in] { if (in.onRemoved) in.onRemoved(in.series); }, parent);
}

// Builds one chip per filter in a wrapping row. Removing a chip reports the series without that
// filter.
QWidget* makeSeriesFilterChips(const SeriesRowInputs& in, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* wrap = new FlowLayout(box, 4, 4);
  const SeriesRowInputs inputs = in;
  for (const auto& f : in.series.filters) {
    wrap->addWidget(new VadavuvFilterChip(
        f,
        [inputs, f] {
          auto filters = inputs.series.filters;
          // The filter is found by value and not by index, and one match is erased: removing A
          // from A, B, A leaves B, A.
          const auto it = std::find(filters.begin(), filters.end(), f);
          if (it != filters.end()) filters.erase(it);
          inputs.report(inputs.series.copyWith({.filters = filters}));
        },
        {}, box));
  }
  return box;
}

// The range a series starts with when it gets its own: the graph's range if there is one, so the
// chart looks the same at first, else the last thirty days.
VadavuvTimeRange timeRangeToSet(const SeriesRowInputs& in) {
  return in.graphTimeRange ? *in.graphTimeRange : lastThirtyDaysRange();
}

QWidget* makeSeriesTimeRangePicker(const SeriesRowInputs& in, QWidget* parent) {
  // A series without a range shows the last thirty days here, but nothing is stored in it until
  // the user changes the picker.
  auto* picker = new VadavuvWidgetTimeRangePickerWithSettings(in.series.timeRange.value_or(lastThirtyDaysRange()), true,
                                                              parent);
  picker->setMaximumWidth(360);
  const SeriesRowInputs inputs = in;
  picker->setOnChanged([inputs](const VadavuvTimeRange& range) {
    getLogger().debug(QStringLiteral("onChanged time range: ") + range.toString());
    inputs.report(inputs.series.copyWith({.timeRange = range}));
  });
  return picker;
}

}  // namespace vadavuv::ui::components
