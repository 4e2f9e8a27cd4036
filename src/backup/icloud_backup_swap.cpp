// Staging a restore, the swap of the live files and the recovery of what a kill cut short.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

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

bool isOwnFolder(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid();
}

// A folder of ours that an earlier run left goes; a link planted in its place goes as a link,
// and what it points to stays.
void removeLeftoverFolder(const QString& path) {
  if (QFileInfo(path).isSymLink()) {
    getLogger().warning(QStringLiteral("A link stood where the application keeps its own folder; the link is removed, "
                                       "what it points to is left: ") + path);
  }
  if (QString why; !FileVerificationUtils::removeOwnFolder(path, &why)) {
    getLogger().warning(QStringLiteral("Could not remove what an earlier backup left in ") + path, why);
  }
}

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

std::optional<ICloudBackupService::SetAsideJournal> ICloudBackupService::setAsideJournal() const {
  std::lock_guard lock(errorMutex_);
  return setAsideJournal_;
}

void ICloudBackupService::removeStagingFolder() { removeLeftoverFolder(stagingFolder()); }

bool ICloudBackupService::stageRestore(const ICloudBackupMetadata& metadata, bool switchesStorage) {
  std::lock_guard lock(operation_);
  const QDir staging(stagingFolder());
  try {
    FileVerificationUtils::makeOwnFolder(temporaryFolder());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error staging restore"), what(e));
    setError(what(e));
    return false;
  }
  QTemporaryDir work(QDir(temporaryFolder()).filePath(QStringLiteral("vadavuv-restore-XXXXXX")));
  try {
    if (!work.isValid()) throw fault(QStringLiteral("cannot create the restore work folder"));
    const Candidates candidates = prepareCandidates(metadata, work.path());
    if (QString why; !FileVerificationUtils::removeOwnFolder(staging.path(), &why)) throw fault(why);
    FileVerificationUtils::makeOwnFolder(staging.path());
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
    removeStagingFolder();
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
  // A link in place of the folder, or another user's folder, stages nothing: what it holds is
  // not ours to bring in or to delete.
  if (!isOwnFolder(staging.path()) || !QFileInfo::exists(metadataPath)) {
    removeStagingFolder();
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
  removeStagingFolder();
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
  // What the next start needs to prove that the journal is this swap's: the size of every safety
  // copy, and the size and checksum of what is put in place of each database.
  Json entries = Json::array();
  for (const QString& live : lives) {
    Json entry = {{"live", live.toStdString()}, {"existed", QFileInfo::exists(live)}};
    if (QFileInfo::exists(live)) entry["savedSize"] = QFileInfo(live).size();
    if (live == liveR) {
      entry["placedSize"] = metadata.dbSizeBytes;
      entry["placedChecksum"] = metadata.dbChecksum.toStdString();
    } else if (analytical && live == liveA) {
      entry["placedSize"] = QFileInfo(*analytical).size();
      if (metadata.duckDbChecksum) entry["placedChecksum"] = metadata.duckDbChecksum->toStdString();
    }
    entries.push_back(std::move(entry));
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
    recoverInterruptedSwap(/*ownSwap=*/true);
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
    removeLeftoverFolder(temporaryFolder());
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
    if (whole) cleanupLocked(listLocked());
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Error removing what an earlier backup left"), what(e));
  }
}

namespace {

struct JournalEntry {
  QString live;
  bool existed = false;
  std::optional<qint64> savedSize;
  std::optional<qint64> placedSize;
  std::optional<QString> placedChecksum;
  QString saved() const { return live + QStringLiteral(".backup"); }
};

std::optional<qint64> sizeOfRegular(const QString& path) {
  if (!FileVerificationUtils::isRegularFile(path)) return std::nullopt;
  return QFileInfo(path).size();
}

bool sameBytes(const QString& a, const QString& b) {
  try {
    return sizeOfRegular(a) && sizeOfRegular(a) == sizeOfRegular(b) &&
           FileVerificationUtils::sha256(a) == FileVerificationUtils::sha256(b);
  } catch (const std::exception&) {
    return false;
  }
}

// The live file is exactly what the swap put there (its size and, when known, its checksum).
bool holdsPlaced(const JournalEntry& e) {
  if (!e.placedSize || sizeOfRegular(e.live) != e.placedSize) return false;
  try {
    return !e.placedChecksum || FileVerificationUtils::sha256(e.live) == *e.placedChecksum;
  } catch (const std::exception&) {
    return false;
  }
}

// The safety copy is the one the swap made.
bool savedIsWhole(const JournalEntry& e) { return e.existed && e.savedSize && sizeOfRegular(e.saved()) == e.savedSize; }

}  // namespace

// A journal is obeyed only as far as the files prove it is the swap's own and still current: a
// database is put back only while it holds exactly what the swap put in place, its safety copy
// is whole, and no companion has appeared since (the database was opened after the swap). What
// cannot be proven keeps the live files; the journal is set aside and the log says what was found.
void ICloudBackupService::recoverInterruptedSwap(bool ownSwap) {
  const QString journalPath = QDir(options_.appDirectory()).filePath(kJournalName);
  if (!QFileInfo::exists(journalPath) && !QFileInfo(journalPath).isSymLink()) return;
  QStringList found;
  const auto setAside = [&](const QString& why) {
    const QString aside = QDir(options_.appDirectory()).filePath(kSetAsideJournalName);
    QFile::remove(aside);
    if (!QFile::rename(journalPath, aside)) QFile::remove(journalPath);
    getLogger().warning(QStringLiteral("A restore journal was found that does not prove what it names (%1); the live "
                                       "databases are kept as they are, and the journal is set aside at %2")
                            .arg(why, aside));
    setError(QStringLiteral("a restore journal was set aside: ") + why);
    std::lock_guard lock(errorMutex_);
    setAsideJournal_ = SetAsideJournal{why, aside};
  };
  Json journal;
  try {
    journal = readOwnJsonFile(journalPath, QStringLiteral("the restore journal"));
  } catch (const std::exception& e) {
    setAside(what(e));
    return;
  }
  if (!journal.is_object() || !journal.contains("files") || !journal["files"].is_array()) {
    setAside(QStringLiteral("it is not a readable journal"));
    return;
  }
  const bool replacing = journal.value("phase", std::string()) == "replacing";
  const QString liveR = QDir::cleanPath(liveRelationalPath());
  const QString liveA = QDir::cleanPath(liveAnalyticalPath());
  const QStringList companionsR{liveR + QStringLiteral("-wal"), liveR + QStringLiteral("-shm")};
  const QStringList companionsA{liveA + QStringLiteral(".wal")};
  std::map<QString, JournalEntry> entries;
  for (const auto& item : journal["files"]) {
    if (!item.is_object() || !item.contains("live") || !item["live"].is_string()) continue;
    JournalEntry e;
    e.live = QDir::cleanPath(QString::fromStdString(item["live"].get<std::string>()));
    // The journal is obeyed for the live databases only; any other path it names stays as it is.
    if (!QStringList{liveR, liveA}.contains(e.live) && !companionsR.contains(e.live) && !companionsA.contains(e.live)) {
      getLogger().warning(QStringLiteral("The restore journal names a file that is not a live database; left alone: ") + e.live);
      continue;
    }
    if (!liesIn(e.live, options_.appDirectory())) continue;
    e.existed = item.value("existed", false) == true;
    if (item.contains("savedSize") && item["savedSize"].is_number_integer()) e.savedSize = item["savedSize"].get<qint64>();
    if (item.contains("placedSize") && item["placedSize"].is_number_integer()) e.placedSize = item["placedSize"].get<qint64>();
    if (item.contains("placedChecksum") && item["placedChecksum"].is_string()) {
      e.placedChecksum = QString::fromStdString(item["placedChecksum"].get<std::string>());
    }
    entries[e.live] = e;
  }

  if (!replacing) {
    // Cut while the safety copies were made: the live files were never touched.
    for (const auto& [live, e] : entries) {
      if (FileVerificationUtils::isRegularFile(e.saved())) QFile::remove(e.saved());
      QFile::remove(e.saved() + QStringLiteral(".incoming"));
    }
    QFile::remove(journalPath);
    return;
  }

  bool undone = false;
  const auto putBack = [&](const JournalEntry& e) {
    if (e.existed && FileVerificationUtils::isRegularFile(e.saved())) {
      FileVerificationUtils::renameOver(e.saved(), e.live);
    } else if (!e.existed) {
      removeIfThere(e.live);
    }
    QFile::remove(e.live + QStringLiteral(".incoming"));
    undone = true;
  };
  // One database with its companions.
  const auto settle = [&](const QString& main, const QStringList& companions) {
    const auto it = entries.find(main);
    if (it == entries.end()) return;
    const JournalEntry& m = it->second;
    std::vector<JournalEntry> parts;
    for (const QString& c : companions) {
      if (const auto ct = entries.find(c); ct != entries.end()) parts.push_back(ct->second);
    }
    if (ownSwap) {
      // This run's own swap failed part way: it knows what it did.
      putBack(m);
      for (const JournalEntry& c : parts) putBack(c);
      return;
    }
    const bool liveThere = QFileInfo::exists(m.live) || QFileInfo(m.live).isSymLink();
    if (!holdsPlaced(m) && !(m.existed && !liveThere && savedIsWhole(m))) {
      // Cut before this file was replaced: the live file is the old one, and its safety copy a
      // copy of it. Anything else (later work, another journal's files) stays.
      if (m.existed && sameBytes(m.live, m.saved())) {
        QFile::remove(m.saved());
        for (const JournalEntry& c : parts) {
          if (sameBytes(c.live, c.saved())) QFile::remove(c.saved());
        }
      } else if (liveThere || m.existed) {
        found << m.live + QStringLiteral(" is not the file the restore put in place");
      }
      return;
    }
    if (m.existed && !savedIsWhole(m)) {
      found << m.saved() + QStringLiteral(" is missing or not of the size saved");
      return;
    }
    for (const JournalEntry& c : parts) {
      const bool there = QFileInfo::exists(c.live) || QFileInfo(c.live).isSymLink();
      if (there && !(savedIsWhole(c) && sameBytes(c.live, c.saved()))) {
        found << c.live + QStringLiteral(" was written after the restore");
        return;
      }
      if (c.existed && !savedIsWhole(c)) {
        found << c.saved() + QStringLiteral(" is missing or not of the size saved");
        return;
      }
    }
    putBack(m);
    for (const JournalEntry& c : parts) putBack(c);
  };
  settle(liveR, companionsR);
  settle(liveA, companionsA);
  if (!found.isEmpty()) {
    setAside(found.join(QStringLiteral("; ")));
  } else {
    QFile::remove(journalPath);
  }
  if (undone) getLogger().warning(QStringLiteral("An interrupted restore was undone; the previous databases are in place"));
}

}  // namespace vadavuv::backup
