#include "features/training/power_curve/mean_window_search.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

constexpr double kMaxGapForInterval = 10.0;
constexpr double kLongGap = 2.0;
constexpr double kMinCoverage = 0.8;
constexpr double kTieTolerance = 1e-9;

double estimateInterval(const std::vector<TimedValue>& samples) {
  std::vector<double> gaps;
  gaps.reserve(samples.size());
  for (std::size_t k = 1; k < samples.size(); ++k) {
    const double gap = gapSeconds(samples[k - 1].first, samples[k].first);
    if (gap > 0.0 && gap <= kMaxGapForInterval) gaps.push_back(gap);
  }
  if (gaps.empty()) return 1.0;
  const std::size_t mid = gaps.size() / 2;
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(mid), gaps.end());
  double median = gaps[mid];
  if (gaps.size() % 2 == 0) {
    const double below = *std::max_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(mid));
    median = (median + below) / 2.0;
  }
  return std::clamp(median, 0.5, 5.0);
}

}  // namespace

double gapSeconds(qint64 fromUs, qint64 toUs) { return static_cast<double>((toUs - fromUs) / 1000) / 1000.0; }

MeanWindowSearch::MeanWindowSearch(std::vector<TimedValue> samples) : samples_(std::move(samples)) {
  const std::size_t n = samples_.size();
  sums_.assign(n + 1, 0.0);
  longGapCount_.assign(n, 0);
  for (std::size_t k = 0; k < n; ++k) {
    sums_[k + 1] = sums_[k] + samples_[k].second;
    if (k + 1 < n) {
      const bool longGap = gapSeconds(samples_[k].first, samples_[k + 1].first) > kLongGap;
      longGapCount_[k + 1] = longGapCount_[k] + (longGap ? 1 : 0);
    }
  }
  interval_ = n < 2 ? 1.0 : estimateInterval(samples_);
}

std::optional<MeanWindowSearch::Window> MeanWindowSearch::best(int durationSeconds, Goal goal) const {
  const std::size_t n = samples_.size();
  if (n == 0 || durationSeconds <= 0) return std::nullopt;
  const double expected = std::max(1.0, std::ceil(durationSeconds / interval_));
  const qint64 span = qint64(durationSeconds) * 1'000'000;
  // The last sample stands for one interval, so a full window's last sample lies at least
  // D - I after its first.
  const qint64 reach = span - std::llround(interval_ * 1'000'000);
  std::optional<Window> bestWindow;
  std::size_t e = 0;
  for (std::size_t j = 0; j < n; ++j) {
    // The window is [j, e]: every sample before t[j] + D.
    if (e < j) e = j;
    while (e + 1 < n && samples_[e + 1].first < samples_[j].first + span) ++e;
    if (samples_[e].first - samples_[j].first < reach) {
      // Once the recording ends inside the window, no later start fills one either.
      if (e + 1 == n) break;
      continue;
    }
    const std::size_t count = e - j + 1;
    if (static_cast<double>(count) / expected < kMinCoverage) continue;
    if (e > j && longGapCount_[e] - longGapCount_[j] >= 1) continue;
    const double mean = (sums_[e + 1] - sums_[j]) / static_cast<double>(count);
    const bool better = !bestWindow || (goal == Goal::highest ? mean > bestWindow->mean + kTieTolerance
                                                              : mean < bestWindow->mean - kTieTolerance);
    if (better) bestWindow = Window{mean, j};
  }
  return bestWindow;
}

}  // namespace vadavuv::training
