#include "backup/icloud_backup_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

#include "backup/database_backup_utils.h"
#include "backup/kill_points.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "data/table/sqlite_connection.h"
#include "l10n/app_localizations.h"
#include "l10n/app_texts.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::backup {

namespace {

std::runtime_error fault(const QString& text) { return std::runtime_error(text.toStdString()); }
QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

const QString kJournalName = QStringLiteral("restore_journal.json");
const QString kStagedFolderName = QStringLiteral("restore_pending");
const QString kStagedRelational = QStringLiteral("restore.sqlite");
const QString kStagedAnalytical = QStringLiteral("restore.duckdb");
const QString kStagedMetadata = QStringLiteral("restore.meta.json");
const QString kStagedSwitch = QStringLiteral("restore.switch");
const QString kBackupJournalName = QStringLiteral("backup_journal.json");

void writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw fault(QStringLiteral("cannot write ") + path);
  }
}

DateTime modificationTime(const QFileInfo& info) {
  return DateTime::fromQDateTime(info.lastModified()).toLocal();
}

void removeIfThere(const QString& path) {
  if (QFileInfo::exists(path) && !QFile::remove(path)) throw fault(QStringLiteral("cannot delete ") + path);
}

}  // namespace

QString backupIdentity(const ICloudBackupMetadata& metadata) {
  return metadata.timestamp.toIso8601String() + QLatin1Char(' ') + metadata.dbChecksum;
}

namespace {

const QString kLoggedDatePattern = QStringLiteral("yyyy-MM-dd HH:mm");

QString englishText(l10n::Text key) { return l10n::lookupAppLocalizations(QStringLiteral("en")).text(key); }

// A time of a refusal ("yyyy-MM-dd HH:mm", local) in the shown form; unchanged when it is none.
QString shownLoggedDate(const QString& logged) {
  const QDateTime time = QDateTime::fromString(logged, kLoggedDatePattern);
  return time.isValid() ? time.toString(l10n::uiText(l10n::Text::backupDatePattern)) : logged;
}

}  // namespace

QString backupDateText(const DateTime& timestamp) {
  return timestamp.toLocal().toQDateTime().toString(kLoggedDatePattern);
}

QString shownBackupDateText(const DateTime& timestamp) {
  return timestamp.toLocal().toQDateTime().toString(l10n::uiText(l10n::Text::backupDatePattern));
}

QString shownRestoreError(const QString& error) {
  if (error == kNewerBackupRefusal) return l10n::uiText(l10n::Text::backupNewerVersionRefusal);
  static const QRegularExpression dated = [] {
    const QString english = englishText(l10n::Text::backupDatedAfterNowRefusal);
    const qsizetype first = english.indexOf(QStringLiteral("%1"));
    const qsizetype second = english.indexOf(QStringLiteral("%2"));
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(english.left(first)) + QStringLiteral("(.+)") +
                              QRegularExpression::escape(english.mid(first + 2, second - first - 2)) + QStringLiteral("(.+)") +
                              QRegularExpression::escape(english.mid(second + 2)) + QLatin1Char('$'));
  }();
  if (const auto match = dated.match(error); match.hasMatch()) {
    return l10n::uiText(l10n::Text::backupDatedAfterNowRefusal)
        .arg(shownLoggedDate(match.captured(1)), shownLoggedDate(match.captured(2)));
  }
  return error;
}

struct ICloudBackupService::Candidates {
  QString relational;
  std::optional<QString> analytical;
};

ICloudBackupService::ICloudBackupService(BackupServiceOptions options) : options_(std::move(options)) {}

void ICloudBackupService::setError(const QString& text) {
  std::lock_guard lock(errorMutex_);
  lastError_ = text;
}

QString ICloudBackupService::lastError() const {
  std::lock_guard lock(errorMutex_);
  return lastError_;
}

DateTime ICloudBackupService::now() const { return options_.now ? options_.now() : DateTime::now(); }

bool ICloudBackupService::isDatedInFuture(const ICloudBackupMetadata& metadata) const {
  return metadata.timestamp.isAfter(now().plusSeconds(kFutureToleranceSeconds));
}

bool ICloudBackupService::wasSettled(const ICloudBackupMetadata& metadata) const {
  if (!options_.preferences) return false;
  const QString identity = backupIdentity(metadata);
  return options_.preferences->getString(kAppliedBackupPreference) == identity ||
         options_.preferences->getString(kDeclinedBackupPreference) == identity;
}

