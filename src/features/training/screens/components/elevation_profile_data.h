#pragma once

#include "utils/date_time.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// One altitude sample of the profile.
struct ElevationRow {
  DateTime timestamp;
  double altitude = 0.0;
};

// The altitude samples of every lap of every sub-session, sorted by time.
std::vector<ElevationRow> createElevationRows(const TrainingSession& session);

// The value axis: lowest − 10 % of the spread to highest + 10 % (NaN never an extreme).
struct ElevationAxis {
  double minimum = 0.0;
  double maximum = 0.0;
};
std::optional<ElevationAxis> elevationAxis(const std::vector<ElevationRow>& rows);

// The altitude of the row nearest to `time` (the earlier of two equally near), none when no
// row lies within a day of it.
std::optional<double> elevationForTime(const DateTime& time, const std::vector<ElevationRow>& rows);

}  // namespace vadavuv::training
