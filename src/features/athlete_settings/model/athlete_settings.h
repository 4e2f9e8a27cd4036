/*
 * Keeps the athlete's record as one value with public fields, and declares how it is built from
 * defaults or a JSON map, written back, compared and copied with edits. A caller lists an edit in
 * a change set whose untouched members stay empty, and copyWith returns the edited record without
 * altering its source. Pace zone bounds depend on the record's speed unit, so those fields have to
 * change together. The file version and the two times travel with the record but take no part in
 * equality.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "utils/versioning/versionable.h"
#include "features/athlete_settings/model/zones.h"

namespace vadavuv::athlete {

// Per-sport zone lists in insertion order, keyed by the lower-case sport name.
template <class Z>
using ZonesBySport = std::vector<std::pair<QString, std::vector<Z>>>;

// Not given (outer absent) versus given as none (inner absent).
template <class T>
using Settable = std::optional<std::optional<T>>;

// ftpa, lthr and vo2max can be cleared as well as set. Clearing takes an engaged outer optional
// around an empty inner one: assigning `std::optional<std::int64_t>{}` to ftpa does that, while
// assigning std::nullopt empties the outer one and so mentions no change. The per-sport heart-rate
// and pace lists have no member here.
struct AthleteSettingsChanges {
  std::optional<QString> acuteLoadMetric = std::nullopt;
  std::optional<QString> chronicLoadMetric = std::nullopt;
  std::optional<DateTime> createdAt = std::nullopt;
  std::optional<std::int64_t> ftp = std::nullopt;
  Settable<std::int64_t> ftpa = std::nullopt;
  std::optional<std::vector<HeartRateZone>> heartRateZones = std::nullopt;
  Settable<std::int64_t> lthr = std::nullopt;
  std::optional<std::int64_t> maxHeartRate = std::nullopt;
  std::optional<bool> onboardingCompleted = std::nullopt;
  std::optional<std::vector<PaceZone>> paceZones = std::nullopt;
  std::optional<std::vector<PowerZone>> powerZones = std::nullopt;
  std::optional<ZonesBySport<PowerZone>> sessionSpecificPowerZones = std::nullopt;
  std::optional<SpeedUnit> speedUnit = std::nullopt;
  std::optional<DateTime> updatedAt = std::nullopt;
  Settable<double> vo2max = std::nullopt;
  std::optional<double> weightKg = std::nullopt;
};

// The athlete: thresholds, zones and units that every analysis reads.
class AthleteSettings : public Versionable {
 public:
  AthleteSettings(std::vector<HeartRateZone> heartRateZones, std::vector<PaceZone> paceZones,
                  std::vector<PowerZone> powerZones, std::int64_t maxHeartRate, std::int64_t ftp);

  std::vector<HeartRateZone> heartRateZones;
  std::vector<PaceZone> paceZones;
  std::vector<PowerZone> powerZones;
  std::int64_t maxHeartRate = 180;
  std::int64_t ftp = 250;
  double weightKg = 70.0;
  // The unit in which the bounds of paceZones and sessionSpecificPaceZones are stored. Assigned
  // alone, it would turn 5.0 per km into 5.0 per mile; withSpeedUnit converts the lists with it.
  SpeedUnit speedUnit = SpeedUnit::meters;
  ZonesBySport<HeartRateZone> sessionSpecificHeartRateZones;
  ZonesBySport<PaceZone> sessionSpecificPaceZones;
  ZonesBySport<PowerZone> sessionSpecificPowerZones;
  bool onboardingCompleted = false;
  std::optional<QString> acuteLoadMetric;
  std::optional<QString> chronicLoadMetric;
  // Does not follow speedUnit: 270 means 4:30 /km for an athlete who reads miles too.
  std::optional<std::int64_t> ftpa;  // seconds per kilometre
  std::optional<std::int64_t> lthr;
  std::optional<double> vo2max;
  std::optional<QString> fileVersionValue;
  std::optional<DateTime> updatedAtValue;
  std::optional<DateTime> createdAtValue;

  std::optional<QString> fileVersion() const override { return fileVersionValue; }
  std::optional<DateTime> updatedAt() const override { return updatedAtValue; }
  std::optional<DateTime> createdAt() const override { return createdAtValue; }

  static AthleteSettings defaultSettings();
  static std::vector<HeartRateZone> defaultHeartRateZones();
  static std::vector<PaceZone> getDefaultPaceZones(SpeedUnit unit);
  static std::vector<PowerZone> getDefaultPowerZones();

  Json toMap() const;
  // Throws AthleteSettingsFormatError or VersionParseError; reads nothing on failure.
  static AthleteSettings fromMap(const Json& map);

  AthleteSettings copyWith(const AthleteSettingsChanges& changes) const;

  // All fields but the version fields.
  bool operator==(const AthleteSettings& other) const;
  bool operator!=(const AthleteSettings& other) const { return !(*this == other); }
};

}  // namespace vadavuv::athlete