std::optional<ICloudBackupMetadata> ICloudBackupService::lastRestored() const {
  std::lock_guard lock(errorMutex_);
  return lastRestored_;
}

QString ICloudBackupService::backupJournalPath() const {
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(kBackupJournalName);
}

QString ICloudBackupService::temporaryFolder() const {
  if (!options_.temporaryFolder.isEmpty()) return options_.temporaryFolder;
  // The copies wait in the owner's application folder, not in the shared temporary folder: there
  // another user could have made the folder first, and two processes named their copies alike.
  const QString app = options_.appDirectory ? options_.appDirectory() : QString();
  if (!app.isEmpty()) return QDir(app).filePath(QStringLiteral("backup_temp"));
  return QDir::temp().filePath(QStringLiteral("vadavuv-backup"));
}

QString ICloudBackupService::liveRelationalPath() const {
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(options_.relationalFileName);
}

QString ICloudBackupService::liveAnalyticalPath() const {
  if (options_.analytical) {
    if (auto service = options_.analytical()) return service->getDatabasePath();
  }
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(options_.analyticalFileName);
}

QString ICloudBackupService::stagingFolder() const {
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(kStagedFolderName);
}

bool ICloudBackupService::isICloudAvailable() const {
  try {
    return options_.cloudDrive && options_.cloudDrive->documentsPath().has_value();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking iCloud availability"), what(e));
    return false;
  }
}

std::optional<QString> ICloudBackupService::backupFolder() const {
  if (!options_.cloudDrive) return std::nullopt;
  auto documents = options_.cloudDrive->documentsPath();
  if (!documents) return std::nullopt;
  return QDir(*documents).filePath(kBackupFolderName);
}

bool ICloudBackupService::migrated() const {
  return options_.preferences && options_.preferences->getBool(kMigratedPreference).value_or(false);
}

// ---- backup ----

bool ICloudBackupService::backupDatabaseToICloud() {
  std::lock_guard lock(operation_);
  return backupLocked();
}

bool ICloudBackupService::backupLocked() {
  getLogger().info(QStringLiteral("Starting iCloud backup..."));
  if (!isICloudAvailable()) {
    getLogger().warning(QStringLiteral("iCloud is not available, skipping backup"));
    setError(QStringLiteral("the cloud drive folder is not available"));
    return false;
  }
  std::optional<QString> relationalCopy;
  std::optional<QString> analyticalCopy;
  QStringList written;
  const auto dropTemporaries = [&] {
    bool ok = true;
    if (relationalCopy && QFileInfo::exists(*relationalCopy)) ok = QFile::remove(*relationalCopy) && ok;
    if (analyticalCopy && QFileInfo::exists(*analyticalCopy)) ok = QFile::remove(*analyticalCopy) && ok;
    if (!ok) getLogger().warning(QStringLiteral("Failed to delete temporary backup files"));
  };
  try {
    auto database = options_.database ? options_.database() : nullptr;
    if (!database) throw fault(QStringLiteral("the relational database is not registered"));
    relationalCopy = DatabaseBackupUtils::createOptimizedBackup(*database, temporaryFolder());
    const QString dbChecksum = FileVerificationUtils::sha256(*relationalCopy);
    const qint64 dbSize = QFileInfo(*relationalCopy).size();
    auto analytical = options_.analytical ? options_.analytical() : nullptr;
    analyticalCopy = DatabaseBackupUtils::createDuckDBBackup(analytical.get(), temporaryFolder());

    ICloudBackupMetadata metadata;
    metadata.deviceId = options_.deviceId;
    metadata.deviceName = options_.deviceName;
    metadata.dbChecksum = dbChecksum;
    metadata.dbSizeBytes = dbSize;
    metadata.schemaVersion = kBackupSchemaVersion;
    if (analyticalCopy) {
      metadata.hasDuckDB = true;
      metadata.duckDbChecksum = FileVerificationUtils::sha256(*analyticalCopy);
      metadata.duckDbSizeBytes = QFileInfo(*analyticalCopy).size();
    } else {
      getLogger().debug(QStringLiteral("DuckDB backup skipped (not initialized or file missing)"));
    }
    metadata.timestamp = now();

    const QString baseName = backupFileName(metadata.timestamp);
    auto folder = backupFolder();
    if (!folder) {
      getLogger().error(QStringLiteral("Failed to get iCloud path"));
      setError(QStringLiteral("the cloud drive folder is not available"));
      dropTemporaries();
      return false;
    }
    if (!QDir().mkpath(*folder)) throw fault(QStringLiteral("cannot create ") + *folder);
    const QDir target(*folder);
    passKillPoint(QStringLiteral("backup-copies-made"));

    // What goes into the backup folder is listed first: a kill part way leaves files that the
    // next start removes (removeLeftovers), and only those, as the folder may be shared.
    Json planned = Json::array();
    for (const QString& name : {baseName, analyticalFileName(baseName), metadataFileName(baseName)}) {
      planned.push_back(target.filePath(name).toStdString());
    }
    writeWhole(backupJournalPath(), QByteArray::fromStdString(Json{{"files", planned}}.dump()));

    written << target.filePath(baseName);
    FileVerificationUtils::replaceFile(*relationalCopy, written.last());
    getLogger().info(QStringLiteral("SQLite backup copied to ") + written.last());
    if (analyticalCopy) {
      written << target.filePath(analyticalFileName(baseName));
      FileVerificationUtils::replaceFile(*analyticalCopy, written.last());
      getLogger().info(QStringLiteral("DuckDB backup copied to ") + written.last());
    }
    written << target.filePath(metadataFileName(baseName));
    writeWhole(written.last(), metadata.toJsonString().toUtf8());
    getLogger().info(QStringLiteral("Metadata saved to ") + written.last());
    getLogger().info(QStringLiteral("iCloud backup completed successfully (DuckDB: %1)")
                         .arg(analyticalCopy ? QStringLiteral("included") : QStringLiteral("not included")));
    dropTemporaries();
    QFile::remove(backupJournalPath());
    cleanupLocked();
    setError({});
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error backing up to iCloud"), what(e));
    setError(what(e));
    // A half-written backup would hold space without ever being listed.
    for (const QString& path : written) QFile::remove(path);
    dropTemporaries();
    QFile::remove(backupJournalPath());
    return false;
  }
}

