#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// One sample of a series as the window search takes it: microseconds since the epoch, value.
using TimedValue = std::pair<qint64, double>;

// The best mean over fixed-length windows of an irregular series, shared by the mean-maximal
// power and the threshold-pace estimate. A window starting at sample j holds the samples in
// [t[j], t[j] + D); it counts only when the recording covers all of it (its last sample, which
// stands for one interval I, lies at least D - I after its first), it holds at least 80 % of the
// ceil(D / I) samples the sampling interval I leads to expect, and no gap inside it is longer
// than 2 s. Linear per
// duration: prefix sums give each mean, a prefix count of long gaps the gap check, and the
// window's end only moves forward.
class MeanWindowSearch {
 public:
  enum class Goal { highest, lowest };
  struct Window {
    double mean = 0.0;
    std::size_t start = 0;  // index of the window's first sample
  };

  // The samples sorted by time with unique times.
  explicit MeanWindowSearch(std::vector<TimedValue> samples);

  const std::vector<TimedValue>& samples() const { return samples_; }

  // Ties keep the earlier window: a later one must beat the best by more than 1e-9.
  std::optional<Window> best(int durationSeconds, Goal goal) const;

 private:
  std::vector<TimedValue> samples_;
  std::vector<double> sums_;       // sums_[k] = sum of the first k values
  std::vector<int> longGapCount_;  // long gaps between sample 0 and sample k
  // The median of the gaps in (0, 10] s, clamped to 0.5-5 s; 1 s without such gaps.
  double interval_ = 1.0;
};

// Gap between two sample times in seconds, counted in whole milliseconds.
double gapSeconds(qint64 fromUs, qint64 toUs);

}  // namespace vadavuv::training
