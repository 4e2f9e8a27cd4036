/*
 * Reduces a sample series to held seconds and their running sums once, in the constructor, so that
 * best() needs only one pass of subtractions per duration. best() changes nothing, which lets one
 * object answer for several durations and both goals.
 */
#include "features/training/power_curve/mean_window_search.h"

#include <algorithm>

namespace vadavuv::training {

namespace {

constexpr double kTieTolerance = 1e-9;

}  // namespace

MeanWindowSearch::MeanWindowSearch(const std::vector<TimedValue>& samples, const HoldWindow& window) {
  std::vector<qint64> times;
  std::vector<double> values;
  times.reserve(samples.size());
  values.reserve(samples.size());
  for (const auto& [us, v] : samples) {
    times.push_back(us);
    values.push_back(v);
  }
  const std::vector<HeldSecond> held = heldSeconds(times, values, window);
  secondsUs_.reserve(held.size());
  // One entry more than the seconds, with a leading 0, so that a window at the very start needs no
  // special case: values 200, 220, 240 give sums 0, 200, 420, 660, and the last two average (660 -
  // 200) / 2 = 230.
  sums_.assign(held.size() + 1, 0.0);
  for (std::size_t k = 0; k < held.size(); ++k) {
    secondsUs_.push_back(held[k].us);
    sums_[k + 1] = sums_[k] + held[k].value;
  }
}

std::optional<MeanWindowSearch::Window> MeanWindowSearch::best(int durationSeconds, Goal goal) const {
  const std::size_t n = secondsUs_.size();
  // A duration of 0 must stop here, as the mean below divides by it.
  if (durationSeconds <= 0 || n < static_cast<std::size_t>(durationSeconds)) return std::nullopt;
  const std::size_t d = static_cast<std::size_t>(durationSeconds);
  const qint64 span = qint64(durationSeconds - 1) * 1'000'000;
  std::optional<Window> bestWindow;
  for (std::size_t j = 0; j + d <= n; ++j) {
    // D held seconds in a row: no stop between the first and the last.
    if (secondsUs_[j + d - 1] - secondsUs_[j] != span) continue;
    const double mean = (sums_[j + d] - sums_[j]) / static_cast<double>(d);
    const bool better = !bestWindow || (goal == Goal::highest ? mean > bestWindow->mean + kTieTolerance
                                                              : mean < bestWindow->mean - kTieTolerance);
    if (better) bestWindow = Window{mean, secondsUs_[j]};
  }
  return bestWindow;
}

}  // namespace vadavuv::training
