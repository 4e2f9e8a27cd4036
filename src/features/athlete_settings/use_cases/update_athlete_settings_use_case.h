#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "utils/result.h"
#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::athlete {

class FileAthleteSettingsRepository;

struct UpdatePowerZonesParams {
  ZonesBySport<PowerZone> zonesBySport;
  std::int64_t ftp = 0;
};

struct UpdateHeartRateZonesParams {
  std::vector<HeartRateZone> zones;
  std::int64_t maxHeartRate = 0;
};

struct UpdateAthleteSettingsFailure {};

// The settings an account export carries, held back until the athlete has seen what they change.
struct AthleteSettingsProposal {
  std::optional<UpdateHeartRateZonesParams> heartRate;
  std::optional<UpdatePowerZonesParams> power;
  bool empty() const { return !heartRate && !power; }
};

// One setting a proposal would change, with the athlete's value and the export's as texts
// ("188 bpm", "192 bpm").
struct AthleteSettingChange {
  QString setting;
  QString current;
  QString proposed;
  bool operator==(const AthleteSettingChange&) const = default;
};

// What storing the proposal would change in `stored`: the maximum heart rate, the heart-rate
// zones, the FTP and the power zones, in that order; empty when it changes nothing.
std::vector<AthleteSettingChange> athleteSettingChanges(const AthleteSettings& stored,
                                                        const AthleteSettingsProposal& proposal);
// "Max heart rate 188 → 192 bpm": a change as one line of a report.
QString athleteSettingChangeText(const AthleteSettingChange& change);

// Applies zones imported from a Garmin export to the stored athlete settings.
class UpdateAthleteSettingsUseCase {
 public:
  UpdateAthleteSettingsUseCase(std::shared_ptr<FileAthleteSettingsRepository> localRepository,
                               std::shared_ptr<FileAthleteSettingsRepository> cloudRepository);

  Result<void, UpdateAthleteSettingsFailure> updatePowerZones(const UpdatePowerZonesParams& params);
  Result<void, UpdateAthleteSettingsFailure> updateHeartRateZones(const UpdateHeartRateZonesParams& params);
  // The settings stored now (the defaults when the file cannot be read).
  AthleteSettings currentSettings() const;
  // Stores every part of the proposal; false when one could not be stored.
  bool apply(const AthleteSettingsProposal& proposal);

 private:
  std::shared_ptr<FileAthleteSettingsRepository> localRepository_;
  std::shared_ptr<FileAthleteSettingsRepository> cloudRepository_;
};

}  // namespace vadavuv::athlete
