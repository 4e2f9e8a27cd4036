/*
 * Draws the small efficiency charts: bars for heart-rate zones and a line for the trend over time.
 * Both widgets turn their input into x and y lists, pass them to a chart view, and share the same
 * small styling and number format. The zone chart first picks one measure for all its bars and
 * leaves the drawing to the labelled bar chart, which can also be used alone. With nothing to
 * draw, either widget stays an empty box without a chart.
 */
#include "features/training/screens/efficiency/efficiency_charts.h"

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "l10n/number_format.h"

#include <QDateTime>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace vadavuv::training {

namespace {

QVBoxLayout* column(QWidget* w) {
  auto* c = new QVBoxLayout(w);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(0);
  return c;
}

// Small charts inside cards: no zoom, no axis titles.
void styleSmall(ui::ChartView* chart) {
  ui::ChartZoomPanOptions still;
  still.enabled = false;
  chart->setZoomPan(still);
  chart->setPlotMargins(QMargins(4, 4, 4, 4));
}

// The colour of the bar series as a whole; single bars get theirs through setBarColors.
const QColor kEfficiencyBars = QColor::fromRgba(0xFF3B82F6);

// Values below 1 in size get a third decimal, since two would hide small differences: 0.856 and
// 0.861 stay distinct, while 1.5 shows two decimals. The sign does not matter.
QString valueText(double v) { return l10n::formatFixed(v, std::abs(v) < 1.0 ? 3 : 2); }

}  // namespace

// The three lists run in parallel: entry i of each describes the bar at x = i, so they must have
// the same length and order. With three labels the bars stand at 0, 1 and 2 and the axis runs from
// -0.5 to 2.5.
ui::ChartView* buildLabelledBarChart(const QStringList& labels, const std::vector<double>& values,
                                     const std::vector<QColor>& colors, const QString& valueLabel, int height,
                                     QWidget* parent) {
  auto* chart = new ui::ChartView(parent);
  chart->setFixedHeight(height);
  styleSmall(chart);
  ui::ChartBarSeriesSpec spec;
  spec.name = valueLabel;
  spec.color = kEfficiencyBars;
  spec.width = 0.5;
  spec.inLegend = false;
  const int series = chart->addBarSeries(spec);
  // One slot per bar, so that a single bar does not fill the chart.
  chart->setXBounds(-0.5, static_cast<double>(labels.size()) - 0.5);
  auto x = std::make_shared<std::vector<double>>();
  for (int i = 0; i < labels.size(); ++i) x->push_back(i);
  chart->setSeriesData(series, {x, values});
  chart->setBarColors(series, colors);
  chart->setXTickStep(1.0);
  chart->setXGrid(false);
  // Only ticks on a whole bar position get a label: 1.0000001 counts as bar 1, while 0.5, -1 or a
  // position past the last bar gives an empty text. The range check also keeps labels.at within
  // its bounds.
  chart->setXLabelFormatter([labels](double v) {
    const double r = std::round(v);
    if (std::abs(v - r) > 1e-6 || r < 0 || r >= labels.size()) return QString();
    return labels.at(static_cast<int>(r));
  });
  // The position is rounded to the nearest bar, so 1.4 belongs to bar 1. A missing or NaN value
  // gives an empty text.
  chart->setTrackballTooltip([labels, valueLabel](const ui::ChartTrackballInfo& info) {
    const int i = static_cast<int>(std::round(info.x));
    if (info.values.empty() || i < 0 || i >= labels.size() || std::isnan(info.values.front().y)) return QString();
    return labels.at(i) + QStringLiteral("<br>") + valueLabel + QStringLiteral(": ") + valueText(info.values.front().y);
  });
  return chart;
}

ZoneDistributionChart::ZoneDistributionChart(const std::vector<ZoneDataPoint>& zones, const QString& valueLabel,
                                             int height, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("zoneDistributionChart"));
  auto* c = column(this);
  // One zone with a pace factor switches the whole chart to pace, so that bars of different
  // measures never stand side by side.
  bool pace = false;
  for (const auto& z : zones) pace = pace || z.avgPaceFactor.has_value();
  QStringList labels;
  std::vector<double> values;
  std::vector<QColor> colors;
  for (const auto& z : zones) {
    const std::optional<double> v = pace ? z.avgPaceFactor : z.avgPowerFactor;
    // A zone without the chosen factor is left out, not drawn as zero. With pace factors 1.2, none
    // and 1.4 the chart has two bars, even if the middle zone has a power factor.
    if (!v) continue;
    labels << QString::number(z.minBpm) + QLatin1Char('-') + QString::number(z.maxBpm);
    values.push_back(*v);
    // A colour is added for every bar kept, so the list stays in step with the values; an invalid
    // QColor means the bar has no colour of its own.
    colors.push_back(z.isOptimal ? kEfficiencyGood : QColor());
  }
  if (labels.isEmpty()) return;
  chart_ = buildLabelledBarChart(labels, values, colors, valueLabel, height, this);
  c->addWidget(chart_);
}

// Expects the points in date order, oldest first, because the first and last entries are taken as
// the ends of the time span.
EfficiencyTrendChart::EfficiencyTrendChart(const std::vector<EfficiencyTrendPoint>& points, const QString& title,
                                           const QString& valueLabel, int height, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("efficiencyTrendChart"));
  auto* c = column(this);
  // Has to return before the axis code below, which calls front and back on the list of dates.
  if (points.empty()) return;
  Q_UNUSED(title);  // the card around it carries the heading
  chart_ = new ui::ChartView(this);
  chart_->setFixedHeight(height);
  styleSmall(chart_);
  chart_->setXAxisKind(ui::ChartXAxisKind::dateTime);
  // The labels are days: ticks closer than a day would repeat the same date.
  chart_->setXTickStep(24.0 * 3600.0 * 1000.0);  // one day
  chart_->setXLabelFormatter([](double ms) {
    // The date is the day in the local time zone, so a point close to midnight can fall on a
    // different day than in UTC.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toString(QStringLiteral("dd.MM.yyyy"));
  });
  ui::ChartLineSeriesSpec spec;
  spec.name = valueLabel;
  spec.color = ui::currentTheme().colorScheme.primary;
  spec.markerSize = 5.0;
  spec.inLegend = false;
  const int series = chart_->addLineSeries(spec);
  auto x = std::make_shared<std::vector<double>>();
  std::vector<double> y;
  for (const auto& p : points) {
    // A double holds whole milliseconds exactly up to 2^53, so real dates lose nothing here.
    x->push_back(static_cast<double>(p.date.milliseconds()));
    y.push_back(p.value);
  }
  // Less than a day of points still gets a day of axis, so that one date shows.
  constexpr double kDayMs = 24.0 * 3600.0 * 1000.0;
  // Half a day is added at each end. A single point sits in the middle of a 24-hour axis; two
  // points 6 hours apart get 30 hours. From a full day on, no bounds are set here.
  if (x->back() - x->front() < kDayMs) chart_->setXBounds(x->front() - kDayMs / 2, x->back() + kDayMs / 2);
  chart_->setSeriesData(series, {x, y});
  // Formats the date as the axis does, so the tooltip and the tick below it name the same day.
  chart_->setTrackballTooltip([valueLabel](const ui::ChartTrackballInfo& info) {
    if (info.values.empty() || std::isnan(info.values.front().y)) return QString();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info.x)).toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral("<br>") + valueLabel + QStringLiteral(": ") + valueText(info.values.front().y);
  });
  c->addWidget(chart_);
}

}  // namespace vadavuv::training

#include "moc_efficiency_charts.cpp"
