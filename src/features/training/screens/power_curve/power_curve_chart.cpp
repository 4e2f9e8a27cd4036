/*
 * Draws power curves over a log10 duration axis. The constructor drops series without points,
 * sorts the rest by duration, sets up the axes and hands over one x and one y array per series.
 * The plot knows only logarithms, so labels and tooltips turn a position back into seconds with
 * 10^x and snap it to the nearest listed duration. The sorted series_ stay in the widget because
 * tooltipAt looks its points up there.
 */
#include "features/training/screens/power_curve/power_curve_chart.h"

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QDateTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include "l10n/number_format.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// The x values are log10 of the duration; ticks a quarter decade apart fall near enough to
// each of the ten durations for every one to get its label.
constexpr double kTickStep = 0.25;

// Seconds must be above 0. 10 s lands at 1 and 100 s at 2, so each decade takes the same width.
double axisX(int seconds) { return std::log10(static_cast<double>(seconds)); }

}  // namespace

// Integer division cuts the rest off: 90 gives "1m" and 5400 gives "1h".
QString formatPowerCurveDurationLabel(int seconds) {
  if (seconds < 60) return QString::number(seconds) + QLatin1Char('s');
  if (seconds >= 3600) return QString::number(seconds / 3600) + QLatin1Char('h');
  return QString::number(seconds / 60) + QLatin1Char('m');
}

// Distance is in plain seconds, not along the log axis. The strict comparison lets the earlier
// entry win a tie, so the shorter one wins only while the list is in ascending order.
int closestPowerCurveDuration(double value) {
  int best = kPowerCurveDurations.front();
  for (const int d : kPowerCurveDurations)
    if (std::abs(d - value) < std::abs(best - value)) best = d;
  return best;
}

QString powerCurveAxisLabel(double seconds) {
  if (!(seconds > 0.0)) return {};
  const int d = closestPowerCurveDuration(seconds);
  // The gap is measured against the proposed value, not the listed duration. With 5 s as the
  // shortest entry, 4 s is 1/4 away and still reads "5s", while 3 s is 2/3 away and stays blank.
  if (std::abs(d - seconds) / seconds > 0.25) return {};
  return formatPowerCurveDurationLabel(d);
}

namespace {
// Enough for the axes, a curve and the legend in the smallest tile.
constexpr int kMinimumUnboundedHeight = 120;
}  // namespace

PowerCurveChart::PowerCurveChart(std::vector<PowerCurveSeriesData> series, bool perKilogram, double weightKg,
                                 int height, QWidget* parent)
    : QWidget(parent), perKilogram_(perKilogram), weightKg_(weightKg) {
  setObjectName(QStringLiteral("powerCurveChart"));
  for (auto& s : series) {
    if (s.points.empty()) continue;
    // Points must rise in duration for the line to run from left to right. The stable sort keeps
    // points of equal duration in their given order, and tooltipAt shows the first of them.
    std::stable_sort(s.points.begin(), s.points.end(), [](const PowerCurvePoint& a, const PowerCurvePoint& b) {
      return a.durationSeconds < b.durationSeconds;
    });
    series_.push_back(std::move(s));
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (series_.empty()) {
    // chart_ stays null on this path.
    setFixedSize(0, 0);
    return;
  }
  // A height of 0 is no bound: the chart takes the height its layout gives it (the dashboard's
  // power pane); a fixed height of 0 drew nothing but the pane's controls.
  if (height > 0) {
    setFixedHeight(height);
  } else {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(kMinimumUnboundedHeight);
  }

  chart_ = new ui::ChartView(this);
  chart_->setObjectName(QStringLiteral("powerCurveChartView"));
  chart_->setBackground(ui::currentTheme().pageBackground);
  chart_->setXAxisTitle(l10n::uiText(l10n::MetricsText::metricFieldDuration));
  chart_->setXBounds(axisX(kPowerCurveDurations.front()), axisX(kPowerCurveDurations.back()));
  chart_->setXTickStep(kTickStep);
  chart_->setXLabelFormatter([](double x) { return powerCurveAxisLabel(std::pow(10.0, x)); });
  ui::ChartZoomPanOptions zoom;
  zoom.enabled = false;
  chart_->setZoomPan(zoom);

  ui::ChartValueAxisSpec axis;
  axis.title = perKilogram_ ? QStringLiteral("W/kg") : l10n::uiText(l10n::SessionText::powerCurveWatts);
  chart_->configureValueAxis(ui::kPrimaryValueAxis, axis);

  for (const auto& s : series_) {
    ui::ChartLineSeriesSpec spec;
    spec.name = s.label;
    spec.color = s.color;
    spec.markerSize = 5.0;
    const int index = chart_->addLineSeries(spec);
    auto x = std::make_shared<std::vector<double>>();
    std::vector<double> y;
    for (const auto& p : s.points) {
      x->push_back(axisX(p.durationSeconds));
      // A power that is not finite becomes NaN instead of being skipped, so x and y keep the same
      // length.
      y.push_back(std::isfinite(p.averagePower) ? shownValue(p.averagePower) : std::nan(""));
    }
    chart_->setSeriesData(index, {std::move(x), std::move(y)});
  }
  chart_->setLegendVisible(true);
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  // The round trip through log10 and pow is inexact, while tooltipAt compares whole seconds for
  // equality, hence the snap to a listed duration.
  chart_->setTrackballTooltip([this](const ui::ChartTrackballInfo& info) {
    return tooltipAt(closestPowerCurveDuration(std::pow(10.0, info.x)));
  });
  layout->addWidget(chart_);
}

// 280 W at 70 kg gives 4.0 with the flag set; a weight of 0 leaves the watts as they are, which
// avoids the division.
double PowerCurveChart::shownValue(double watts) const {
  return perKilogram_ && weightKg_ > 0.0 ? watts / weightKg_ : watts;
}

QString PowerCurveChart::tooltipAt(int durationSeconds) const {
  const QString unit = perKilogram_ ? QStringLiteral("W/kg") : QStringLiteral("W");
  QStringList blocks;
  for (const auto& s : series_) {
    const auto it = std::find_if(s.points.begin(), s.points.end(),
                                 [&](const PowerCurvePoint& p) { return p.durationSeconds == durationSeconds; });
    if (it == s.points.end() || !std::isfinite(it->averagePower)) continue;
    // The label goes into HTML, so it is escaped. All strings are passed in one arg() call, which
    // replaces in a single pass: a "%4" inside a label stays text.
    blocks << QStringLiteral("<b style=\"color:%1\">%2</b><br>%3<br>%4 %5<br>%6")
                  .arg(s.color.name(), s.label.toHtmlEscaped(), formatPowerCurveDurationLabel(durationSeconds),
                       l10n::formatFixed(shownValue(it->averagePower), 1), unit,
                       it->sessionStart.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd")));
  }
  if (blocks.isEmpty()) return {};
  return QStringLiteral("<div style=\"font-size:11px\">") + blocks.join(QStringLiteral("<br><br>")) +
         QStringLiteral("</div>");
}

}  // namespace vadavuv::training

#include "moc_power_curve_chart.cpp"
