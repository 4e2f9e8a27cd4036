#pragma once

#include "utils/date_time.h"

#include <QString>

#include <array>

namespace vadavuv::training {

// The durations of every power curve, in seconds; the chart's axis uses the same list.
inline constexpr std::array<int, 10> kPowerCurveDurations = {5, 15, 30, 60, 120, 300, 600, 1200, 1800, 3600};

// One best effort: the highest mean power a session held over one of the durations above.
struct PowerCurvePoint {
  int durationSeconds = 0;
  double averagePower = 0.0;  // watts
  QString sportType;          // normalised, see normalizePowerCurveSportType
  DateTime effortStart;       // time of the first sample of the winning window, UTC
  QString sessionId;
  DateTime sessionStart;  // UTC

  bool operator==(const PowerCurvePoint&) const = default;
};

// "cycling", "running", "rowing" or "other": the key under which best efforts are stored and
// read. Substring tests in that order, so "run bike" is cycling.
QString normalizePowerCurveSportType(const QString& sportType);

}  // namespace vadavuv::training
