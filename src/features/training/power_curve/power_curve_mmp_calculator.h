#pragma once

#include "features/training/power_curve/mean_window_search.h"
#include "features/training/power_curve/power_curve_point.h"

#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// A session's power samples of one normalised sport, merged from every sub-session of it.
struct SportPowerSamples {
  QString sportType;
  std::vector<TimedValue> samples;  // sorted by time, unique times
  HoldWindow window;                // from the sport's first sub-session start to its last one's end
};

// Mean-maximal power of one sport's samples: one point per duration that has a qualifying window.
class PowerCurveMmpCalculator {
 public:
  // Samples in any order; non-finite and negative values are dropped, a repeated time keeps the
  // larger value. The samples are read as held seconds over the window.
  static std::vector<PowerCurvePoint> calculate(std::vector<TimedValue> samples, const QString& sessionId,
                                                const DateTime& sessionStart, const QString& sportType,
                                                const HoldWindow& window = {});
};

// The power samples by normalised sport, in the order the sports are first met; a sub-session
// without a type takes the session's. A sport is listed even when none of its laps has power.
std::vector<SportPowerSamples> extractPowerSamplesBySport(const TrainingSession& session);

// Sorted by time; at a repeated time only the largest value stays.
void sortKeepingLargest(std::vector<TimedValue>& samples);

}  // namespace vadavuv::training
