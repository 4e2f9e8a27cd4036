/*
 * Compares the limits and zones carried by an account export with the athlete's stored settings,
 * words the differences and writes the accepted ones. athleteSettingChanges builds the list from a
 * snapshot such as currentSettings returns, and athleteSettingChangeText turns one entry into a
 * line; neither writes anything. The write goes through apply, which joins heart rate and power
 * into a single update of the local repository, or through the two update methods, which hand over
 * one half each. Standard exceptions from the repository stop here: they are logged and become a
 * failure, false or the default settings.
 */
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "l10n/number_format.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <QStringList>

namespace vadavuv::athlete {

namespace {

// Whole beats and watts as they are; a real bound (375.75 W) with what it has.
QString boundText(double bound) { return l10n::localizeNumberText(QString::number(bound, 'g', 10)); }

// "100–119, 120–139 bpm": a zone list as the athlete reads it.
template <class Zone>
QString zonesText(const std::vector<Zone>& zones, const QString& unit) {
  // An empty list gets a phrase of its own, since joining nothing would leave only a blank and the
  // unit.
  if (zones.empty()) return l10n::uiText(l10n::SettingsText::athleteNoZones);
  QStringList parts;
  for (const Zone& z : zones)
    parts << boundText(static_cast<double>(z.lowerBound)) + QStringLiteral("–") +
                 boundText(static_cast<double>(z.upperBound));
  return parts.join(QStringLiteral(", ")) + QLatin1Char(' ') + unit;
}

// Zones match by position and by exact bounds, so the same zones in another order count as a
// change.
template <class Zone>
bool sameBounds(const std::vector<Zone>& a, const std::vector<Zone>& b) {
  // The sizes must agree first, because the loop indexes b with positions taken from a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].lowerBound != b[i].lowerBound || a[i].upperBound != b[i].upperBound) return false;
  return true;
}

}  // namespace

// A half that the proposal lacks adds no entries. With a maximum of 188 stored, 192 proposed and
// equal zones, the result is one entry holding "188 bpm" and "192 bpm".
std::vector<AthleteSettingChange> athleteSettingChanges(const AthleteSettings& stored,
                                                        const AthleteSettingsProposal& proposal) {
  std::vector<AthleteSettingChange> out;
  const auto number = [](std::int64_t v, const char* unit) { return QString::number(v) + QLatin1Char(' ') + QLatin1String(unit); };
  if (const auto& hr = proposal.heartRate) {
    if (hr->maxHeartRate != stored.maxHeartRate)
      out.push_back({l10n::uiText(l10n::SettingsText::athleteMaxHeartRate), number(stored.maxHeartRate, "bpm"), number(hr->maxHeartRate, "bpm")});
    if (!sameBounds(hr->zones, stored.heartRateZones))
      out.push_back({l10n::uiText(l10n::SettingsText::athleteHeartRateZones), zonesText(stored.heartRateZones, QStringLiteral("bpm")),
                     zonesText(hr->zones, QStringLiteral("bpm"))});
  }
  if (const auto& power = proposal.power) {
    if (power->ftp != stored.ftp) out.push_back({QStringLiteral("FTP"), number(stored.ftp, "W"), number(power->ftp, "W")});
    const auto* zones = garminMainPowerZones(power->zonesBySport);
    // The export is compared with powerZoneLadder of the stored list, but the text shows the
    // stored list in full. When the pointer is null, only the FTP can be reported.
    if (zones && !sameBounds(*zones, powerZoneLadder(stored.powerZones)))
      out.push_back({l10n::uiText(l10n::SettingsText::athletePowerZones), zonesText(stored.powerZones, QStringLiteral("% FTP")),
                     zonesText(*zones, QStringLiteral("% FTP"))});
  }
  return out;
}

// Both values bring their own unit, so a changed maximum reads "Max heart rate 188 bpm → 192 bpm".
QString athleteSettingChangeText(const AthleteSettingChange& change) {
  return change.setting + QLatin1Char(' ') + change.current + QStringLiteral(" → ") + change.proposed;
}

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
    // The failure carries no details; the reason goes to the log alone.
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

AthleteSettings UpdateAthleteSettingsUseCase::currentSettings() const {
  try {
    return localRepository_->loadAthleteSettings();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("UpdateAthleteSettingsUseCase: the stored settings could not be read"),
                        QString::fromUtf8(e.what()));
    // The defaults are handed to the caller and not written back, so this method leaves the stored
    // file as it is.
    return AthleteSettings::defaultSettings();
  }
}

bool UpdateAthleteSettingsUseCase::apply(const AthleteSettingsProposal& proposal) {
  // One write for both, so that neither half lands without the other.
  AthleteSettingsChanges changes;
  if (const auto& hr = proposal.heartRate) {
    changes.heartRateZones = hr->zones;
    changes.maxHeartRate = hr->maxHeartRate;
  }
  if (const auto& power = proposal.power) {
    const auto* zones = garminMainPowerZones(power->zonesBySport);
    // This returns before the write, so a proposal whose power half has no main zones stores
    // nothing, not even its heart-rate half.
    if (!zones) return false;
    changes.powerZones = *zones;
    changes.ftp = power->ftp;
    // The per-sport lists go in as the export has them; only the main list is merged with the
    // stored bands below.
    changes.sessionSpecificPowerZones = power->zonesBySport;
  }
  try {
    // The merge works on the settings the repository passes in, not on an earlier snapshot that
    // may be out of date. It changes a copy, so the collected changes keep the export's own zones.
    localRepository_->updateAthleteSettings([&](const AthleteSettings& stored) {
      AthleteSettingsChanges kept = changes;
      if (kept.powerZones) kept.powerZones = withOwnPowerBands(*kept.powerZones, stored.powerZones);
      return stored.copyWith(kept);
    });
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("UpdateAthleteSettingsUseCase: Failed to store the export's settings"),
                      QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace vadavuv::athlete
