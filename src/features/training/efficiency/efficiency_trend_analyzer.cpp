/*
 * Judges a series by sorting a copy of it by date, cutting it in two by count and expressing the
 * gap between the two means as a percentage of the earlier mean.
 */
#include "features/training/efficiency/efficiency_trend_analyzer.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

constexpr std::size_t kMinPoints = 5;
constexpr double kStableBelowPercent = 10.0;

// Expects from < to; the minimum of five points keeps both halves filled.
double mean(const std::vector<EfficiencyTrendPoint>& points, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += points[i].value;
  return sum / static_cast<double>(to - from);
}

}  // namespace

EfficiencyTrendAnalysis EfficiencyTrendAnalyzer::analyzeTrend(const std::vector<EfficiencyTrendPoint>& input) {
  if (input.size() < kMinPoints) return {EfficiencyTrendDirection::insufficientData, 0.0};
  std::vector<EfficiencyTrendPoint> points = input;
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.date.microseconds() < b.date.microseconds(); });
  // The later half takes the odd point: 10, 10 and 12, 12, 12 give means 10 and 12, a change of
  // +20.
  const std::size_t mid = points.size() / 2;
  const double first = mean(points, 0, mid);
  // A zero mean cannot be the divisor.
  if (first == 0.0) return {EfficiencyTrendDirection::stable, 0.0};
  const double second = mean(points, mid, points.size());
  const double change = (second - first) / first * 100.0;
  if (change == 0.0 || std::abs(change) < kStableBelowPercent) return {EfficiencyTrendDirection::stable, change};
  return {change > 0.0 ? EfficiencyTrendDirection::improving : EfficiencyTrendDirection::declining, change};
}

}  // namespace vadavuv::training
