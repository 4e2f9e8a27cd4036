#pragma once

#include <QString>

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"

namespace vadavuv::athlete {

class AthleteSettingsStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "athlete_settings.json" in the folder "settings" of the settings directory.
class FileAthleteSettingsRepository : public AbstractAthleteSettingsRepository {
  Q_OBJECT

 public:
  explicit FileAthleteSettingsRepository(QString settingsDirectory, QObject* parent = nullptr);

  QString settingsDirectory() const { return settingsDirectory_; }
  QString folderPath() const;
  QString filePath() const;

  // Missing or empty file: the defaults (nothing written). Damaged file: throws.
  AthleteSettings loadAthleteSettings() override;
  // None for a missing or empty file.
  std::optional<AthleteSettings> loadStoredAthleteSettings() override;
  // Stamps updatedAt (now) and createdAt (given, else stored, else now) and replaces the file
  // atomically. A damaged stored file is kept aside as "athlete_settings.json.damaged" first.
  AthleteSettings saveAthleteSettings(const AthleteSettings& settings) override;
  // Read, change and write under the one lock of this file (shared by every instance in the
  // process), so a change made meanwhile by another thread is never written over. A damaged
  // stored file throws and stays as it is, unless replaceDamaged: then it is kept aside as
  // saveAthleteSettings does and the change applies to the defaults.
  AthleteSettings updateAthleteSettings(const Change& change, bool replaceDamaged = false) override;

  // Garmin zone imports, applied to what is stored; an unreadable or damaged file throws (the
  // import says so) and is left as it is. The main power zones are the "cycling" list, else the
  // first one; an empty map throws.
  AthleteSettings updatePowerZonesFromGarmin(const ZonesBySport<PowerZone>& zonesBySport, std::int64_t ftp);
  AthleteSettings updateHeartRateZonesFromGarmin(const std::vector<HeartRateZone>& zones, std::int64_t maxHeartRate);

 private:
  // None for a missing or empty file.
  std::optional<AthleteSettings> readStoredFile() const;
  AthleteSettings readFile() const;
  AthleteSettings writeLocked(const AthleteSettings& settings);
  // The stored settings under the lock: the defaults for a missing file.
  AthleteSettings storedLocked() const;

  QString settingsDirectory_;
};

// The main power zones of a Garmin import: the "cycling" list, else the first; null for none.
const std::vector<PowerZone>* garminMainPowerZones(const ZonesBySport<PowerZone>& zonesBySport);

}  // namespace vadavuv::athlete
