/*
 * Reduces a training-load snapshot and its series to the numbers a pane shows, then turns those
 * numbers into localized text, colours and sparkline points. computePmcData fills one PmcData, and
 * the formatting functions read that struct or single values from it without keeping state.
 * Categories and predictions come from the training code, so what is decided here is the selection
 * of days, the averaging and the presentation.
 */
#include "features/home/dashboard_widget/performance/pmc_data.h"

#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/load/training_load_data.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include "l10n/number_format.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

using training::FormCategory;

std::optional<qint64> PmcData::daysSincePeak(const QDate& today) const {
  // Without a peak date there is nothing to count from; a peak dated after `today` gives a
  // negative count.
  if (!peakDate) return std::nullopt;
  return peakDate->daysTo(today);
}

PmcData computePmcData(const training::TrainingLoadSnapshot& today, const training::TrainingLoadData& series) {
  PmcData out;
  out.fitness = today.ctl;
  out.fatigue = today.atl;
  out.form = today.tsb;

  std::vector<QDate> days;
  for (const auto& [day, value] : series.tsb) days.push_back(day);
  // Fewer than seven entries are all kept, and with none the loop below does not run, since its
  // start equals its end.
  const std::size_t keep = std::min<std::size_t>(7, days.size());
  double loadSum = 0;
  for (std::size_t i = days.size() - keep; i < days.size(); ++i) {
    out.formHistory.push_back(series.tsb.at(days[i]));
    loadSum += training::valueAt(series.dailyEfforts, days[i]);
  }
  // Averages over the days kept, not over a fixed seven: loads of 50, 70 and 60 give 60. With no
  // days the average is 0, which also avoids dividing by zero.
  const double averageLoad = keep == 0 ? 0.0 : loadSum / static_cast<double>(keep);
  // Assumes the average load repeats on each coming day and takes the last predicted value as the
  // form at the horizon.
  const auto project = [&](int daysAhead) {
    const auto predicted =
        training::DailyEffortAggregator::predictTSB(std::vector<double>(daysAhead, averageLoad), today.atl, today.ctl);
    return predicted.empty() ? today.tsb : predicted.back();
  };
  out.projectedForm7d = project(7);
  out.projectedForm14d = project(14);

  for (const auto& [day, ctl] : series.ctl) {
    // The strict comparison keeps the first of equal peaks in the series' order. Values of 0 or
    // below set no peak, so peakDate stays empty.
    if (ctl > out.peakFitness) {
      out.peakFitness = ctl;
      out.peakDate = day;
    }
  }
  return out;
}

QString formCategoryLabel(FormCategory category) {
  switch (category) {
    case FormCategory::veryFresh: return l10n::uiText(l10n::HomeText::homePmcVeryFresh);
    case FormCategory::fresh: return l10n::uiText(l10n::HomeText::homePmcFresh);
    case FormCategory::neutral: return l10n::uiText(l10n::HomeText::homePmcNeutral);
    case FormCategory::fatigued: return l10n::uiText(l10n::HomeText::homePmcFatigued);
    case FormCategory::veryFatigued: return l10n::uiText(l10n::HomeText::homePmcVeryFatigued);
    case FormCategory::overreached: return l10n::uiText(l10n::HomeText::homePmcOverreached);
  }
  // Reached only by a value outside the enumerators, which reads as neutral.
  return l10n::uiText(l10n::HomeText::homePmcNeutral);
}

QColor formCategoryQColor(FormCategory category) {
  // fromRgba keeps the alpha byte, which QColor's plain QRgb constructor would ignore.
  return QColor::fromRgba(static_cast<QRgb>(training::formCategoryColor(category)));
}

QString formatFormValue(double tsb) {
  return (tsb >= 0 ? QStringLiteral("+") : QString()) + l10n::formatFixed(tsb, 1);
}

QString formatProjection(double tsb) {
  return (tsb >= 0 ? QStringLiteral("+") : QString()) + QString::number(tsb, 'f', 0) + QStringLiteral(" (") +
         formCategoryLabel(training::formCategoryOf(tsb)) + QStringLiteral(")");
}

// Also true when today's fitness is above the series' peak, because the difference is then
// negative.
bool isAtPeak(const PmcData& data) { return data.peakFitness - data.fitness <= 2; }

QString peakFitnessText(const PmcData& data, const QDate& today) {
  const QString peak = QString::number(data.peakFitness, 'f', 0);
  if (isAtPeak(data)) return l10n::uiText(l10n::HomeText::homePmcAtPeak) + peak + QStringLiteral(" CTL)");
  QString text = l10n::uiText(l10n::HomeText::homePmcPeakFitness) + peak + QStringLiteral(" CTL");
  if (const auto days = data.daysSincePeak(today))
    text += QStringLiteral(" · ") + l10n::uiText(l10n::HomeText::homePmcDaysAgo).arg(*days);
  return text;
}

QString projectionDaysText(int days) { return l10n::uiText(l10n::HomeText::homePmcDaysAhead).arg(days); }

SparklineGeometry sparklineGeometry(const std::vector<double>& values, double w, double h) {
  SparklineGeometry out;
  // One value would make n - 1 zero in the x formula, so fewer than two give no points and no zero
  // line.
  if (values.size() < 2) return out;
  const auto [minIt, maxIt] = std::minmax_element(values.begin(), values.end());
  const double min = *minIt;
  const double max = *maxIt;
  const double range = max - min;
  // Strict signs on both sides mean the range is above zero here. For -10, 0, 10 in a height of 40
  // the line lies at 40 - 10 / 20 * 40 = 20.
  if (min < 0 && max > 0) out.zeroLineY = h - (0 - min) / range * h;
  const double n = static_cast<double>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = static_cast<double>(i) / (n - 1) * w;
    // y grows downwards, so the maximum lands at 0 and the minimum at h; equal values have no
    // range to divide by and run along the middle.
    const double y = range == 0 ? h / 2 : h - (values[i] - min) / range * h;
    out.points.emplace_back(x, y);
  }
  return out;
}

}  // namespace vadavuv::home
