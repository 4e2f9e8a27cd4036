#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::athlete {

UpdateAthleteSettingsUseCase::UpdateAthleteSettingsUseCase(std::shared_ptr<FileAthleteSettingsRepository> local,
                                                           std::shared_ptr<FileAthleteSettingsRepository> cloud)
    : localRepository_(std::move(local)), cloudRepository_(std::move(cloud)) {}

Result<void, UpdateAthleteSettingsFailure> UpdateAthleteSettingsUseCase::updatePowerZones(
    const UpdatePowerZonesParams& params) {
  try {
    localRepository_->updatePowerZonesFromGarmin(params.zonesBySport, params.ftp);
    getLogger().debug(QStringLiteral("UpdateAthleteSettingsUseCase: Updated power zones in local storage"));
    return Success<void>{};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("UpdateAthleteSettingsUseCase: Failed to update power zones from Garmin"),
                      QString::fromUtf8(e.what()));
    return Failure<UpdateAthleteSettingsFailure>{{}};
  }
}

Result<void, UpdateAthleteSettingsFailure> UpdateAthleteSettingsUseCase::updateHeartRateZones(
    const UpdateHeartRateZonesParams& params) {
  try {
    localRepository_->updateHeartRateZonesFromGarmin(params.zones, params.maxHeartRate);
    getLogger().debug(QStringLiteral("UpdateAthleteSettingsUseCase: Updated HR zones in local storage"));
    return Success<void>{};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("UpdateAthleteSettingsUseCase: Failed to update HR zones from Garmin"),
                      QString::fromUtf8(e.what()));
    return Failure<UpdateAthleteSettingsFailure>{{}};
  }
}

}  // namespace vadavuv::athlete