// ---- listing and retention ----

std::vector<ICloudBackupMetadata> ICloudBackupService::listBackups() {
  std::lock_guard lock(operation_);
  return listLocked();
}

std::vector<ICloudBackupMetadata> ICloudBackupService::listLocked() {
  std::vector<ICloudBackupMetadata> list;
  if (!isICloudAvailable()) return list;
  try {
    ensureMigrationComplete();
    auto documents = options_.cloudDrive->documentsPath();
    if (!documents) return list;
    QStringList folders{QDir(*documents).filePath(kBackupFolderName)};
    if (!migrated()) folders << QDir(*documents).filePath(kLegacyBackupFolder);
    for (const QString& folder : folders) {
      const QDir dir(folder);
      if (!dir.exists()) continue;
      for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        if (!info.fileName().endsWith(QLatin1String(".meta.json"))) continue;
        std::optional<ICloudBackupMetadata> metadata;
        // A metadata file is small; one far larger is not one of ours, nor a link or a FIFO.
        if (const auto text = FileVerificationUtils::readRegularFile(info.filePath(), 64 * 1024)) {
          metadata = ICloudBackupMetadata::fromJsonText(*text);
        }
        if (!metadata) {
          getLogger().warning(QStringLiteral("Failed to parse metadata file: ") + info.filePath());
          continue;
        }
        list.push_back(*metadata);
      }
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.timestamp.isAfter(b.timestamp); });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error listing backups"), what(e));
    list.clear();
  }
  return list;
}

void ICloudBackupService::cleanupOldBackups() {
  std::lock_guard lock(operation_);
  cleanupLocked();
}

