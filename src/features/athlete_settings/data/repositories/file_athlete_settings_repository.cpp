/*
 * Keeps the athlete settings in one JSON file and turns its content into a record and back. Reads
 * go through readStoredFile, which tells a missing or empty file (none) from a damaged one (an
 * exception). saveAthleteSettings and updateAthleteSettings both end in writeLocked, which stamps
 * the version times and replaces the file while the caller holds the lock for its path. The Garmin
 * imports are updates whose change is computed from the record just read. After a successful
 * write, saved is emitted with the lock already released.
 */
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

#include "utils/storage_folder.h"
#include "utils/stored_file_writer.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "utils/stored_json_file.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::athlete {

namespace {

// One lock per settings file for the whole process: the form, the notifier and the zone imports
// may hold different store instances over the same file.
QMutex& settingsFileLock(const QString& path) {
  // registryLock guards only the table and is released on return; the caller then locks the mutex
  // it was given, so a slow write to one file does not hold up another.
  static QMutex registryLock;
  static QHash<QString, std::shared_ptr<QMutex>> locks;
  QMutexLocker guard(&registryLock);
  // The absolute path is the key, so a relative and an absolute spelling of one path share a lock.
  const QString key = QFileInfo(path).absoluteFilePath();
  auto& lock = locks[key];
  if (!lock) lock = std::make_shared<QMutex>();
  // Entries are never removed and the mutex lives behind a shared_ptr, so this reference stays
  // valid when the table grows.
  return *lock;
}

}  // namespace

FileAthleteSettingsRepository::FileAthleteSettingsRepository(QString settingsDirectory, QObject* parent)
    : AbstractAthleteSettingsRepository(parent), settingsDirectory_(std::move(settingsDirectory)) {}

QString FileAthleteSettingsRepository::folderPath() const { return settingsDirectory_ + QStringLiteral("/settings"); }

QString FileAthleteSettingsRepository::filePath() const {
  return folderPath() + QStringLiteral("/athlete_settings.json");
}

AthleteSettings FileAthleteSettingsRepository::readFile() const {
  return readStoredFile().value_or(AthleteSettings::defaultSettings());
}

std::optional<AthleteSettings> FileAthleteSettingsRepository::readStoredFile() const {
  // The size first, never more read than the reader's limit, never a pipe or a device (which
  // count as a damaged file: the defaults apply and a save keeps it aside).
  auto bytes = readRegularFile(filePath(), static_cast<qint64>(kDefaultJsonLimits.maxBytes), FileLinks::withinFolder);
  if (bytes.isFailure()) throw AthleteSettingsFormatError(bytes.error().toStdString());
  // An empty file counts as nothing stored. Passed on to the JSON reader, it would be treated as
  // damaged.
  if (!bytes.value() || bytes.value()->isEmpty()) return std::nullopt;
  const QByteArray& text = *bytes.value();
  auto read = readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  // The failure is tested first because value() may be read only when the parse succeeded.
  const QString refusal = read.isFailure()            ? QString::fromStdString(read.error().message)
                          : !read.value().is_object() ? QStringLiteral("not a JSON object")
                                                      : QString();
  if (!refusal.isEmpty()) throw AthleteSettingsFormatError(refusal.toStdString());
  return AthleteSettings::fromMap(read.value());
}

// Creates the folder even when there is no file to read. Of the reading methods only this one
// reports a damaged file through reportRefusedDocument; the others just throw.
AthleteSettings FileAthleteSettingsRepository::loadAthleteSettings() {
  if (!QFileInfo(folderPath()).isDir() && !QDir().mkpath(folderPath())) {
    throw AthleteSettingsStoreError("could not create " + folderPath().toStdString());
  }
  try {
    return readFile();
  } catch (const AthleteSettingsFormatError& e) {
    // The defaults apply; the file is only replaced (after a copy aside) when the user saves.
    reportRefusedDocument({QFileInfo(filePath()).fileName(), QString::fromUtf8(e.what())});
    throw;
  }
}

std::optional<AthleteSettings> FileAthleteSettingsRepository::loadStoredAthleteSettings() {
  return readStoredFile();
}

AthleteSettings FileAthleteSettingsRepository::saveAthleteSettings(const AthleteSettings& settings) {
  // Declared outside the block so that the written record outlives the lock and can be emitted and
  // returned.
  std::optional<AthleteSettings> stamped;
  {
    QMutexLocker lock(&settingsFileLock(filePath()));
    stamped = writeLocked(settings);
  }
  // Emitted after the lock is released: a directly connected slot that saves again would otherwise
  // wait forever, as this mutex is not recursive.
  Q_EMIT saved(*stamped);
  return *stamped;
}

