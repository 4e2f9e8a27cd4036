/*
 * Draws a night's sleep stages as one coloured bar per minute. hypnogramMinutes() turns the sparse
 * stage entries into a list of minutes, and the constructor makes each of them a bar at the height
 * hypnogramBand() gives its stage. The tooltip goes the other way, from an x position back to an
 * index in the same list, so that list must stay as it was when the bars were made. An empty list
 * gives a text label and no chart.
 */
#include "features/sleep/screens/charts/sleep_hypnogram_chart.h"

#include "features/sleep/model/sleep_night_window.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/minute_steps.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::sleep {

using duck::SleepPhase;

// With a valid start the entries are first cut to the night's window, so a stray one years away
// can't stretch the list over all the minutes between. Without a start that window would be empty
// and drop everything, so the entries go in unfiltered.
std::vector<SleepStageMinute> hypnogramMinutes(const std::map<QDateTime, SleepPhase>& hypnogram, const QDateTime& nightStart,
                                               const QDateTime& nightEnd, const QString& nightName) {
  std::vector<SleepStageMinute> out;
  if (nightStart.isValid()) {
    for (auto& [time, phase] : ui::minuteStepsInForce(hypnogramWithinNight(hypnogram, nightStart, nightEnd, nightName)))
      out.push_back({std::move(time), phase});
    return out;
  }
  for (auto& [time, phase] : ui::minuteStepsInForce(hypnogram)) out.push_back({std::move(time), phase});
  return out;
}

// The axis labels in the constructor map 0 to 3 back to stage names by hand, so a band changed
// here must be changed there too.
double hypnogramBand(SleepPhase phase) {
  switch (phase) {
    case SleepPhase::rem:
      return 1.0;
    case SleepPhase::deep:
      return 3.0;
    case SleepPhase::light:
      return 2.0;
    case SleepPhase::awake:
      return 0.0;
  }
  return 0.0;
}

QString hypnogramStageName(SleepPhase phase) {
  switch (phase) {
    case SleepPhase::rem:
      return QStringLiteral("REM");
    case SleepPhase::deep:
      return l10n::uiText(l10n::SleepText::sleepStageDeep);
    case SleepPhase::light:
      return l10n::uiText(l10n::SleepText::sleepStageLight);
    case SleepPhase::awake:
      return l10n::uiText(l10n::SleepText::sleepStageAwake);
  }
  return QString();
}

// The three sleep stages are drawn at 0.7 opacity and awake is opaque; the last return serves a
// value outside the enum.
QColor hypnogramStageColor(SleepPhase phase) {
  const auto withAlpha = [](QRgb rgb, double opacity) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(opacity);
    return c;
  };
  switch (phase) {
    case SleepPhase::rem:
      return withAlpha(0xFF9C27B0, 0.7);
    case SleepPhase::deep:
      return withAlpha(0xFF3F51B5, 0.7);
    case SleepPhase::light:
      return withAlpha(0xFF2196F3, 0.7);
    case SleepPhase::awake:
      return QColor::fromRgba(0xFF9E9E9E);
  }
  return QColor::fromRgba(0xFF9E9E9E);
}

QString hypnogramTrackballLabel(const SleepStageMinute& minute) {
  return hypnogramStageName(minute.phase) + QStringLiteral(" (") + minute.time.toString(QStringLiteral("HH:mm")) +
         QStringLiteral(")");
}