void ICloudBackupService::cleanupLocked() {
  try {
    // A backup dated after now (a device with a wrong clock) is never applied; it is left where it
    // is, and does not stand in for one of the two real backups kept.
    auto list = listLocked();
    std::erase_if(list, [&](const ICloudBackupMetadata& m) { return isDatedInFuture(m); });
    if (list.size() <= 2) return;
    auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
    if (!documents) return;
    QStringList folders{QDir(*documents).filePath(kBackupFolderName)};
    if (!migrated()) folders << QDir(*documents).filePath(kLegacyBackupFolder);
    for (std::size_t i = 2; i < list.size(); ++i) {
      const QString base = backupFileName(list[i].timestamp);
      try {
        for (const QString& folder : folders) {
          const QDir dir(folder);
          removeIfThere(dir.filePath(base));
          removeIfThere(dir.filePath(metadataFileName(base)));
          removeIfThere(dir.filePath(analyticalFileName(base)));
        }
        getLogger().info(QStringLiteral("Deleted old backup: ") + base);
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Failed to delete backup"), what(e));
      }
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error cleaning up old backups"), what(e));
  }
}

void ICloudBackupService::ensureMigrationComplete() {
  if (migrationDone_) return;
  if (migrated()) {
    migrationDone_ = true;
    return;
  }
  auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
  if (!documents) {
    migrationDone_ = true;
    return;
  }
  const QDir legacy(QDir(*documents).filePath(kLegacyBackupFolder));
  const auto markDone = [&] {
    if (options_.preferences) options_.preferences->setBool(kMigratedPreference, true);
    migrationDone_ = true;
  };
  if (!legacy.exists()) {
    markDone();
    return;
  }
  getLogger().info(QStringLiteral("Starting backup directory migration from Vadavuv/Backups to Backups..."));
  const QDir target(QDir(*documents).filePath(kBackupFolderName));
  QDir().mkpath(target.path());
  int moved = 0;
  for (const QFileInfo& info : legacy.entryInfoList(QDir::Files)) {
    const QString destination = target.filePath(info.fileName());
    try {
      FileVerificationUtils::renameOver(info.filePath(), destination);
      ++moved;
      getLogger().debug(QStringLiteral("Migrated: ") + info.fileName());
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Failed to move file, trying copy+delete: ") + info.filePath(), what(e));
      try {
        FileVerificationUtils::replaceFile(info.filePath(), destination);
        if (!QFile::remove(info.filePath())) throw fault(QStringLiteral("cannot delete ") + info.filePath());
        ++moved;
      } catch (const std::exception& e2) {
        getLogger().error(QStringLiteral("Failed to migrate file: ") + info.filePath(), what(e2));
      }
    }
  }
  if (!QDir().rmdir(legacy.path())) {
    getLogger().warning(QStringLiteral("Failed to delete old backup directory, may not be empty"));
  }
  markDone();
  getLogger().info(QStringLiteral("Backup directory migration completed: %1 files moved").arg(moved));
}

// ---- local descriptions ----

std::optional<LocalFileMetadata> ICloudBackupService::getLocalFileMetadata() const {
  const QFileInfo info(liveRelationalPath());
  if (!info.exists()) return std::nullopt;
  LocalFileMetadata local{modificationTime(info), info.size()};
  // Commits in write-ahead mode change the "-wal" only: the later of the two times counts.
  const QFileInfo wal(info.filePath() + QStringLiteral("-wal"));
  if (wal.exists() && modificationTime(wal).isAfter(local.timestamp)) local.timestamp = modificationTime(wal);
  return local;
}

std::optional<ICloudBackupMetadata> ICloudBackupService::getLocalDatabaseMetadata() const {
  auto local = getLocalFileMetadata();
  if (!local) {
    getLogger().info(QStringLiteral("Local database file not found"));
    return std::nullopt;
  }
  try {
    ICloudBackupMetadata m;
    m.deviceId = options_.deviceId;
    m.deviceName = options_.deviceName;
    m.timestamp = local->timestamp;
    m.dbChecksum = FileVerificationUtils::sha256(liveRelationalPath());
    m.dbSizeBytes = local->sizeBytes;
    m.schemaVersion = kBackupSchemaVersion;
    return m;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error getting local database metadata"), what(e));
    return std::nullopt;
  }
}

std::optional<ICloudBackupMetadata> ICloudBackupService::getLatestBackupMetadata() {
  auto list = listBackups();
  if (list.empty()) return std::nullopt;
  return list.front();
}

// ---- restore ----

bool ICloudBackupService::restoreFromICloudIfNewer() {
  std::lock_guard lock(operation_);
  try {
    getLogger().info(QStringLiteral("Checking for newer iCloud backup..."));
    if (!isICloudAvailable()) {
      getLogger().info(QStringLiteral("iCloud not available, using local database"));
      return false;
    }
    const auto local = getLocalFileMetadata();
    const auto list = listLocked();
    if (list.empty()) {
      getLogger().info(QStringLiteral("No iCloud backup found"));
      return false;
    }
    // A backup dated after now comes from a wrong clock or a hand: were it brought in, it
    // would stay the newest and undo the user's work at every launch.
    auto newest = std::find_if(list.begin(), list.end(), [this](const auto& m) {
      if (!isDatedInFuture(m)) return true;
      getLogger().warning(QStringLiteral("Ignoring a backup dated after now: ") + m.timestamp.toIso8601String());
      return false;
    });
    if (newest == list.end()) {
      getLogger().info(QStringLiteral("No iCloud backup found"));
      return false;
    }
    const ICloudBackupMetadata& cloud = *newest;
    if (wasSettled(cloud)) {
      getLogger().info(QStringLiteral("The newest backup was restored or declined before: ") +
                       cloud.timestamp.toIso8601String());
      return false;
    }
    if (!local) {
      getLogger().info(QStringLiteral("No local database, restoring from iCloud"));
      return restoreLocked(cloud);
    }
    if (!cloud.timestamp.isAfter(local->timestamp) && cloud.dbSizeBytes == local->sizeBytes) {
      getLogger().info(QStringLiteral("Local database is up to date (quick check)"));
      return false;
    }
    getLogger().info(QStringLiteral("Cloud backup may be newer, computing checksum for verification..."));
    const auto described = getLocalDatabaseMetadata();
    if (!described) {
      getLogger().info(QStringLiteral("Local database disappeared during check"));
      return false;
    }
    if (cloud.timestamp.isAfter(described->timestamp) && cloud.dbChecksum != described->dbChecksum) {
      getLogger().info(QStringLiteral("Cloud backup is newer (cloud=%1, local=%2, cloudDevice=%3, localDevice=%4), restoring...")
                           .arg(cloud.timestamp.toIso8601String(), described->timestamp.toIso8601String(),
                                cloud.deviceId, described->deviceId));
      if (options_.confirmLaunchRestore && !options_.confirmLaunchRestore(cloud)) {
        getLogger().info(QStringLiteral("The user kept the local database over the backup of ") +
                         cloud.timestamp.toIso8601String());
        if (options_.preferences) options_.preferences->setString(kDeclinedBackupPreference, backupIdentity(cloud));
        return false;
      }
      return restoreLocked(cloud);
    }
    getLogger().info(QStringLiteral("Local database is up to date (verified with checksum)"));
    return false;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking for newer backup"), what(e));
    return false;
  }
}

bool ICloudBackupService::restoreBackup(const ICloudBackupMetadata& metadata) {
  std::lock_guard lock(operation_);
  return restoreLocked(metadata);
}

ICloudBackupService::Candidates ICloudBackupService::prepareCandidates(const ICloudBackupMetadata& metadata,
                                                                       const QString& workFolder) {
  if (metadata.schemaVersion > kBackupSchemaVersion) throw fault(kNewerBackupRefusal);
  if (isDatedInFuture(metadata)) {
    throw fault(englishText(l10n::Text::backupDatedAfterNowRefusal)
                    .arg(backupDateText(metadata.timestamp), backupDateText(now())));
  }
  auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
  if (!documents) throw fault(QStringLiteral("Failed to get iCloud path"));
  ensureMigrationComplete();
  const QString base = backupFileName(metadata.timestamp);
  const QDir current(QDir(*documents).filePath(kBackupFolderName));
  const QDir legacy(QDir(*documents).filePath(kLegacyBackupFolder));
  const auto locate = [&](const QString& name) -> std::optional<QString> {
    if (QFileInfo::exists(current.filePath(name))) return current.filePath(name);
    if (!migrated() && QFileInfo::exists(legacy.filePath(name))) {
      getLogger().info(QStringLiteral("Restoring from old backup location: ") + legacy.filePath(name));
      return legacy.filePath(name);
    }
    return std::nullopt;
  };
  auto relational = locate(base);
  if (!relational) throw fault(QStringLiteral("Backup file not found at ") + current.filePath(base));
  std::optional<QString> analytical;
  if (metadata.hasDuckDB) {
    analytical = locate(analyticalFileName(base));
    // The backup lists an analytical copy: restoring without it would mix two states.
    if (!analytical) {
      throw fault(QStringLiteral("DuckDB backup file not found at ") + current.filePath(analyticalFileName(base)));
    }
  }

  Candidates candidates;
  candidates.relational = QDir(workFolder).filePath(QStringLiteral("candidate.sqlite"));
  getLogger().info(QStringLiteral("Copying SQLite backup from iCloud to temporary restore file..."));
  FileVerificationUtils::copyRegularFile(*relational, candidates.relational, options_.copyDeadline);
  if (FileVerificationUtils::sha256(candidates.relational) != metadata.dbChecksum) {
    throw fault(QStringLiteral("SQLite backup checksum mismatch"));
  }
  if (const QString problem = FileVerificationUtils::sqliteProblem(candidates.relational); !problem.isEmpty()) {
    throw fault(QStringLiteral("SQLite backup failed its integrity check: ") + problem);
  }
  getLogger().info(QStringLiteral("Validated temporary SQLite restore candidate"));
  if (analytical) {
    candidates.analytical = QDir(workFolder).filePath(QStringLiteral("candidate.duckdb"));
    getLogger().info(QStringLiteral("Copying DuckDB backup from iCloud to temporary restore file..."));
    FileVerificationUtils::copyRegularFile(*analytical, *candidates.analytical, options_.copyDeadline);
    if (QFileInfo(*candidates.analytical).size() == 0) throw fault(QStringLiteral("DuckDB backup file is empty"));
    if (metadata.duckDbChecksum && FileVerificationUtils::sha256(*candidates.analytical) != *metadata.duckDbChecksum) {
      throw fault(QStringLiteral("DuckDB backup checksum mismatch"));
    }
    if (const QString problem = FileVerificationUtils::duckDbProblem(*candidates.analytical, workFolder);
        !problem.isEmpty()) {
      throw fault(QStringLiteral("DuckDB backup does not open: ") + problem);
    }
    getLogger().info(QStringLiteral("Validated temporary DuckDB restore candidate"));
  }
  passKillPoint(QStringLiteral("restore-candidates"));
  return candidates;
}

bool ICloudBackupService::restoreLocked(const ICloudBackupMetadata& metadata) {
  getLogger().info(QStringLiteral("Starting restore for iCloud backup from %1 (device=%2, sqlite=%3 MB, duckdb=%4)")
                       .arg(metadata.timestamp.toIso8601String(), metadata.deviceId,
                            QString::number(static_cast<double>(metadata.dbSizeBytes) / 1024 / 1024, 'f', 1),
                            metadata.hasDuckDB ? QStringLiteral("yes") : QStringLiteral("no")));
  QDir().mkpath(temporaryFolder());
  QTemporaryDir work(QDir(temporaryFolder()).filePath(QStringLiteral("vadavuv-restore-XXXXXX")));
  try {
    if (!work.isValid()) throw fault(QStringLiteral("cannot create the restore work folder"));
    const auto database = options_.database ? options_.database() : nullptr;
    if (database && database->isOpen()) throw fault(QStringLiteral("the database is open; the restore runs at start"));
    const Candidates candidates = prepareCandidates(metadata, work.path());
    recoverInterruptedSwap();
    swapIn(candidates.relational, candidates.analytical, metadata);
    getLogger().info(QStringLiteral("Database restored from iCloud backup successfully (DuckDB: %1)")
                         .arg(candidates.analytical ? QStringLiteral("restored") : QStringLiteral("not in backup")));
    setError({});
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error restoring from iCloud"), what(e));
    setError(what(e));
    return false;
  }
}

bool ICloudBackupService::stageRestore(const ICloudBackupMetadata& metadata, bool switchesStorage) {
  std::lock_guard lock(operation_);
  QDir().mkpath(temporaryFolder());
  QTemporaryDir work(QDir(temporaryFolder()).filePath(QStringLiteral("vadavuv-restore-XXXXXX")));
  const QDir staging(stagingFolder());
  try {
    if (!work.isValid()) throw fault(QStringLiteral("cannot create the restore work folder"));
    const Candidates candidates = prepareCandidates(metadata, work.path());
    QDir(staging.path()).removeRecursively();
    if (!QDir().mkpath(staging.path())) throw fault(QStringLiteral("cannot create ") + staging.path());
    FileVerificationUtils::replaceFile(candidates.relational, staging.filePath(kStagedRelational));
    if (candidates.analytical) {
      FileVerificationUtils::replaceFile(*candidates.analytical, staging.filePath(kStagedAnalytical));
    }
    if (switchesStorage) writeWhole(staging.filePath(kStagedSwitch), QByteArrayLiteral("iCloudDrive"));
    passKillPoint(QStringLiteral("restore-staging"));
    // The metadata is written last: without it the folder is not a staged restore.
    writeWhole(staging.filePath(kStagedMetadata), metadata.toJsonString().toUtf8());
    passKillPoint(QStringLiteral("restore-staged"));
    getLogger().info(QStringLiteral("Restore staged for the next start: ") + staging.path());
    setError({});
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error staging restore"), what(e));
    setError(what(e));
    QDir(staging.path()).removeRecursively();
    return false;
  }
}

std::optional<bool> ICloudBackupService::finishStagedRestore() {
  std::lock_guard lock(operation_);
  stagedSwitch_ = false;
  const bool hadJournal = QFileInfo::exists(QDir(options_.appDirectory()).filePath(kJournalName));
  try {
    recoverInterruptedSwap();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error recovering an interrupted restore"), what(e));
    setError(what(e));
    return false;
  }
  const QDir staging(stagingFolder());
  const QString metadataPath = staging.filePath(kStagedMetadata);
  if (!QFileInfo::exists(metadataPath)) {
    if (staging.exists()) QDir(staging.path()).removeRecursively();
    if (hadJournal) return false;
    return std::nullopt;
  }
  bool ok = false;
  try {
    QFile file(metadataPath);
    if (!file.open(QIODevice::ReadOnly)) throw fault(QStringLiteral("cannot read ") + metadataPath);
    auto metadata = ICloudBackupMetadata::fromJsonText(file.readAll());
    if (!metadata) throw fault(QStringLiteral("the staged restore's metadata is unreadable"));
    const QString relational = staging.filePath(kStagedRelational);
    std::optional<QString> analytical;
    if (metadata->hasDuckDB) {
      if (!QFileInfo::exists(staging.filePath(kStagedAnalytical))) {
        throw fault(QStringLiteral("the staged restore lacks its analytical copy"));
      }
      analytical = staging.filePath(kStagedAnalytical);
    }
    const bool switchesStorage = QFileInfo::exists(staging.filePath(kStagedSwitch));
    swapIn(relational, analytical, *metadata);
    stagedSwitch_ = switchesStorage;
    getLogger().info(QStringLiteral("Staged restore brought in: backup of ") + metadata->timestamp.toIso8601String());
    setError({});
    ok = true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error bringing in the staged restore"), what(e));
    setError(what(e));
  }
  QDir(staging.path()).removeRecursively();
  return ok;
}

// The swap: a journal first, then safety copies of every live file, then the replacement, then
// the checks. A kill at any point leaves the journal, and the next start puts the old files back.
void ICloudBackupService::swapIn(const QString& relational, const std::optional<QString>& analytical,
                                 const ICloudBackupMetadata& metadata) {
  const QString liveR = liveRelationalPath();
  const QString liveA = liveAnalyticalPath();
  const QString journalPath = QDir(options_.appDirectory()).filePath(kJournalName);
  QDir().mkpath(options_.appDirectory());

  // Fold the live write-ahead log into the file so its safety copy is whole.
  if (QFileInfo::exists(liveR) && QFileInfo(liveR + QStringLiteral("-wal")).size() > 0) {
    try {
      db::SqliteConnection connection(liveR, db::SqliteConnection::Mode::readWrite);
      connection.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
      getLogger().info(QStringLiteral("SQLite WAL checkpoint completed"));
    } catch (const std::exception& e) {
      // The "-wal" is kept with the safety copies below.
      getLogger().warning(QStringLiteral("SQLite WAL checkpoint failed"), what(e));
    }
  }

  QStringList lives{liveR, liveR + QStringLiteral("-wal"), liveR + QStringLiteral("-shm")};
  if (analytical) lives << liveA << liveA + QStringLiteral(".wal");
  Json entries = Json::array();
  for (const QString& live : lives) {
    entries.push_back({{"live", live.toStdString()}, {"existed", QFileInfo::exists(live)}});
  }
  const auto writeJournal = [&](const char* phase) {
    Json journal = {{"phase", phase}, {"files", entries}};
    writeWhole(journalPath, QByteArray::fromStdString(journal.dump()));
  };
  writeJournal("saving");
  for (const QString& live : lives) {
    if (QFileInfo::exists(live)) FileVerificationUtils::replaceFile(live, live + QStringLiteral(".backup"));
  }
  writeJournal("replacing");
  try {
    FileVerificationUtils::replaceFile(relational, liveR);
    removeIfThere(liveR + QStringLiteral("-wal"));
    removeIfThere(liveR + QStringLiteral("-shm"));
    if (analytical) {
      FileVerificationUtils::replaceFile(*analytical, liveA);
      removeIfThere(liveA + QStringLiteral(".wal"));
    }
    if (!FileVerificationUtils::verifyFileCopy(liveR, metadata.dbSizeBytes) ||
        FileVerificationUtils::sha256(liveR) != metadata.dbChecksum) {
      throw fault(QStringLiteral("Restored SQLite database file verification failed: checksum mismatch"));
    }
    if (const QString problem = FileVerificationUtils::sqliteProblem(liveR); !problem.isEmpty()) {
      throw fault(QStringLiteral("Restored SQLite database file verification failed: ") + problem);
    }
    if (analytical && metadata.duckDbChecksum && FileVerificationUtils::sha256(liveA) != *metadata.duckDbChecksum) {
      throw fault(QStringLiteral("Restored DuckDB file verification failed: checksum mismatch"));
    }
  } catch (...) {
    getLogger().info(QStringLiteral("Restoring previous databases from local backup"));
    recoverInterruptedSwap();
    throw;
  }
  passKillPoint(QStringLiteral("restore-swapped"));
  for (const QString& live : lives) QFile::remove(live + QStringLiteral(".backup"));
  QFile::remove(journalPath);
  // Brought in once (the journal gone, the swap holds): a later launch never brings the same
  // backup in again. A kill before this line leaves a swap that the next start undoes and does
  // again.
  if (options_.preferences) options_.preferences->setString(kAppliedBackupPreference, backupIdentity(metadata));
  std::lock_guard lock(errorMutex_);
  lastRestored_ = metadata;
}

void ICloudBackupService::removeLeftovers() {
  std::lock_guard lock(operation_);
  try {
    const QString temporary = temporaryFolder();
    if (QFileInfo(temporary).isDir() && !QDir(temporary).removeRecursively()) {
      getLogger().warning(QStringLiteral("Could not remove what an earlier backup left in ") + temporary);
    }
    const QString journalPath = backupJournalPath();
    if (!QFileInfo::exists(journalPath)) return;
    const auto text = FileVerificationUtils::readRegularFile(journalPath, 64 * 1024);
    if (!text) return;
    const Json journal = Json::parse(text->constData(), text->constData() + text->size(), nullptr, false);
    QStringList files;
    if (journal.is_object() && journal.contains("files") && journal["files"].is_array()) {
      for (const auto& entry : journal["files"]) {
        if (entry.is_string()) files << QString::fromStdString(entry.get<std::string>());
      }
    }
    // The metadata goes last: with it in place the backup is whole and stays.
    bool whole = false;
    if (!files.isEmpty()) {
      const auto metadata = FileVerificationUtils::readRegularFile(files.last(), 64 * 1024);
      whole = metadata && ICloudBackupMetadata::fromJsonText(*metadata).has_value();
    }
    for (const QString& file : files) {
      QFile::remove(file + QStringLiteral(".incoming"));
      if (!whole) QFile::remove(file);
    }
    QFile::remove(journalPath);
    getLogger().info(whole ? QStringLiteral("Removed what a cut backup left")
                           : QStringLiteral("Removed the files of a backup cut short"));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Error removing what an earlier backup left"), what(e));
  }
}

void ICloudBackupService::recoverInterruptedSwap() {
  const QString journalPath = QDir(options_.appDirectory()).filePath(kJournalName);
  if (!QFileInfo::exists(journalPath)) return;
  QFile file(journalPath);
  if (!file.open(QIODevice::ReadOnly)) throw fault(QStringLiteral("cannot read ") + journalPath);
  const QByteArray text = file.readAll();
  file.close();
  Json journal = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (journal.is_discarded() || !journal.contains("files")) {
    // Written through a rename: an unreadable journal is not ours to act on.
    throw fault(QStringLiteral("the restore journal is unreadable: ") + journalPath);
  }
  const bool replacing = journal.value("phase", std::string()) == "replacing";
  for (const auto& entry : journal["files"]) {
    const QString live = QString::fromStdString(entry.value("live", std::string()));
    const QString saved = live + QStringLiteral(".backup");
    if (live.isEmpty()) continue;
    if (replacing) {
      if (entry.value("existed", false)) {
        if (QFileInfo::exists(saved)) FileVerificationUtils::renameOver(saved, live);
      } else {
        removeIfThere(live);
      }
      QFile::remove(live + QStringLiteral(".incoming"));
    } else {
      QFile::remove(saved);
      QFile::remove(saved + QStringLiteral(".incoming"));
    }
  }
  QFile::remove(journalPath);
  getLogger().warning(QStringLiteral("An interrupted restore was undone; the previous databases are in place"));
}

}  // namespace vadavuv::backup
