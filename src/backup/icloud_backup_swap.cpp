// Staging a restore, the swap of the live files and the recovery of what a kill cut short.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "backup/icloud_backup_files.h"
#include "backup/icloud_backup_service.h"
#include "backup/kill_points.h"
#include "data/table/sqlite_connection.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/stored_json_file.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::backup {

using namespace service_files;

namespace {

// A journal names a handful of paths and a staged restore's metadata a few fields: both are read
// at every start, so neither may hold it (a pipe, a device, a file without end or depth).
constexpr qint64 kStartFileMaxBytes = 1024 * 1024;

// The document of a file the app wrote in its own folder; throws with the reason in words.
Json readOwnJsonFile(const QString& path, const QString& what) {
  auto read = readRegularFile(path, kStartFileMaxBytes, FileLinks::refused);
  if (read.isFailure()) throw fault(QStringLiteral("cannot read %1 %2: %3").arg(what, path, read.error()));
  if (!read.value()) throw fault(QStringLiteral("cannot read %1 %2: it is gone").arg(what, path));
  const QByteArray& bytes = *read.value();
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      JsonLimits{64, static_cast<std::size_t>(kStartFileMaxBytes)});
  if (doc.isFailure()) {
    throw fault(QStringLiteral("%1 %2 is unreadable: %3").arg(what, path, QString::fromStdString(doc.error().message)));
  }
  return std::move(doc.value());
}

}  // namespace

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
    auto metadata = ICloudBackupMetadata::fromJson(readOwnJsonFile(metadataPath, QStringLiteral("the staged restore's metadata")));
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
    auto parsed = readJson(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
    const Json journal = parsed.isSuccess() ? std::move(parsed.value()) : Json();
    QStringList files;
    const auto folder = backupFolder();
    const auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
    const QString legacy = documents ? QDir(*documents).filePath(kLegacyBackupFolder) : QString();
    static const QRegularExpression ours(QStringLiteral("^vadavuv_backup_[0-9_-]+\\.(sqlite|duckdb|meta\\.json)$"));
    if (journal.is_object() && journal.contains("files") && journal["files"].is_array()) {
      for (const auto& entry : journal["files"]) {
        if (!entry.is_string()) continue;
        const QString file = QString::fromStdString(entry.get<std::string>());
        // Only a backup's own files in the backup folder: anything else the journal names stays.
        if (!ours.match(QFileInfo(file).fileName()).hasMatch() || !(liesIn(file, folder.value_or(QString())) || liesIn(file, legacy))) {
          getLogger().warning(QStringLiteral("The backup journal names a file outside the backup folder; left alone: ") + file);
          continue;
        }
        files << file;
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
    // A backup cut after its metadata is whole, but its retention never ran.
    if (whole) cleanupLocked();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Error removing what an earlier backup left"), what(e));
  }
}

void ICloudBackupService::recoverInterruptedSwap() {
  const QString journalPath = QDir(options_.appDirectory()).filePath(kJournalName);
  if (!QFileInfo::exists(journalPath)) return;
  Json journal = readOwnJsonFile(journalPath, QStringLiteral("the restore journal"));
  if (!journal.is_object() || !journal.contains("files") || !journal["files"].is_array()) {
    // Written through a rename: an unreadable journal is not ours to act on.
    throw fault(QStringLiteral("the restore journal is unreadable: ") + journalPath);
  }
  const bool replacing = journal.value("phase", std::string()) == "replacing";
  const QString liveR = liveRelationalPath();
  const QString liveA = liveAnalyticalPath();
  QStringList ours;
  for (const QString& live : {liveR, liveR + QStringLiteral("-wal"), liveR + QStringLiteral("-shm"), liveA,
                              liveA + QStringLiteral(".wal")}) {
    ours << QDir::cleanPath(live);
  }
  for (const auto& entry : journal["files"]) {
    if (!entry.is_object()) continue;
    const QString live = QString::fromStdString(entry.value("live", std::string()));
    const QString saved = live + QStringLiteral(".backup");
    if (live.isEmpty()) continue;
    // The journal is obeyed for the live databases only; any other path it names stays as it is.
    if (!ours.contains(QDir::cleanPath(live)) || !liesIn(live, options_.appDirectory())) {
      getLogger().warning(QStringLiteral("The restore journal names a file that is not a live database; left alone: ") + live);
      continue;
    }
    if (replacing) {
      if (entry.value("existed", false)) {
        if (FileVerificationUtils::isRegularFile(saved)) FileVerificationUtils::renameOver(saved, live);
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
