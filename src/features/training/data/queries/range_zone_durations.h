#pragma once

#include "features/training/model/sample_series.h"
#include "features/training/model/session_lap_model_mapper.h"

#include <vector>

// Whole seconds per zone for the range reader, by the zone calculator's rules
// (util/zone_calculator).
namespace vadavuv::training {

// Each sample credits the whole seconds up to the next sample to the zone of its own value;
// values at or below the lowest zone's bound go to the lowest zone, at or above the highest
// zone's bound to the highest. One entry per zone, in zone order.
std::vector<qint64> calculateHrZoneDurations(const IntSeries& hr, const std::vector<HeartRateZoneBounds>& zones);

// As above for speed samples: speed x 0.621371 when imperial, pace = 60 / speed (0 for a speed
// not above 0); a pace at or below the smallest lower bound goes to that zone, one at or above
// the largest upper bound to that one, else to the zone that holds it (either bound may be the
// larger).
std::vector<qint64> calculatePaceZoneDurations(const RealSeries& speed, const std::vector<PaceZoneBounds>& zones,
                                               bool imperial);

}  // namespace vadavuv::training