// Members are initialised in the order of their declaration, so chartId_ must stay declared before
// minutes_: the moved id is read from it as the night's name for the log.
SleepHypnogramChart::SleepHypnogramChart(const std::map<QDateTime, SleepPhase>& hypnogram, const QDateTime& nightStart,
                                         const QDateTime& nightEnd, QString chartId, SleepChartsController* controller,
                                         QWidget* parent)
    : QWidget(parent), chartId_(std::move(chartId)), minutes_(hypnogramMinutes(hypnogram, nightStart, nightEnd, chartId_)) {
  setObjectName(QStringLiteral("sleepHypnogramChart"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Returning here leaves chart_ null and joins nothing to the controller.
  if (minutes_.empty()) {
    auto* empty = new QLabel(l10n::uiText(l10n::SleepText::sleepHypnogramNoData), this);
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    return;
  }
  chart_ = new ui::ChartView(this);
  chart_->setObjectName(QStringLiteral("sleepHypnogramChartView"));
  chart_->setXAxisKind(ui::ChartXAxisKind::dateTime);
  chart_->setXLabelFormatter([](double ms) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toString(QStringLiteral("HH:mm"));
  });
  chart_->setXTickStep(3600000.0);
  chart_->setPlotMargins(QMargins(10, 10, 10, 10));
  chart_->setLegendVisible(false);
  chart_->setZoomPan(ui::ChartZoomPanOptions{false, false, false, false, 1.0});
  ui::ChartValueAxisSpec y;
  // Bars reach from -0.4 (awake) to 3.4 (deep), so these limits leave 0.1 free at either edge.
  y.minimum = -0.5;
  y.maximum = 3.5;
  y.grid = false;
  y.tickStep = 1.0;
  y.labelFormatter = [](double v) {
    const double r = std::round(v);
    // Only ticks on a whole number get a name: -0.5 rounds to -1, lies 0.5 away and stays blank.
    if (std::abs(v - r) > 1e-6) return QString();
    switch (static_cast<int>(r)) {
      case 0:
        return l10n::uiText(l10n::SleepText::sleepStageAwake);
      case 1:
        return QStringLiteral("REM");
      case 2:
        return l10n::uiText(l10n::SleepText::sleepStageLight);
      case 3:
        return l10n::uiText(l10n::SleepText::sleepStageDeep);
      default:
        return QString();
    }
  };
  chart_->configureValueAxis(ui::kPrimaryValueAxis, y);

  ui::ChartRangeBarSeriesSpec spec;
  spec.name = l10n::uiText(l10n::SleepText::sleepDetailsStages);
  // The x values are milliseconds, so a bar takes 42,000 of the 60,000 between two minutes and a
  // gap shows between neighbours.
  spec.width = 0.7 * 60000.0;
  spec.inLegend = false;
  const int series = chart_->addRangeBarSeries(spec);
  auto x = std::make_shared<std::vector<double>>();
  ui::ChartRangeBarData data;
  x->reserve(minutes_.size());
  for (const auto& m : minutes_) {
    x->push_back(static_cast<double>(m.time.toMSecsSinceEpoch()));
    const double band = hypnogramBand(m.phase);
    data.low.push_back(band - 0.4);
    data.high.push_back(band + 0.4);
    data.colors.push_back(hypnogramStageColor(m.phase));
  }
  data.x = std::move(x);
  chart_->setRangeBarData(series, std::move(data));

  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  chart_->setTrackballHideDelay(0);
  chart_->setTrackballLineColor(ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.5));
  chart_->setTrackballTooltip([this](const ui::ChartTrackballInfo& info) {
    const qint64 first = minutes_.front().time.toMSecsSinceEpoch();
    // This works because the list holds one entry per minute without gaps. A position 133 min 20 s
    // after the first gives 133.33 and so entry 133; one 20 s before the first rounds to zero and
    // still shows the first minute. Positions further out get an empty tooltip.
    const double index = std::round((info.x - static_cast<double>(first)) / 60000.0);
    if (index < 0 || index >= static_cast<double>(minutes_.size())) return QString();
    return hypnogramTrackballLabel(minutes_[static_cast<std::size_t>(index)]).toHtmlEscaped();
  });
  layout->addWidget(chart_);
  // The controller is optional; without one the chart works alone.
  if (controller) controller->addTrackball(chartId_, chart_);
}

}  // namespace vadavuv::sleep

#include "moc_sleep_hypnogram_chart.cpp"
