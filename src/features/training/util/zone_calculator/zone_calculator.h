#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vadavuv::athlete {
struct HeartRateZone;
struct PaceZone;
}  // namespace vadavuv::athlete

// Seconds a session spent in each of the athlete's zones. Every interval between two samples
// goes, in whole seconds, to the zone of the sample that starts it. Values at or beyond the
// outermost bounds go to the outermost zones; a value in a gap between zones goes nowhere.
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

// The position in `zones` that a heart rate is credited to, or -1.
int heartRateZoneIndex(double bpm, const std::vector<ZoneBounds>& zones);
// The position in `zones` that a pace (decimal minutes) is credited to, or -1. A zone stored
// with its lower bound above its upper bound holds the paces between the two.
int paceZoneIndex(double pace, const std::vector<ZoneBounds>& zones);

// Typed walks over a session's sample series (the range query's and the details page's path).
std::vector<std::int64_t> hrZoneSeconds(const IntSeries& hr, const std::vector<ZoneBounds>& zones);
// Speeds in km/h; with `miles` the zones are per mile.
std::vector<std::int64_t> paceZoneSeconds(const RealSeries& speed, const std::vector<ZoneBounds>& zones, bool miles);
// Watts against zones in per cent of `ftp`, credited as heart rates are; no FTP credits nothing.
std::vector<std::int64_t> powerZoneSeconds(const RealSeries& power, const std::vector<ZoneBounds>& zones, double ftp);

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
