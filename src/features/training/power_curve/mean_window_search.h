#pragma once

#include "features/training/model/held_seconds.h"

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// One sample of a series as the window search takes it: microseconds since the epoch, value.
using TimedValue = std::pair<qint64, double>;

// The best mean over fixed-length windows of a series, shared by the mean-maximal power and the
// threshold-pace estimate. The series is read as held seconds (model/held_seconds.h): a window
// of D seconds is D consecutive held seconds, so it never spans a stop, and every second weighs
// the same however irregular the recording. Linear per duration: prefix sums give each mean.
class MeanWindowSearch {
 public:
  enum class Goal { highest, lowest };
  struct Window {
    double mean = 0.0;
    qint64 startUs = 0;  // the window's first second
  };

  // The samples sorted by time with unique times, read over the window (a leg's span).
  explicit MeanWindowSearch(const std::vector<TimedValue>& samples, const HoldWindow& window = {});

  // Ties keep the earlier window: a later one must beat the best by more than 1e-9.
  std::optional<Window> best(int durationSeconds, Goal goal) const;

 private:
  std::vector<qint64> secondsUs_;
  std::vector<double> sums_;  // sums_[k] = sum of the first k held values
};

}  // namespace vadavuv::training
