/*
 * Holds the arithmetic behind the capacity estimates, working only on the values passed in and
 * keeping no state. Where the input is too short or unusable the result is empty, so callers have
 * to test it; only the estimate from a maximum heart rate gives a number for every input. The
 * threshold pace comes out in seconds per kilometre, the unit the VO2max formula takes.
 */
#include "features/training/capacity/capacity_estimators.h"

#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

constexpr int kFtpaWindowSeconds = 1200;
constexpr double kMileAndHalfKm = 2.41402;

}  // namespace

std::optional<qint64> FtpaEstimator::estimate(std::vector<TimedValue> paceSamples) {
  // Has to go before the search for the lowest mean: a zero or negative pace would pull a window's
  // mean down and pass for a very fast stretch.
  std::erase_if(paceSamples, [](const TimedValue& s) { return !std::isfinite(s.second) || s.second <= 0.0; });
  // A repeated time keeps one value; which one does not matter for a well-formed series.
  sortKeepingLargest(paceSamples);
  if (paceSamples.size() < 2) return std::nullopt;
  const MeanWindowSearch search(paceSamples);
  const auto best = search.best(kFtpaWindowSeconds, MeanWindowSearch::Goal::lowest);
  if (!best) return std::nullopt;
  // A best mean of 5.0 min/km gives 5.0 x 1.05 x 60 = 315 s/km.
  return std::llround(best->mean * 1.05 * 60.0);
}

std::optional<qint64> LthrEstimator::estimateFromSession(std::vector<std::pair<qint64, qint64>> hrSamples,
                                                         qint64 durationSeconds) {
  if (durationSeconds < 1800 || hrSamples.size() <= 199) return std::nullopt;
  // Merged laps usually arrive in order already.
  if (!std::is_sorted(hrSamples.begin(), hrSamples.end())) std::sort(hrSamples.begin(), hrSamples.end());
  // Rounds up, so an odd count leaves the middle sample out: of 201 samples the mean covers
  // indexes 101 to 200, of 200 samples indexes 100 to 199.
  const std::size_t from = (hrSamples.size() + 1) / 2;
  if (from >= hrSamples.size()) return std::nullopt;
  double sum = 0.0;
  for (std::size_t k = from; k < hrSamples.size(); ++k) sum += static_cast<double>(hrSamples[k].second);
  return std::llround(sum / static_cast<double>(hrSamples.size() - from));
}

qint64 LthrEstimator::estimateFromMaxHr(qint64 maxHeartRate) {
  return std::llround(0.875 * static_cast<double>(maxHeartRate));
}

std::optional<double> Vo2MaxEstimator::estimateFromRecentSessions(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  const std::size_t take = std::min<std::size_t>(10, values.size());
  // Takes the tail, so the values must come oldest first for these to be the most recent ones.
  std::vector<double> last(values.end() - static_cast<std::ptrdiff_t>(take), values.end());
  std::sort(last.begin(), last.end());
  const std::size_t mid = last.size() / 2;
  // An even count gives the mean of the middle two: 48, 50, 52, 54 gives 51.
  return last.size() % 2 == 1 ? last[mid] : (last[mid - 1] + last[mid]) / 2.0;
}

std::optional<double> Vo2MaxEstimator::estimateFromFtpa(qint64 ftpaSecondsPerKm) {
  if (ftpaSecondsPerKm <= 0) return std::nullopt;
  // 300 s/km gives 300 x 2.41402 / 60 = 12.07 minutes, and so a VO2max of about 43.5.
  const double minutes = static_cast<double>(ftpaSecondsPerKm) * kMileAndHalfKm / 60.0;
  return 483.0 / minutes + 3.5;
}

}  // namespace vadavuv::training
