#pragma once

#include "features/training/model/sample_series.h"
#include "features/training/util/zone_calculator/zone_sharing.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vadavuv::athlete {
struct HeartRateZone;
struct PaceZone;
}  // namespace vadavuv::athlete

// Time a session spent in each of the athlete's zones. Every interval between two samples goes
// to the zone of the sample that starts it. Zones are contiguous on the measured values (see
// ZoneSharing): every interval has exactly one zone of the ladder, and a band overlapping the
// ladder (Sweet Spot) is counted on its own beside it.
namespace vadavuv::training {

// The zone with the smallest lower bound (on a tie the later one); the list must not be empty.
template <class Zone>
const Zone& lowestBoundaryZone(const std::vector<Zone>& zones) {
  const Zone* best = &zones.front();
  for (const Zone& z : zones)
    if (z.lowerBound <= best->lowerBound) best = &z;
  return *best;
}

// The zone with the largest upper bound (on a tie the later one); the list must not be empty.
template <class Zone>
const Zone& highestBoundaryZone(const std::vector<Zone>& zones) {
  const Zone* best = &zones.front();
  for (const Zone& z : zones)
    if (z.upperBound >= best->upperBound) best = &z;
  return *best;
}

template <class Zone>
const Zone& lowestBoundaryPaceZone(const std::vector<Zone>& zones) {
  return lowestBoundaryZone(zones);
}
template <class Zone>
const Zone& highestBoundaryPaceZone(const std::vector<Zone>& zones) {
  return highestBoundaryZone(zones);
}

// Plain bounds of one zone, whatever type the zones come in.
struct ZoneBounds {
  QString name;
  double lowerBound = 0.0;
  double upperBound = 0.0;
};

template <class Zone>
std::vector<ZoneBounds> zoneBoundsOf(const std::vector<Zone>& zones) {
  std::vector<ZoneBounds> out;
  out.reserve(zones.size());
  for (const Zone& z : zones)
    out.push_back(ZoneBounds{z.name, static_cast<double>(z.lowerBound), static_cast<double>(z.upperBound)});
  return out;
}

// Heart-rate and power zones share out values as they are; pace zones (decimal minutes per km
// or mile, either bound the larger) share out speeds, so that standing (speed 0) is the slowest.
ZoneSharing intensityZoneSharing(const std::vector<ZoneBounds>& zones);
ZoneSharing paceZoneSharing(const std::vector<ZoneBounds>& zones);

// Typed walks over sample series, one entry per zone in list order; `window` (a lap's or the
// session's start and end) lets the first and last samples stand for the time up to its ends.
std::vector<Duration> hrZoneTimes(const IntSeries& hr, const std::vector<ZoneBounds>& zones, const ZoneWindow& window = {});
// Speeds in km/h; with `miles` the zones are per mile.
std::vector<Duration> paceZoneTimes(const RealSeries& speed, const std::vector<ZoneBounds>& zones, bool miles,
                                    const ZoneWindow& window = {});
// Watts against zones in per cent of `ftp`; no FTP credits nothing.
std::vector<Duration> powerZoneTimes(const RealSeries& power, const std::vector<ZoneBounds>& zones, double ftp,
                                     const ZoneWindow& window = {});
// The same in whole seconds (the range query's figures).
std::vector<std::int64_t> hrZoneSeconds(const IntSeries& hr, const std::vector<ZoneBounds>& zones,
                                        const ZoneWindow& window = {});
std::vector<std::int64_t> paceZoneSeconds(const RealSeries& speed, const std::vector<ZoneBounds>& zones, bool miles,
                                          const ZoneWindow& window = {});
std::vector<std::int64_t> powerZoneSeconds(const RealSeries& power, const std::vector<ZoneBounds>& zones, double ftp,
                                           const ZoneWindow& window = {});

// Samples are objects {"timestamp": ISO-8601 text or epoch milliseconds as digits, "value": ...},
// sorted by their timestamp texts; a sample without a usable timestamp or value is skipped and
// the next interval starts at the last good sample. Heart rates must be integers, speeds
// (km/h) reals.
std::vector<std::int64_t> calculateHrZoneDurations(const Json& samples, const std::vector<athlete::HeartRateZone>& zones);
std::vector<std::int64_t> calculatePaceZoneDurations(const Json& samples, const std::vector<athlete::PaceZone>& zones,
                                                     bool miles);

// ISO-8601, else epoch milliseconds read as a local time; std::invalid_argument
// "Invalid timestamp format: <text>" otherwise.
DateTime parseZoneTimestamp(const QString& text);

}  // namespace vadavuv::training
