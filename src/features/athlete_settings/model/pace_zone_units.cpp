/*
 * Converts paces between minutes per kilometre and per mile, from a single value up to a whole
 * settings record. Each step builds on the one before, and inputs are left unchanged because the
 * results are copies.
 */
#include "features/athlete_settings/model/pace_zone_units.h"

#include <cmath>

namespace vadavuv::athlete {

namespace {
constexpr double kKmPerMile = 1.609344;
}

double paceInUnit(double minutes, SpeedUnit from, SpeedUnit to) {
  if (from == to) return minutes;
  return to == SpeedUnit::miles ? minutes * kKmPerMile : minutes / kKmPerMile;
}

std::int64_t thresholdPaceInUnit(std::int64_t secondsPerKm, SpeedUnit unit) {
  if (unit != SpeedUnit::miles) return secondsPerKm;
  // 270 s/km gives 434.52, stored as 435 s/mi, and 435 converts back to 270. Rounding to whole
  // miles seconds shifts the kilometre pace by at most about 0.31 s, so a kilometre value survives
  // the round trip.
  return std::llround(static_cast<double>(secondsPerKm) * kKmPerMile);
}

std::int64_t thresholdPacePerKm(std::int64_t secondsPerUnit, SpeedUnit unit) {
  if (unit != SpeedUnit::miles) return secondsPerUnit;
  return std::llround(static_cast<double>(secondsPerUnit) / kKmPerMile);
}

std::vector<PaceZone> paceZonesInUnit(const std::vector<PaceZone>& zones, SpeedUnit from, SpeedUnit to) {
  std::vector<PaceZone> out = zones;
  for (auto& z : out) {
    z.lowerBound = paceInUnit(z.lowerBound, from, to);
    z.upperBound = paceInUnit(z.upperBound, from, to);
  }
  return out;
}

AthleteSettings withSpeedUnit(const AthleteSettings& settings, SpeedUnit unit) {
  AthleteSettings out = settings;
  if (settings.speedUnit == unit) return out;
  out.paceZones = paceZonesInUnit(settings.paceZones, settings.speedUnit, unit);
  for (auto& [sport, zones] : out.sessionSpecificPaceZones) zones = paceZonesInUnit(zones, settings.speedUnit, unit);
  out.speedUnit = unit;
  return out;
}

}  // namespace vadavuv::athlete
