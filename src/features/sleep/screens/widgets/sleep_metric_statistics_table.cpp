/*
 * Works out the minimum, maximum and average of a night's metrics and lays them out as a grid of
 * labels. sleepStatisticRows() decides which metrics get a row and prefers samples to the stored
 * figures. The constructor and hasStatistics() both rely on it, so they agree on whether a night
 * has anything to show.
 */
#include "features/sleep/screens/widgets/sleep_metric_statistics_table.h"

#include "features/sleep/model/sleep.h"
#include "features/sleep/screens/charts/sleep_multi_type_chart.h"
#include "l10n/number_format.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vadavuv::sleep {
namespace {

// Callers pass 0 for a missing minimum, so 0 has to read as "no figure".
QString statisticInt(qint64 value) { return value > 0 ? QString::number(value) : QStringLiteral("-"); }

QString statisticReal(double value) {
  return value > 0 && std::isfinite(value) ? l10n::formatFixed(value, 1) : QStringLiteral("-");
}

// Min, max and mean of the samples above 0; false when none is.
template <class Series>
bool positiveSampleStats(const Series& series, double& lo, double& hi, double& sum, qint64& count) {
  // Starting from the infinities lets the first positive sample replace both bounds. When the
  // result is false they are still infinite and must not be used.
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  sum = 0;
  count = 0;
  for (const auto& [t, v] : series) {
    const double d = static_cast<double>(v);
    if (!(d > 0)) continue;  // NaN fails too
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    sum += d;
    ++count;
  }
  return count > 0;
}

SleepStatisticRow integerRow(const QString& name, const char* unit, qint64 min, qint64 max, qint64 avg,
                             const IntSleepSeries& samples, const std::vector<SleepChartSample>& chartSamples) {
  double lo, hi, sum;
  qint64 count;
  // Samples of 0, 52 and 61 give a minimum of 52 and a maximum of 61. Without a positive sample
  // the record's three figures stand, and without a chart average the record's average stays.
  if (positiveSampleStats(samples, lo, hi, sum, count)) {
    min = static_cast<qint64>(lo);
    max = static_cast<qint64>(hi);
    // The chart of the same night shows this average: one mean, one rounding.
    if (const auto mean = sleepChartAverage(chartSamples)) avg = sleepWholeFigure(*mean);
  }
  return {name, statisticInt(min), statisticInt(max), statisticInt(avg), QString::fromLatin1(unit)};
}

}  // namespace

std::vector<SleepStatisticRow> sleepStatisticRows(const Sleep& sleep) {
  std::vector<SleepStatisticRow> rows;
  // Only the stored figures decide whether the row exists; samples alone do not add it. A minimum
  // counts by being present, so one of 0 still adds a row and reads "-" unless samples replace it.
  if (sleep.hrAvg > 0 || sleep.hrMax > 0 || sleep.hrMin)
    rows.push_back(integerRow(l10n::uiText(l10n::SleepText::sleepDetailsHeartRate), "bpm", sleep.hrMin.value_or(0), sleep.hrMax, sleep.hrAvg, sleep.hrSamples,
                              sleepChartSamples(sleep, QStringLiteral("hr"))));
  if (sleep.hrvAvg > 0 || sleep.hrvMax > 0 || sleep.hrvMin)
    rows.push_back(integerRow(QStringLiteral("HRV"), "ms", sleep.hrvMin.value_or(0), sleep.hrvMax, sleep.hrvAvg, sleep.hrvSamples,
                              sleepChartSamples(sleep, QStringLiteral("hrv"))));
  // Breathing needs a stored average, even when a minimum or maximum is there.
  if (sleep.breathingAvg && (*sleep.breathingAvg > 0 || sleep.breathingMin || sleep.breathingMax)) {
    double min = sleep.breathingMin.value_or(0), max = sleep.breathingMax.value_or(0), avg = *sleep.breathingAvg;
    double lo, hi, sum;
    qint64 count;
    if (positiveSampleStats(sleep.breathingSamples, lo, hi, sum, count)) {
      min = lo;
      max = hi;
      // Samples of 14, 0 and 15 average 29 / 2 = 14.5, since the 0 is in neither the sum nor the
      // count. The count is at least 1 here.
      avg = sum / static_cast<double>(count);
    }
    rows.push_back({l10n::uiText(l10n::SleepText::sleepDetailsBreathingRate), statisticReal(min), statisticReal(max), statisticReal(avg),
                    QStringLiteral("bpm")});
  }
  return rows;
}

bool SleepMetricStatisticsTable::hasStatistics(const Sleep& sleep) { return !sleepStatisticRows(sleep).empty(); }

SleepMetricStatisticsTable::SleepMetricStatisticsTable(const Sleep& sleep, QWidget* parent)
    : QWidget(parent), rows_(sleepStatisticRows(sleep)) {
  setObjectName(QStringLiteral("sleepMetricStatisticsTable"));
  // A night without rows gets no layout and a zero size, so the widget takes up no room.
  if (rows_.empty()) {
    setFixedSize(0, 0);
    return;
  }
  const auto& theme = ui::currentTheme();
  const bool dark = theme.isDark();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(0);
  // Relative shares, not pixels: the name column gets 25 parts of 82.
  const int stretch[] = {25, 15, 15, 15, 12};
  for (int c = 0; c < 5; ++c) grid->setColumnStretch(c, stretch[c]);
  const QColor label = theme.colorScheme.onSurfaceVariant;
  const QString headerBand = dark ? QStringLiteral("rgba(255,255,255,13)") : QStringLiteral("rgba(0,0,0,5)");
  const QString rowLine = dark ? QStringLiteral("rgba(255,255,255,13)") : QStringLiteral("rgba(0,0,0,8)");
  const QStringList header{QString(), l10n::uiText(l10n::SleepText::sleepDetailsMin), l10n::uiText(l10n::SleepText::sleepDetailsMax), l10n::uiText(l10n::SleepText::sleepDetailsAverage), QString()};
  for (int c = 0; c < 5; ++c) {
    auto* h = new QLabel(header[c], this);
    h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // HexArgb keeps the alpha in the colour text; the default name() would drop it and lose the
    // fading.
    h->setStyleSheet(QStringLiteral("background:%1; padding:6px 8px; font-size:11px; font-weight:600; color:%2;")
                         .arg(headerBand, ui::withOpacity(label, 0.7).name(QColor::HexArgb)));
    grid->addWidget(h, 0, c);
  }
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const auto& row = rows_[r];
    // The order must match the header labels and the column tests below, where 0 is the name and 4
    // the unit.
    const QString cells[] = {row.name, row.min, row.max, row.avg, row.unit};
    for (int c = 0; c < 5; ++c) {
      auto* cell = new QLabel(cells[c], this);
      cell->setObjectName(QStringLiteral("statCell_%1_%2").arg(r).arg(c));
      cell->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      QString style = QStringLiteral("border-bottom:0.5px solid %1; padding:8px;").arg(rowLine);
      if (c == 0) style += QStringLiteral("font-weight:500;");
      if (c == 4) style += QStringLiteral("font-size:11px; color:%1;").arg(ui::withOpacity(label, 0.6).name(QColor::HexArgb));
      cell->setStyleSheet(style);
      // Grid row 0 holds the header, so data rows move down by one. Object names count from the
      // data: the first row's average is statCell_0_3.
      grid->addWidget(cell, static_cast<int>(r) + 1, c);
    }
  }
}

}  // namespace vadavuv::sleep

#include "moc_sleep_metric_statistics_table.cpp"
