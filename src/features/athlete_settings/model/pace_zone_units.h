#pragma once

#include "features/athlete_settings/model/athlete_settings.h"

#include <vector>

namespace vadavuv::athlete {

// Pace zones hold decimal minutes per the athlete's unit (per km or per mile). A change of unit
// converts them, so each zone keeps the paces it had: 5:00 /km becomes 8:03 /mi, never 5:00 /mi.
std::vector<PaceZone> paceZonesInUnit(const std::vector<PaceZone>& zones, SpeedUnit from, SpeedUnit to);
// A pace in decimal minutes per `from`'s distance, per `to`'s.
double paceInUnit(double minutes, SpeedUnit from, SpeedUnit to);
// The threshold pace, kept in whole seconds per kilometre whatever the unit, as the athlete reads
// and types it: whole seconds per `unit`'s distance, and back.
std::int64_t thresholdPaceInUnit(std::int64_t secondsPerKm, SpeedUnit unit);
std::int64_t thresholdPacePerKm(std::int64_t secondsPerUnit, SpeedUnit unit);
// The record in another unit: the unit and every pace zone list (the per-sport ones too) changed.
AthleteSettings withSpeedUnit(const AthleteSettings& settings, SpeedUnit unit);

}  // namespace vadavuv::athlete
