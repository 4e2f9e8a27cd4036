#pragma once

#include <memory>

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

// Applies zones imported from a Garmin export to the stored athlete settings.
class UpdateAthleteSettingsUseCase {
 public:
  UpdateAthleteSettingsUseCase(std::shared_ptr<FileAthleteSettingsRepository> localRepository,
                               std::shared_ptr<FileAthleteSettingsRepository> cloudRepository);

  Result<void, UpdateAthleteSettingsFailure> updatePowerZones(const UpdatePowerZonesParams& params);
  Result<void, UpdateAthleteSettingsFailure> updateHeartRateZones(const UpdateHeartRateZonesParams& params);

 private:
  std::shared_ptr<FileAthleteSettingsRepository> localRepository_;
  std::shared_ptr<FileAthleteSettingsRepository> cloudRepository_;
};

}  // namespace vadavuv::athlete
