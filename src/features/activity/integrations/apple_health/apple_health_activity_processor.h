#pragma once

// Apple Health's activity points of one import chunk summed into one daily row per source and
// local day, in the units the points carry.
#include <vector>

#include "data/health/health_data_point.h"
#include "features/activity/data/apple_health_activity_table.h"

namespace vadavuv::activity {

class AppleHealthActivityProcessor {
 public:
  // One insert record per (source, day of the point's start), in order of each key's first
  // point; the device is left for the caller. Throws when a summed point is not numeric.
  static std::vector<AppleHealthActivitiesCompanion> processActivityData(
      const std::vector<health::HealthDataPoint>& points);
};

}  // namespace vadavuv::activity
