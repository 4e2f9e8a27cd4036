#pragma once

#include "features/training/model/sample_series.h"
#include "features/training/model/session_lap_model_mapper.h"
#include "features/training/util/zone_calculator/zone_sharing.h"

#include <vector>

// Whole seconds per zone for the range reader, by the zone calculator's rules
// (util/zone_calculator).
namespace vadavuv::training {

// Each sample credits the time up to the next sample to the zone of its own value: the zones
// are contiguous from each lower bound to the next (below the lowest, the lowest; above the
// highest, the highest), a band overlapping them counts on its own. One entry per zone, in zone
// order, in whole seconds; `window` (the session's span) as the zone calculator takes it.
std::vector<qint64> calculateHrZoneDurations(const IntSeries& hr, const std::vector<HeartRateZoneBounds>& zones,
                                             const ZoneWindow& window = {});

// As above for speed samples (x 0.621371 when imperial) against the pace zones read as speeds:
// standing is slower than every zone and counts in the slowest.
std::vector<qint64> calculatePaceZoneDurations(const RealSeries& speed, const std::vector<PaceZoneBounds>& zones,
                                               bool imperial, const ZoneWindow& window = {});

}  // namespace vadavuv::training
