#include "features/training/data/queries/range_zone_durations.h"

#include <algorithm>

namespace vadavuv::training {

namespace {

// Seconds from each entry to the next, credited through zoneOf (which gives -1 for no zone).
template <class T, class ZoneOf>
std::vector<qint64> credit(const SampleSeries<T>& series, std::size_t zoneCount, ZoneOf zoneOf) {
  std::vector<qint64> out(zoneCount, 0);
  if (zoneCount == 0 || series.size() < 2) return out;
  const auto* prev = series.begin();
  for (const auto* it = prev + 1; it != series.end(); prev = it, ++it) {
    const qint64 seconds = (it->us - prev->us) / 1000000;
    const int zone = zoneOf(prev->value);
    if (zone >= 0) out[std::size_t(zone)] += seconds;
  }
  return out;
}

}  // namespace

std::vector<qint64> calculateHrZoneDurations(const IntSeries& hr, const std::vector<HeartRateZoneBounds>& zones) {
  if (zones.empty()) return {};
  std::size_t lowest = 0, highest = 0;
  for (std::size_t i = 1; i < zones.size(); ++i) {
    if (zones[i].lowerBound < zones[lowest].lowerBound) lowest = i;
    if (zones[i].upperBound > zones[highest].upperBound) highest = i;
  }
  return credit(hr, zones.size(), [&](qint64 h) -> int {
    if (h <= zones[lowest].lowerBound) return int(lowest);
    if (h >= zones[highest].upperBound) return int(highest);
    for (std::size_t i = 0; i < zones.size(); ++i) {
      if (zones[i].lowerBound <= h && h <= zones[i].upperBound) return int(i);
    }
    return -1;
  });
}

std::vector<qint64> calculatePaceZoneDurations(const RealSeries& speed, const std::vector<PaceZoneBounds>& zones,
                                               bool imperial) {
  return credit(speed, zones.size(), [&](double s) -> int {
    if (imperial) s *= 0.621371;
    const double pace = s > 0.0 ? 60.0 / s : 0.0;
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const double lo = std::min(zones[i].lowerBound, zones[i].upperBound);
      const double hi = std::max(zones[i].lowerBound, zones[i].upperBound);
      if (lo <= pace && pace <= hi) return int(i);
    }
    return -1;
  });
}

}  // namespace vadavuv::training
