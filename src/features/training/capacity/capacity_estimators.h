#pragma once

#include "features/training/power_curve/mean_window_search.h"

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// Functional threshold pace from the lowest 20-minute mean pace of a run.
class FtpaEstimator {
 public:
  // Pace samples in minutes per kilometre, any order; gives seconds per kilometre (the unit of
  // the athlete settings): 1.05 x the best 20-minute mean pace x 60, rounded.
  static std::optional<qint64> estimate(std::vector<TimedValue> paceSamples);
};

// Lactate-threshold heart rate.
class LthrEstimator {
 public:
  // The rounded mean of the later half of the samples (by count, in time order); only for
  // sessions of at least 30 minutes with at least 200 samples.
  static std::optional<qint64> estimateFromSession(std::vector<std::pair<qint64, qint64>> hrSamples,
                                                   qint64 durationSeconds);
  // 87.5 % of the maximum heart rate, rounded.
  static qint64 estimateFromMaxHr(qint64 maxHeartRate);
};

class Vo2MaxEstimator {
 public:
  // The median of the last ten values.
  static std::optional<double> estimateFromRecentSessions(const std::vector<double>& values);
  // From a threshold pace in seconds per kilometre: the pace's 1.5-mile time t in minutes in
  // 483 / t + 3.5.
  static std::optional<double> estimateFromFtpa(qint64 ftpaSecondsPerKm);
};

}  // namespace vadavuv::training