// The lock spans reading, changing and writing. Without that, two updates could both read ftp 250,
// and the later write would drop what the earlier one changed. The change runs under the lock, so
// it must not save or update this same file itself.
AthleteSettings FileAthleteSettingsRepository::updateAthleteSettings(const Change& change, bool replaceDamaged) {
  std::optional<AthleteSettings> stored;
  std::optional<AthleteSettings> stamped;
  {
    QMutexLocker lock(&settingsFileLock(filePath()));
    try {
      stored = storedLocked();
    } catch (const AthleteSettingsFormatError&) {
      if (!replaceDamaged) throw;
      // writeLocked keeps the damaged file aside before replacing it.
      stored = AthleteSettings::defaultSettings();
    }
    stamped = writeLocked(change(*stored));
  }
  Q_EMIT saved(*stamped);
  return *stamped;
}

AthleteSettings FileAthleteSettingsRepository::storedLocked() const {
  return readFile();
}

// The caller holds the file's lock, since the stored creation time is read here before the file is
// replaced.
AthleteSettings FileAthleteSettingsRepository::writeLocked(const AthleteSettings& settings) {
  if (QString why; !makeFolderInStorage(folderPath(), &why)) throw AthleteSettingsStoreError(why.toStdString());
  std::optional<DateTime> storedCreatedAt;
  // exists() follows links and is false for one whose target is gone, so a link is asked for
  // separately.
  if (QFileInfo::exists(filePath()) || QFileInfo(filePath()).isSymLink()) {
    try {
      storedCreatedAt = readFile().createdAt();
    } catch (const std::exception& e) {
      // Saving must stay possible over a damaged file, without losing what it held.
      const QString aside = filePath() + QStringLiteral(".damaged");
      QFile::remove(aside);
      // Only one damaged copy is kept, under a fixed name. If it cannot be made, the save stops
      // here and the damaged file is not replaced.
      if (!keepFileAs(filePath(), aside)) {
        throw AthleteSettingsStoreError("could not keep a copy of the damaged file " + filePath().toStdString());
      }
      getLogger().error(QStringLiteral("Replacing damaged athlete settings; the old file is kept as ") + aside,
                        QString::fromUtf8(e.what()));
    }
  }
  const DateTime now = DateTime::now();
  AthleteSettingsChanges changes;
  changes.updatedAt = now;
  changes.createdAt = settings.createdAt() ? settings.createdAt() : storedCreatedAt ? storedCreatedAt : now;
  const AthleteSettings stamped = settings.copyWith(changes);

  // What the reader would refuse is not written.
  QByteArray bytes;
  try {
    bytes = storableJsonText(stamped.toMap());
  } catch (const std::exception& e) {
    throw AthleteSettingsStoreError(std::string("athlete_settings.json was not changed: ") + e.what());
  }
  if (const auto written = writeStoredFile(filePath(), bytes); written.isFailure())
    throw AthleteSettingsStoreError("could not write " + filePath().toStdString() + ": " + written.error().toStdString());
  return stamped;
}

// For running and cycling the cycling list is taken; for running and rowing, in that order,
// running. The pointer leads into the argument and is valid only as long as that is.
const std::vector<PowerZone>* garminMainPowerZones(const ZonesBySport<PowerZone>& zonesBySport) {
  if (zonesBySport.empty()) return nullptr;
  for (const auto& [sport, zones] : zonesBySport)
    if (sport == QLatin1String("cycling")) return &zones;
  return &zonesBySport.front().second;
}

AthleteSettings FileAthleteSettingsRepository::updatePowerZonesFromGarmin(const ZonesBySport<PowerZone>& zonesBySport,
                                                                         std::int64_t ftp) {
  const std::vector<PowerZone>* main = garminMainPowerZones(zonesBySport);
  if (!main) throw AthleteSettingsStoreError("no power zones to import");
  AthleteSettingsChanges changes;
  changes.ftp = ftp;
  changes.sessionSpecificPowerZones = zonesBySport;
  // Captures by reference are fine because the change runs before updateAthleteSettings returns.
  // replaceDamaged stays false, so an import cannot replace a damaged file with defaults.
  return updateAthleteSettings([&](const AthleteSettings& stored) {
    // Copied because the main power zones depend on the stored ones, which are known only inside
    // the change.
    AthleteSettingsChanges kept = changes;
    kept.powerZones = withOwnPowerBands(*main, stored.powerZones);
    return stored.copyWith(kept);
  });
}

// Only the main heart rate zones and the maximum change; the lists by sport stay as stored.
AthleteSettings FileAthleteSettingsRepository::updateHeartRateZonesFromGarmin(const std::vector<HeartRateZone>& zones,
                                                                             std::int64_t maxHeartRate) {
  AthleteSettingsChanges changes;
  changes.heartRateZones = zones;
  changes.maxHeartRate = maxHeartRate;
  return updateAthleteSettings([&](const AthleteSettings& stored) { return stored.copyWith(changes); });
}

}  // namespace vadavuv::athlete

#include "moc_file_athlete_settings_repository.cpp"
