/*
 * Computes seconds per zone by converting the model's zone bounds and passing them with the
 * samples to the shared zone calculator.
 */
#include "features/training/data/queries/range_zone_durations.h"

#include "features/training/util/zone_calculator/zone_calculator.h"

namespace vadavuv::training {

namespace {

// Copies element by element because qint64 and std::int64_t can be distinct types, whose vectors
// do not convert into each other.
std::vector<qint64> asQint64(const std::vector<std::int64_t>& seconds) { return {seconds.begin(), seconds.end()}; }

}  // namespace

std::vector<qint64> calculateHrZoneDurations(const IntSeries& hr, const std::vector<HeartRateZoneBounds>& zones,
                                             const ZoneWindow& window) {
  // No zones means an empty result without calling the calculator.
  if (zones.empty()) return {};
  return asQint64(hrZoneSeconds(hr, zoneBoundsOf(zones), window));
}

std::vector<qint64> calculatePaceZoneDurations(const RealSeries& speed, const std::vector<PaceZoneBounds>& zones,
                                               bool imperial, const ZoneWindow& window) {
  return asQint64(paceZoneSeconds(speed, zoneBoundsOf(zones), imperial, window));
}

}  // namespace vadavuv::training
