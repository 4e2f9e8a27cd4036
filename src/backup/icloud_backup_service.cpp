/*
 * Makes backups of the relational and the analytical store in a cloud drive folder, lists and
 * thins them, and decides at launch whether one of them should replace the local data. A backup is
 * up to three files under one base name: the SQLite copy, a DuckDB copy if there was one, and the
 * metadata. Entry points such as backupDatabaseToICloud take operation_ and hand over to the
 * Locked methods, which expect it to be held, while errorMutex_ guards only the results read back
 * later. Both directions prepare and check their copies in a local folder before they touch the
 * place the copies are meant for. Preferences carry what one run must tell the next: the last
 * sequence number, the backup made of this file, and the backups already settled.
 */
#include "backup/icloud_backup_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

#include "backup/database_backup_utils.h"
#include "backup/icloud_backup_files.h"
#include "backup/kill_points.h"
#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "data/table/sqlite_connection.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::backup {

using namespace service_files;

namespace {

// By time; of two with the same, the one made later by the writers' count first.
void sortNewestFirst(std::vector<ICloudBackupMetadata>& list) {
  // The times are compared as moments, so two zones showing the same instant count as equal. Of
  // two such backups numbered 7 and 8, number 8 comes first; one without a number counts as 0 and
  // goes behind both.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    if (!a.timestamp.isAtSameMomentAs(b.timestamp)) return a.timestamp.isAfter(b.timestamp);
    return a.sequence.value_or(0) > b.sequence.value_or(0);
  });
}

DateTime modificationTime(const QFileInfo& info) {
  return DateTime::fromQDateTime(info.lastModified()).toLocal();
}

}  // namespace

// The time is put in UTC so that the same backup gives the same text in whatever zone the program
// runs, and the checksum tells apart two backups of one instant. This text is stored in the
// preferences and compared whole: with another format, choices stored before would no longer be
// recognised. It must hold no line break, because stored identities are split at line breaks.
QString backupIdentity(const ICloudBackupMetadata& metadata) {
  return metadata.timestamp.toUtc().toIso8601String() + QLatin1Char(' ') + metadata.dbChecksum;
}

namespace {

// The identity earlier builds remembered: the time in the zone of that run.
QString localBackupIdentity(const ICloudBackupMetadata& metadata) {
  // Only wasSettled compares against this form, beside the UTC one. An identity stored this way
  // matches as long as the program runs in the same zone offset as when it was stored.
  return metadata.timestamp.toLocal().toIso8601String() + QLatin1Char(' ') + metadata.dbChecksum;
}

// Used both to write a date into a refusal and to read it back in shownLoggedDate. If the two
// sides differed, the parse would fail and the date would be shown as it was logged.
const QString kLoggedDatePattern = QStringLiteral("yyyy-MM-dd HH:mm");

// The text is looked up in English whatever the shown language is, so a logged refusal has one
// fixed wording that shownRestoreError can recognise later.
QString englishText(l10n::TextKey key) { return l10n::lookupAppLocalizations(QStringLiteral("en")).text(key); }

// A time of a refusal ("yyyy-MM-dd HH:mm", local) in the shown form; unchanged when it is none.
QString shownLoggedDate(const QString& logged) {
  const QDateTime time = QDateTime::fromString(logged, kLoggedDatePattern);
  return time.isValid() ? time.toString(l10n::uiText(l10n::SettingsText::backupDatePattern)) : logged;
}

}  // namespace

// prepareCandidates puts this form into its refusal of a backup dated after now. Seconds are
// dropped, so two times within one minute read alike.
QString backupDateText(const DateTime& timestamp) {
  return timestamp.toLocal().toQDateTime().toString(kLoggedDatePattern);
}

QString shownBackupDateText(const DateTime& timestamp) {
  return timestamp.toLocal().toQDateTime().toString(l10n::uiText(l10n::SettingsText::backupDatePattern));
}

// Errors are kept in English and put into the shown language only here. Two refusals are
// recognised, one by its exact text and one by its pattern; any other error comes back as it is.
QString shownRestoreError(const QString& error) {
  if (error == kNewerBackupRefusal) return l10n::uiText(l10n::SettingsText::backupNewerVersionRefusal);
  // Built once from the English text itself, so a change of that wording needs no change here. A
  // text of the form "A %1 B %2 C" becomes a pattern that matches "A (.+) B (.+) C" from start to
  // end, its fixed parts escaped. The 2 is the length of a marker, and the cutting relies on %1
  // standing before %2 in the English text.
  static const QRegularExpression dated = [] {
    const QString english = englishText(l10n::SettingsText::backupDatedAfterNowRefusal);
    const qsizetype first = english.indexOf(QStringLiteral("%1"));
    const qsizetype second = english.indexOf(QStringLiteral("%2"));
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(english.left(first)) + QStringLiteral("(.+)") +
                              QRegularExpression::escape(english.mid(first + 2, second - first - 2)) + QStringLiteral("(.+)") +
                              QRegularExpression::escape(english.mid(second + 2)) + QLatin1Char('$'));
  }();
  if (const auto match = dated.match(error); match.hasMatch()) {
    // The two-argument arg fills both markers in one pass, so a translation may put %2 before %1,
    // and a percent sign inside the first date is not taken for a marker.
    return l10n::uiText(l10n::SettingsText::backupDatedAfterNowRefusal)
        .arg(shownLoggedDate(match.captured(1)), shownLoggedDate(match.captured(2)));
  }
  return error;
}


ICloudBackupService::ICloudBackupService(BackupServiceOptions options) : options_(std::move(options)) {}

// An empty text stands for success: backup and restore clear the error at their end. The mutex is
// apart from operation_, so lastError can be read while a long backup or restore is still running.
void ICloudBackupService::setError(const QString& text) {
  std::lock_guard lock(errorMutex_);
  lastError_ = text;
}

QString ICloudBackupService::lastError() const {
  std::lock_guard lock(errorMutex_);
  return lastError_;
}

// Stamps of new backups and the test for future dates both take the time from here, so a clock
// given in the options governs them together.
DateTime ICloudBackupService::now() const { return options_.now ? options_.now() : DateTime::now(); }

// The tolerance lets through a backup from a device whose clock runs slightly ahead. The
// comparison is strict: a backup stamped exactly at the limit is still accepted.
bool ICloudBackupService::isDatedInFuture(const ICloudBackupMetadata& metadata) const {
  return metadata.timestamp.isAfter(now().plusSeconds(kFutureToleranceSeconds));
}

// True when the backup was applied, declined or failed before, as far as the three preferences
// still say so. Each holds only what was written to it last. Without a preferences store nothing
// counts as settled, and the launch judges by time and content alone.
bool ICloudBackupService::wasSettled(const ICloudBackupMetadata& metadata) const {
  if (!options_.preferences) return false;
  const QStringList identities{backupIdentity(metadata), localBackupIdentity(metadata)};
  for (const QString& key : {kAppliedBackupPreference, kDeclinedBackupPreference, kFailedBackupPreference}) {
    const auto settled = options_.preferences->getString(key);
    // One identity a line: a choice between two backups settles both.
    if (!settled) continue;
    for (const QString& one : settled->split(QLatin1Char('\n'))) {
      if (identities.contains(one)) return true;
    }
  }
  return false;
}

// The preference holds two lines, the identity of the last backup made here and the modification
// time its source file had. Say the source was of 10:00: a local file of 10:00 or 11:00 still
// holds all that is in the backup, so the answer is true. A file of 09:00 has been put in its
// place since, so the answer is false and the usual comparison goes on. A value that does not
// split into two lines or does not parse also gives false.
bool ICloudBackupService::wasMadeOfThisFile(const ICloudBackupMetadata& metadata, const LocalFileMetadata& local) const {
  if (!options_.preferences) return false;
  const auto made = options_.preferences->getString(kOwnBackupPreference);
  if (!made) return false;
  const QStringList parts = made->split(QLatin1Char('\n'));
  if (parts.size() != 2 || parts.at(0) != backupIdentity(metadata)) return false;
  const auto sourceModified = DateTime::tryParse(parts.at(1));
  return sourceModified && !local.timestamp.isBefore(*sourceModified);
}

// Replaces whatever the key held before, so all backups settled by one choice must be passed
// together. They are joined one a line, the form wasSettled splits.
void ICloudBackupService::remember(const QString& key, const std::vector<ICloudBackupMetadata>& backups) {
  if (!options_.preferences) return;
  QStringList identities;
  for (const auto& m : backups) identities << backupIdentity(m);
  options_.preferences->setString(key, identities.join(QLatin1Char('\n')));
}

std::optional<ICloudBackupMetadata> ICloudBackupService::lastRestored() const {
  std::lock_guard lock(errorMutex_);
  return lastRestored_;
}

// The journal stays in the application folder on this device, while the files it names lie in the
// cloud folder.
QString ICloudBackupService::backupJournalPath() const {
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(kBackupJournalName);
}

// A folder set in the options wins, then one inside the application folder; the shared temporary
// folder is used only when no application folder is known. Backup and restore both pass the result
// to makeOwnFolder before they write into it.
QString ICloudBackupService::temporaryFolder() const {
  if (!options_.temporaryFolder.isEmpty()) return options_.temporaryFolder;
  // The copies wait in the owner's application folder, not in the shared temporary folder: there
  // another user could have made the folder first, and two processes named their copies alike.
  const QString app = options_.appDirectory ? options_.appDirectory() : QString();
  if (!app.isEmpty()) return QDir(app).filePath(QStringLiteral("backup_temp"));
  return QDir::temp().filePath(QStringLiteral("vadavuv-backup"));
}

// Built from the options alone and not asked of the database, because the launch restore needs the
// path while the database is closed.
QString ICloudBackupService::liveRelationalPath() const {
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(options_.relationalFileName);
}

// A running service knows which file it has open, so its answer comes first. The configured name
// serves when there is no service.
QString ICloudBackupService::liveAnalyticalPath() const {
  if (auto service = options_.stores ? options_.stores->analytical() : nullptr) return service->getDatabasePath();
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(options_.analyticalFileName);
}

QString ICloudBackupService::stagingFolder() const {
  return QDir(options_.appDirectory ? options_.appDirectory() : QString()).filePath(kStagedFolderName);
}

// An exception from the locator counts as "not available", so callers can treat a broken cloud
// drive like a missing one and go on with the local data.
bool ICloudBackupService::isICloudAvailable() const {
  try {
    return options_.cloudDrive && options_.cloudDrive->documentsPath().has_value();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking iCloud availability"), what(e));
    return false;
  }
}

// Gives the path without creating the folder. It can be empty even after isICloudAvailable said
// yes, as the drive may go away in between, so callers test it again.
std::optional<QString> ICloudBackupService::backupFolder() const {
  if (!options_.cloudDrive) return std::nullopt;
  auto documents = options_.cloudDrive->documentsPath();
  if (!documents) return std::nullopt;
  return QDir(*documents).filePath(kBackupFolderName);
}

// A missing store or a missing value reads as not migrated; the legacy folder is then searched as
// well, which costs a look but loses no backup.
bool ICloudBackupService::migrated() const {
  return options_.preferences && options_.preferences->getBool(kMigratedPreference).value_or(false);
}

// ---- backup ----

bool ICloudBackupService::backupDatabaseToICloud() {
  std::lock_guard lock(operation_);
  return backupLocked();
}

// Expects operation_ to be held. The steps run from local copies, through their checksums, the
// sequence number and the journal, to the files in the cloud folder, which are checked again
// before success is recorded. On failure it returns false with the reason in lastError, and the
// files it had begun in the cloud folder are removed.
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
  // Run on each way out once the copies may exist. It tests for each copy first, since a failure
  // can come before either was made.
  const auto dropTemporaries = [&] {
    bool ok = true;
    if (relationalCopy && QFileInfo::exists(*relationalCopy)) ok = QFile::remove(*relationalCopy) && ok;
    // The removal stands left of the &&, so the second copy is deleted even when deleting the
    // first one failed.
    if (analyticalCopy && QFileInfo::exists(*analyticalCopy)) ok = QFile::remove(*analyticalCopy) && ok;
    if (!ok) getLogger().warning(QStringLiteral("Failed to delete temporary backup files"));
  };
  try {
    auto database = options_.stores ? options_.stores->database() : nullptr;
    if (!database) throw fault(QStringLiteral("the relational database is not registered"));
    // The main file's own time, read before the copy: commits still in its "-wal" and any
    // checkpoint after this only make the file there later, never earlier.
    const QFileInfo live(liveRelationalPath());
    const std::optional<DateTime> sourceModified =
        live.exists() ? std::optional<DateTime>(modificationTime(live)) : std::nullopt;
    FileVerificationUtils::makeOwnFolder(temporaryFolder());
    relationalCopy = DatabaseBackupUtils::createOptimizedBackup(*database, temporaryFolder());
    // Checksum and size are taken from the local copy before it goes to the cloud folder. The
    // metadata thus describes what was made here, and a file that arrives damaged or short can be
    // told from it.
    const QString dbChecksum = FileVerificationUtils::sha256(*relationalCopy);
    const qint64 dbSize = QFileInfo(*relationalCopy).size();
    auto analytical = options_.stores ? options_.stores->analytical() : nullptr;
    // An absent copy is no error: the backup then holds the relational database alone, and its
    // metadata does not claim an analytical one.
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
    // Stamped after the copies are made, so the backup is dated later than the live file it came
    // from even when nothing has changed since. wasMadeOfThisFile exists to keep such a backup
    // from being offered as newer.
    metadata.timestamp = now();
    // One listing serves the whole backup: the count goes on from the highest sequence there.
    std::vector<ICloudBackupMetadata> listed = listLocked();
    qint64 sequence = 0;
    for (const auto& m : listed) sequence = std::max(sequence, m.sequence.value_or(0));
    // The stored number counts as well, because the newest backups may have been deleted or may
    // not have been synced here yet. With 4 and 6 in the folder and 7 stored, the new backup gets
    // 8.
    if (options_.preferences) sequence = std::max<qint64>(sequence, options_.preferences->getInt(kBackupSequencePreference).value_or(0));
    metadata.sequence = sequence + 1;
    // The list is sorted newest first, so the first one not dated in the future is the newest
    // whose time can be used. Finding it later than this backup only logs a warning; the sequence
    // number carries the true order from there.
    const auto stampedLast = std::find_if(listed.begin(), listed.end(), [this](const auto& m) { return !isDatedInFuture(m); });
    if (stampedLast != listed.end() && stampedLast->timestamp.isAfter(metadata.timestamp)) {
      getLogger().warning(QStringLiteral("The clock reads %1, before the newest backup's time %2: this backup is the later one "
                                         "by its sequence number %3")
                              .arg(metadata.timestamp.toIso8601String(), stampedLast->timestamp.toIso8601String())
                              .arg(*metadata.sequence));
    }

    // The names of all three files are derived from this one. The metadata name must fit the
    // pattern in isBackupMetadataName, or the finished backup would never be listed.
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
    // The analytical name is planned even when there is no such copy: the journal says what may
    // appear in the folder, not what is there.
    for (const QString& name : {baseName, analyticalFileName(baseName), metadataFileName(baseName)}) {
      planned.push_back(target.filePath(name).toStdString());
    }
    writeWhole(backupJournalPath(), QByteArray::fromStdString(Json{{"files", planned}}.dump()));

    // Each path is noted before its file is written, so the catch block also removes one whose
    // writing failed half way.
    written << target.filePath(baseName);
    FileVerificationUtils::replaceFile(*relationalCopy, written.last());
    getLogger().info(QStringLiteral("SQLite backup copied to ") + written.last());
    if (analyticalCopy) {
      written << target.filePath(analyticalFileName(baseName));
      FileVerificationUtils::replaceFile(*analyticalCopy, written.last());
      getLogger().info(QStringLiteral("DuckDB backup copied to ") + written.last());
    }
    // The metadata goes last because listings start from it. A listing made elsewhere while the
    // copies are still arriving finds no backup yet, instead of one whose files are missing.
    written << target.filePath(metadataFileName(baseName));
    writeWhole(written.last(), metadata.toJsonString().toUtf8());
    getLogger().info(QStringLiteral("Metadata saved to ") + written.last());
    // Reads the result back from the cloud folder before anything is recorded as done. A problem
    // is thrown, so the catch block removes the files like after any other failure.
    if (const QString problem = unrestorableReason(metadata, target); !problem.isEmpty()) throw fault(problem);
    // Stored only now, so a failed backup does not use up its number.
    if (options_.preferences) options_.preferences->setInt(kBackupSequencePreference, static_cast<int>(*metadata.sequence));
    // These are the two lines wasMadeOfThisFile reads back. When the time of the live file was not
    // known, the earlier value stays and names another backup, so it does not match this one.
    if (options_.preferences && sourceModified) {
      options_.preferences->setString(kOwnBackupPreference,
                                      backupIdentity(metadata) + QLatin1Char('\n') + sourceModified->toUtc().toIso8601String());
    }
    // The new backup joins the list by hand, so the cleanup below counts it without reading the
    // folder a second time.
    listed.push_back(metadata);
    sortNewestFirst(listed);
    getLogger().info(QStringLiteral("iCloud backup completed successfully (DuckDB: %1)")
                         .arg(analyticalCopy ? QStringLiteral("included") : QStringLiteral("not included")));
    dropTemporaries();
    // The journal must go once the backup is complete, or the next start would take these files
    // for leftovers and remove them. Older backups are thinned only after this, when a checked new
    // one is in place.
    QFile::remove(backupJournalPath());
    cleanupLocked(listed);
    setError({});
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error backing up to iCloud"), what(e));
    setError(what(e));
    // A half-written backup would hold space without ever being listed.
    for (const QString& path : written) QFile::remove(path);
    dropTemporaries();
    // Removed after the files it names: if the program is killed in between, the next start still
    // has the list to finish the work.
    QFile::remove(backupJournalPath());
    return false;
  }
}

// Empty when the backup of `metadata` lists and its copies in `folder` are regular files of the
// recorded sizes, as a restore will find them.
QString ICloudBackupService::unrestorableReason(const ICloudBackupMetadata& metadata, const QDir& folder) {
  const QString base = backupFileName(metadata);
  // The size limit is the one listLocked uses, so metadata that is accepted here is not refused
  // there for its length.
  const auto text = FileVerificationUtils::readRegularFile(folder.filePath(metadataFileName(base)), 64 * 1024);
  const auto read = text ? ICloudBackupMetadata::fromJsonText(*text) : std::nullopt;
  // Parsing alone is not enough: metadata of another backup under the same name would parse too.
  // Time and checksum must both be those just written.
  if (!read || backupIdentity(*read) != backupIdentity(metadata)) {
    return QStringLiteral("the backup written to ") + folder.path() + QStringLiteral(" does not list");
  }
  // Checks kind and size without reading the bytes again. The size of a DuckDB copy may be
  // unrecorded, and then only the kind of file is checked.
  const auto whole = [](const QString& path, std::optional<qint64> size) {
    return FileVerificationUtils::isRegularFile(path) && (!size || QFileInfo(path).size() == *size);
  };
  if (!whole(folder.filePath(base), metadata.dbSizeBytes) ||
      (metadata.hasDuckDB && !whole(folder.filePath(analyticalFileName(base)), metadata.duckDbSizeBytes))) {
    return QStringLiteral("the copies of the backup in ") + folder.path() + QStringLiteral(" are not as written");
  }
  return {};
}

// ---- listing and retention ----

std::vector<ICloudBackupMetadata> ICloudBackupService::listBackups() {
  std::lock_guard lock(operation_);
  return listLocked();
}

namespace {

// Stricter than the wildcard of the directory walk: "vadavuv_backup_x.meta.json" fits the wildcard
// but not this. The digit groups have fixed widths, which makes the order of the names the order
// of the times in them.
bool isBackupMetadataName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^vadavuv_backup_\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.meta\\.json$"));
  return pattern.match(name).hasMatch();
}

}  // namespace

// Returns the readable backups newest first, with those dated in the future still among them, so
// callers filter them. An unavailable drive and a failed listing both give an empty list, the same
// as a folder without backups.
std::vector<ICloudBackupMetadata> ICloudBackupService::listLocked() {
  std::vector<ICloudBackupMetadata> list;
  if (!isICloudAvailable()) return list;
  try {
    // Done before the folders are chosen, so that files moved by the migration are found at their
    // new place.
    ensureMigrationComplete();
    auto documents = options_.cloudDrive->documentsPath();
    if (!documents) return list;
    QStringList folders{QDir(*documents).filePath(kBackupFolderName)};
    if (!migrated()) folders << QDir(*documents).filePath(kLegacyBackupFolder);
    // Only names a backup is written under; newest by name first, as many as one listing reads.
    // A link, a FIFO or the like under such a name is never one of ours: it is passed over
    // before it can take the place of a real file.
    std::vector<std::pair<QString, QString>> named;
    int unreadable = 0;
    QString firstUnreadable;
    for (const QString& folder : folders) {
      // Hidden and System widen the walk to dot files, broken links, FIFOs and devices. Such an
      // entry under a backup name is then counted and logged below instead of being passed over
      // silently.
      QDirIterator it(folder, {QStringLiteral("vadavuv_backup_*.meta.json")}, QDir::Files | QDir::System | QDir::Hidden);
      while (it.hasNext()) {
        it.next();
        if (!isBackupMetadataName(it.fileName())) continue;
        if (!FileVerificationUtils::isRegularFile(it.filePath())) {
          if (unreadable++ == 0) firstUnreadable = it.filePath();
          continue;
        }
        named.emplace_back(it.fileName(), it.filePath());
      }
    }
    // Descending names put the newest first, which only decides which files are read when there
    // are too many. The final order comes from the times inside the metadata.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (named.size() > static_cast<std::size_t>(kMostListedBackups)) {
      getLogger().warning(QStringLiteral("The backup folder holds %1 metadata files; the newest %2 by name are read")
                              .arg(named.size())
                              .arg(kMostListedBackups));
      named.resize(kMostListedBackups);
    }
    // Files that do not read are counted, and said once per listing.
    for (const auto& [name, path] : named) {
      std::optional<ICloudBackupMetadata> metadata;
      QString why;
      // A metadata file is small; one far larger is not one of ours, nor a link or a FIFO.
      if (const auto text = FileVerificationUtils::readRegularFile(path, 64 * 1024, &why)) {
        metadata = ICloudBackupMetadata::fromJsonText(*text);
      }
      if (!metadata) {
        if (unreadable++ == 0) firstUnreadable = path;
        continue;
      }
      list.push_back(*metadata);
    }
    if (unreadable == 1) {
      getLogger().warning(QStringLiteral("Failed to parse metadata file: ") + firstUnreadable);
    } else if (unreadable > 1) {
      getLogger().warning(QStringLiteral("Failed to parse %1 metadata files, among them: %2").arg(unreadable).arg(firstUnreadable));
    }
    sortNewestFirst(list);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error listing backups"), what(e));
    // A partly read list could show an older backup as the newest, so none is given rather than
    // some.
    list.clear();
  }
  return list;
}

// Goes by the size of the SQLite copy alone, as the cleanup asks this for each listed backup and
// hashing them all would be slow. One matching copy in either folder is enough; an analytical copy
// is not looked for.
bool ICloudBackupService::isWholeBackup(const ICloudBackupMetadata& metadata) const {
  auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
  if (!documents) return false;
  QStringList folders{QDir(*documents).filePath(kBackupFolderName)};
  if (!migrated()) folders << QDir(*documents).filePath(kLegacyBackupFolder);
  const QString base = backupFileName(metadata);
  return std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
    const QString path = QDir(folder).filePath(base);
    return FileVerificationUtils::isRegularFile(path) && QFileInfo(path).size() == metadata.dbSizeBytes;
  });
}

// Takes its own copy of the list because it filters and reorders it. The two backups kept are
// counted over the whole folder, whichever device made them. Errors are logged and go no further,
// so a backup that succeeded is not reported as failed because an old one could not be deleted.
void ICloudBackupService::cleanupLocked(std::vector<ICloudBackupMetadata> list) {
  try {
    // A backup dated after now (a device with a wrong clock) is never applied; it is left where it
    // is, and does not stand in for one of the two real backups kept. Nor does metadata without
    // its copy: it is no backup, and its name alone is not ours to delete.
    std::erase_if(list, [&](const ICloudBackupMetadata& m) { return isDatedInFuture(m) || !isWholeBackup(m); });
    if (list.size() <= 2) return;
    // The two made last are kept: by the writers' count where both have one (a clock set back
    // stamps the later backup earlier), else by time; backups of earlier builds, without a
    // count, are older than any counted one.
    std::stable_sort(list.begin(), list.end(), [](const ICloudBackupMetadata& a, const ICloudBackupMetadata& b) {
      // Take number 9 stamped 10:00, number 8 stamped 12:00 and an uncounted backup stamped 13:00.
      // The order is 9, 8, uncounted, so the last one is deleted although its time is the latest.
      if (a.sequence.has_value() != b.sequence.has_value()) return a.sequence.has_value();
      if (a.sequence && *a.sequence != *b.sequence) return *a.sequence > *b.sequence;
      // Reached when both have no number or the same one. Two devices can give the same number
      // when neither has seen the other's backup yet.
      return a.timestamp.isAfter(b.timestamp);
    });
    auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
    if (!documents) return;
    QStringList folders{QDir(*documents).filePath(kBackupFolderName)};
    if (!migrated()) folders << QDir(*documents).filePath(kLegacyBackupFolder);
    for (std::size_t i = 2; i < list.size(); ++i) {
      const QString base = backupFileName(list[i]);
      // Each backup has its own try: a file that cannot be deleted ends the work on that backup,
      // and the next one is still handled. Names missing from a folder are passed over, so both
      // folders can be gone through alike.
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

// Moves the backups of the legacy folder to the current one. The member flag spares this run
// further attempts, the preference spares later runs. Listing and restoring both call it, so it
// must stay cheap once done.
void ICloudBackupService::ensureMigrationComplete() {
  if (migrationDone_) return;
  if (migrated()) {
    migrationDone_ = true;
    return;
  }
  auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
  if (!documents) {
    // Only this run is marked. The preference stays unset, so a later run with the drive present
    // still migrates.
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
  // The entries are collected before the loop starts, so moving files out of the folder does not
  // disturb the walk. Hidden files and subfolders are not among them.
  for (const QFileInfo& info : legacy.entryInfoList(QDir::Files)) {
    const QString destination = target.filePath(info.fileName());
    try {
      // A file of the same name in the current folder is replaced by the legacy one.
      FileVerificationUtils::renameOver(info.filePath(), destination);
      ++moved;
      getLogger().debug(QStringLiteral("Migrated: ") + info.fileName());
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Failed to move file, trying copy+delete: ") + info.filePath(), what(e));
      try {
        // Covers a rename that cannot be done, for example across file systems. The source is
        // deleted only after the copy is complete in its place, so a failure leaves at least one
        // whole file.
        FileVerificationUtils::replaceFile(info.filePath(), destination);
        if (!QFile::remove(info.filePath())) throw fault(QStringLiteral("cannot delete ") + info.filePath());
        ++moved;
      } catch (const std::exception& e2) {
        getLogger().error(QStringLiteral("Failed to migrate file: ") + info.filePath(), what(e2));
      }
    }
  }
  // rmdir removes an empty folder only, so anything that was not moved keeps the folder and stays
  // in it.
  if (!QDir().rmdir(legacy.path())) {
    getLogger().warning(QStringLiteral("Failed to delete old backup directory, may not be empty"));
  }
  markDone();
  getLogger().info(QStringLiteral("Backup directory migration completed: %1 files moved").arg(moved));
}

// ---- local descriptions ----

std::optional<LocalFileMetadata> ICloudBackupService::getLocalFileMetadata() const {
  // Reads no content, which makes it cheap enough for each launch. With the main file of 10:00 and
  // its "-wal" of 10:30 the time is 10:30, while the size remains that of the main file alone.
  const QFileInfo info(liveRelationalPath());
  if (!info.exists()) return std::nullopt;
  LocalFileMetadata local{modificationTime(info), info.size()};
  // Commits in write-ahead mode change the "-wal" only: the later of the two times counts.
  const QFileInfo wal(info.filePath() + QStringLiteral("-wal"));
  if (wal.exists() && modificationTime(wal).isAfter(local.timestamp)) local.timestamp = modificationTime(wal);
  return local;
}

// Hashes the whole main file, so the launch calls it only when the cheap checks have not decided.
// The result has no sequence number and no analytical fields. It is empty both when the file is
// missing and when it cannot be read.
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

// Takes operation_ through listBackups, so code already holding it uses listLocked instead. The
// newest by time is given even when it is dated in the future.
std::optional<ICloudBackupMetadata> ICloudBackupService::getLatestBackupMetadata() {
  auto list = listBackups();
  if (list.empty()) return std::nullopt;
  return list.front();
}

// ---- restore ----

bool ICloudBackupService::restoreFromICloudIfNewer() {
  // Runs from cheap checks to costly ones and returns true only when a backup was really brought
  // in. Each other outcome, errors included, gives false, and the launch goes on with the local
  // database.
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
    // A backup made after it by the writers' count, yet stamped earlier: a clock was set back
    // between the two, and their times cannot tell which is the newest.
    const ICloudBackupMetadata* madeLater = nullptr;
    for (const auto& m : list) {
      // Only numbers on both sides can show a contradiction. With the newest stamped 12:00 as
      // number 5 and another stamped 11:00 as number 6, the second was made later although its
      // time is earlier. Of several such backups the highest number is kept.
      if (isDatedInFuture(m) || !m.sequence || !cloud.sequence || *m.sequence <= *cloud.sequence) continue;
      if (!madeLater || *m.sequence > *madeLater->sequence) madeLater = &m;
    }
    if (madeLater) return launchChoice(cloud, *madeLater, local);
    // Comes before the test for a local database, so a backup whose restore failed is not tried
    // again at each launch, even with no database here.
    if (wasSettled(cloud)) {
      getLogger().info(QStringLiteral("The newest backup was restored or declined before: ") +
                       cloud.timestamp.toIso8601String());
      return false;
    }
    // With no local file there is nothing to lose, so the restore goes ahead without a question.
    if (!local) {
      getLogger().info(QStringLiteral("No local database, restoring from iCloud"));
      return launchRestore(cloud);
    }
    // A wall time of an unknown zone says nothing against this file's time.
    if (cloud.zoneless) return launchByContent(cloud);
    // Its compacted copy differs from the file in bytes and is dated after it, yet holds nothing
    // the file lacks: offered, it would set the user's last changes back for nothing.
    if (wasMadeOfThisFile(cloud, *local)) {
      getLogger().info(QStringLiteral("Local database is up to date (the newest backup was made here of this database)"));
      return false;
    }
    // Both conditions are needed to skip the checksum. A backup of 09:00 with the same size as a
    // local file of 10:00 ends here; with another size the checksum is computed, though the
    // restore below still requires the backup to be the later one.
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
    // A later time alone does not suffice, since equal checksums mean the restore would bring back
    // the very same bytes. The local time is the one just read again, so a change during the check
    // counts.
    if (cloud.timestamp.isAfter(described->timestamp) && cloud.dbChecksum != described->dbChecksum) {
      getLogger().info(QStringLiteral("Cloud backup is newer (cloud=%1, local=%2, cloudDevice=%3, localDevice=%4), restoring...")
                           .arg(cloud.timestamp.toIso8601String(), described->timestamp.toIso8601String(),
                                cloud.deviceId, described->deviceId));
      // Without a question set in the options the newer backup is restored unasked.
      if (options_.confirmLaunchRestore && !options_.confirmLaunchRestore(cloud)) {
        getLogger().info(QStringLiteral("The user kept the local database over the backup of ") +
                         cloud.timestamp.toIso8601String());
        // Remembers this one backup only; a newer one made afterwards is offered again.
        if (options_.preferences) options_.preferences->setString(kDeclinedBackupPreference, backupIdentity(cloud));
        return false;
      }
      return launchRestore(cloud);
    }
    getLogger().info(QStringLiteral("Local database is up to date (verified with checksum)"));
    return false;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking for newer backup"), what(e));
    return false;
  }
}

// The newest session decides first and the count only breaks a tie. A backup whose newest began at
// 18:00 beats a local file ending at 17:00, even with 40 sessions against 50. With equal newest
// times, 41 sessions against 40 are later, and 40 against 40 are not.
bool ContentComparison::backupHoldsLater() const {
  if (backupNewest && (!localNewest || backupNewest->isAfter(*localNewest))) return true;
  // Two files without any session time count as equally new, which leaves the decision to the
  // counts.
  const bool sameNewest = backupNewest.has_value() == localNewest.has_value() &&
                          (!backupNewest || backupNewest->isAtSameMomentAs(*localNewest));
  return sameNewest && backupSessions > localSessions;
}

namespace {

// How many training sessions the file holds and when the newest began; none when it does not
// open or has no such table.
std::optional<std::pair<qint64, std::optional<DateTime>>> sessionSummary(const QString& path) {
  try {
    // Opened read-only, as the comparison must change neither the live file nor the backup.
    db::SqliteConnection connection(path, db::SqliteConnection::Mode::readOnly);
    const auto rows = connection.query(QStringLiteral("SELECT COUNT(*), MAX(start_time) FROM training_sessions"));
    if (rows.empty() || rows.front().values().size() < 2) return std::nullopt;
    const qint64 count = db::sqlValueToString(rows.front().values().at(0)).toLongLong();
    const auto& newestValue = rows.front().values().at(1);
    // MAX over an empty table is NULL, a valid answer of zero sessions and no time. A value that
    // is there but does not parse makes the whole summary absent, because a guess could tip the
    // choice between the two files.
    const QString newest = db::isNull(newestValue) ? QString() : db::sqlValueToString(newestValue);
    std::optional<DateTime> newestTime;
    if (!newest.isEmpty()) {
      newestTime = DateTime::tryParse(newest);
      if (!newestTime) return std::nullopt;
    }
    return std::pair{count, newestTime};
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Could not read the sessions of ") + path, what(e));
    return std::nullopt;
  }
}

}  // namespace

// The backup's own copy, checked against its metadata before it is opened, beside the live file.
ContentComparison ICloudBackupService::compareByContent(const ICloudBackupMetadata& cloud) {
  // Starts as not readable and stays so unless both files could be summed up. Callers must test
  // that flag first, as the zero counts otherwise say nothing.
  ContentComparison comparison;
  auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
  if (!documents) return comparison;
  const QString base = backupFileName(cloud);
  QStringList folders{QDir(*documents).filePath(kBackupFolderName)};
  if (!migrated()) folders << QDir(*documents).filePath(kLegacyBackupFolder);
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(base);
    // The cheap tests come before the checksum. A copy that fails any of them is passed over, and
    // the other folder may still hold the right one.
    if (!FileVerificationUtils::isRegularFile(path) || QFileInfo(path).size() != cloud.dbSizeBytes) continue;
    try {
      if (FileVerificationUtils::sha256(path) != cloud.dbChecksum) continue;
    } catch (const std::exception&) {
      continue;
    }
    const auto backup = sessionSummary(path);
    const auto local = sessionSummary(liveRelationalPath());
    // No further folder is tried here: the checksum already proved this copy, so another one that
    // passes would hold the same bytes.
    if (!backup || !local) return comparison;
    comparison.readable = true;
    comparison.backupSessions = backup->first;
    comparison.backupNewest = backup->second;
    comparison.localSessions = local->first;
    comparison.localNewest = local->second;
    return comparison;
  }
  return comparison;
}

// Returns an index into the backups of the question, or none to keep the local data. A question
// with several backups needs askLaunchRestore, as the older callback answers only yes or no for
// one. Without either callback a single backup is taken when its content was readable;
// launchByContent has by then turned away one that holds nothing later. Callers record none as
// declined, whoever or whatever gave it.
std::optional<std::size_t> ICloudBackupService::ask(const LaunchQuestion& question) {
  if (options_.askLaunchRestore) return options_.askLaunchRestore(question);
  if (question.backups.size() == 1 && options_.confirmLaunchRestore) {
    return options_.confirmLaunchRestore(question.backups.front()) ? std::optional<std::size_t>(0) : std::nullopt;
  }
  // No one to ask: only what the content shows newer is taken.
  if (question.backups.size() == 1 && question.byContent && question.byContent->readable) return 0;
  getLogger().info(QStringLiteral("No one to ask which backup to restore; none is restored"));
  return std::nullopt;
}

// Both backups must carry a sequence number, since the warning reads them unchecked; the caller
// picks only such pairs.
bool ICloudBackupService::launchChoice(const ICloudBackupMetadata& stampedLater, const ICloudBackupMetadata& madeLater,
                                       const std::optional<LocalFileMetadata>& local) {
  // This order gives the answer its meaning: index 0 is the backup made later by number, index 1
  // the one stamped later.
  const std::vector<ICloudBackupMetadata> both{madeLater, stampedLater};
  if (wasSettled(stampedLater) || wasSettled(madeLater)) {
    getLogger().info(QStringLiteral("Of the two newest backups, one was restored or declined before"));
    return false;
  }
  if (local) {
    const auto described = getLocalDatabaseMetadata();
    // If the local file already equals one of the two, there is no choice left to put to the user.
    if (described && (described->dbChecksum == stampedLater.dbChecksum || described->dbChecksum == madeLater.dbChecksum)) {
      getLogger().info(QStringLiteral("Local database is up to date (verified with checksum)"));
      return false;
    }
  }
  getLogger().warning(QStringLiteral("Two backups disagree on which is the newest: %1 (number %2) is stamped later than %3 "
                                     "(number %4), which was made after it")
                          .arg(stampedLater.timestamp.toIso8601String())
                          .arg(*stampedLater.sequence)
                          .arg(madeLater.timestamp.toIso8601String())
                          .arg(*madeLater.sequence));
  const auto answer = ask(LaunchQuestion{both, std::nullopt});
  // An index outside the list is treated like no answer, so a faulty reply restores nothing.
  if (!answer || *answer >= both.size()) {
    getLogger().info(QStringLiteral("The user kept the local database over both backups"));
    // Both are stored in one go. Were only one remembered, the same pair would still be settled,
    // but the other one could come up again by itself.
    remember(kDeclinedBackupPreference, both);
    return false;
  }
  return launchRestore(both[*answer]);
}

// For a backup whose time has no known zone, so only its content can be set against the local
// file. Equal checksums end it at once; otherwise the sessions in both files are compared.
bool ICloudBackupService::launchByContent(const ICloudBackupMetadata& cloud) {
  const auto described = getLocalDatabaseMetadata();
  if (!described) {
    getLogger().info(QStringLiteral("Local database disappeared during check"));
    return false;
  }
  if (described->dbChecksum == cloud.dbChecksum) {
    getLogger().info(QStringLiteral("Local database is up to date (verified with checksum)"));
    return false;
  }
  const ContentComparison comparison = compareByContent(cloud);
  // Only a readable comparison can close the matter here. When the files could not be compared,
  // the question is still asked, as nothing speaks against the backup either.
  if (comparison.readable && !comparison.backupHoldsLater()) {
    getLogger().info(QStringLiteral("Local database is up to date (compared by content: backup %1 sessions, local %2)")
                         .arg(comparison.backupSessions)
                         .arg(comparison.localSessions));
    return false;
  }
  getLogger().info(QStringLiteral("A backup without its time zone may be newer (compared by content), asking..."));
  const auto answer = ask(LaunchQuestion{{cloud}, comparison});
  // Just one backup was offered, so any index means yes and its value is not looked at.
  if (!answer) {
    getLogger().info(QStringLiteral("The user kept the local database over the backup of ") + cloud.timestamp.toIso8601String());
    remember(kDeclinedBackupPreference, {cloud});
    return false;
  }
  return launchRestore(cloud);
}

// A launch restore that fails is remembered: the next launch neither asks nor tries again, and
// this run says why once (launchFailure).
bool ICloudBackupService::launchRestore(const ICloudBackupMetadata& metadata) {
  if (restoreLocked(metadata)) return true;
  if (options_.preferences) options_.preferences->setString(kFailedBackupPreference, backupIdentity(metadata));
  // Locked only after restoreLocked has returned, because setError takes the same mutex inside it.
  // For that reason lastError_ is read directly here and not through lastError.
  std::lock_guard lock(errorMutex_);
  launchFailure_ = LaunchFailure{metadata, lastError_};
  return false;
}

std::optional<ICloudBackupService::LaunchFailure> ICloudBackupService::launchFailure() const {
  std::lock_guard lock(errorMutex_);
  return launchFailure_;
}

// For a backup picked by hand: earlier choices are not consulted, so one that was declined or
// failed before can be tried again. A failure is left in lastError and not remembered for the next
// launch.
bool ICloudBackupService::restoreBackup(const ICloudBackupMetadata& metadata) {
  std::lock_guard lock(operation_);
  return restoreLocked(metadata);
}

// A copy whose size is not the one its metadata records is not the backup (a file grown, swapped
// or sparse): refused before its bytes are read. So is a backup the work folder has no room for,
// or a large one where the room cannot be read.
std::pair<qint64, qint64> ICloudBackupService::checkCopiesBeforeCopying(const ICloudBackupMetadata& metadata,
                                                                       const QString& relational,
                                                                       const std::optional<QString>& analytical,
                                                                       const QString& workFolder) {
  // The link test comes first only for a clearer message, as isRegularFile refuses links as well.
  const auto sizeOf = [](const QString& path) {
    if (QFileInfo(path).isSymLink()) throw fault(path + QStringLiteral(" is a link, not a backup file"));
    if (!FileVerificationUtils::isRegularFile(path)) throw fault(path + QStringLiteral(" is not a regular file"));
    return QFileInfo(path).size();
  };
  const qint64 relationalSize = sizeOf(relational);
  if (relationalSize != metadata.dbSizeBytes) {
    throw fault(QStringLiteral("SQLite backup file is %1 bytes, its metadata says %2").arg(relationalSize).arg(metadata.dbSizeBytes));
  }
  qint64 analyticalSize = 0;
  if (analytical) {
    analyticalSize = sizeOf(*analytical);
    if (metadata.duckDbSizeBytes && analyticalSize != *metadata.duckDbSizeBytes) {
      throw fault(QStringLiteral("DuckDB backup file is %1 bytes, its metadata says %2").arg(analyticalSize).arg(*metadata.duckDbSizeBytes));
    }
  }
  // Both copies lie in the work folder at the same time, so their sizes are added: 300 MB and 50
  // MB need 350 MB there. The messages divide by 1048576 in whole numbers, so a rest below one MB
  // is dropped.
  const qint64 needed = relationalSize + analyticalSize;
  const auto available = options_.freeSpace ? options_.freeSpace(workFolder) : FileVerificationUtils::freeSpace(workFolder);
  if (!available) {
    if (needed > kLargestBlindCopyBytes) {
      throw fault(QStringLiteral("the free space of %1 cannot be read; a restore of %2 MB is not copied there blind")
                      .arg(workFolder)
                      .arg(needed / 1048576));
    }
  } else if (*available < needed) {
    throw fault(QStringLiteral("not enough free space for the restore: it needs %1 MB, %2 has %3 MB")
                    .arg(needed / 1048576)
                    .arg(workFolder)
                    .arg(*available / 1048576));
  }
  // The measured sizes are handed on as limits for the copying, so a source that grows or shrinks
  // after this check is refused there.
  return {relationalSize, analyticalSize};
}

// Brings the backup into the work folder and proves it there, without touching the live files. It
// throws at the first problem, and the tests that need no copying come first.
ICloudBackupService::Candidates ICloudBackupService::prepareCandidates(const ICloudBackupMetadata& metadata,
                                                                       const QString& workFolder) {
  // Thrown with its text unchanged, because shownRestoreError recognises it by exact comparison.
  if (metadata.schemaVersion > kBackupSchemaVersion) throw fault(kNewerBackupRefusal);
  if (isDatedInFuture(metadata)) {
    // The test holds for a backup picked by hand too, not just for the launch. The English wording
    // is what shownRestoreError takes apart again to show both dates in the user's language.
    throw fault(englishText(l10n::SettingsText::backupDatedAfterNowRefusal)
                    .arg(backupDateText(metadata.timestamp), backupDateText(now())));
  }
  auto documents = options_.cloudDrive ? options_.cloudDrive->documentsPath() : std::nullopt;
  if (!documents) throw fault(QStringLiteral("Failed to get iCloud path"));
  ensureMigrationComplete();
  const QString base = backupFileName(metadata);
  const QDir current(QDir(*documents).filePath(kBackupFolderName));
  const QDir legacy(QDir(*documents).filePath(kLegacyBackupFolder));
  // The current folder wins when a name is in both. The legacy folder is considered only while the
  // migration is not recorded, which is why ensureMigrationComplete runs before the first lookup.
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

  const auto [relationalSize, analyticalSize] = checkCopiesBeforeCopying(metadata, *relational, analytical, workFolder);
  Candidates candidates;
  candidates.relational = QDir(workFolder).filePath(QStringLiteral("candidate.sqlite"));
  getLogger().info(QStringLiteral("Copying SQLite backup from iCloud to temporary restore file..."));
  FileVerificationUtils::copyRegularFile(*relational, candidates.relational, options_.copyDeadline, relationalSize);
  // The checksum is taken from the local copy, not from the cloud file. What is proved here is
  // exactly what goes into the swap, even if the cloud file changes afterwards.
  if (FileVerificationUtils::sha256(candidates.relational) != metadata.dbChecksum) {
    throw fault(QStringLiteral("SQLite backup checksum mismatch"));
  }
  // A matching checksum only shows that the bytes are those once written. This test shows that
  // SQLite can still use them.
  if (const QString problem = FileVerificationUtils::sqliteProblem(candidates.relational); !problem.isEmpty()) {
    throw fault(QStringLiteral("SQLite backup failed its integrity check: ") + problem);
  }
  getLogger().info(QStringLiteral("Validated temporary SQLite restore candidate"));
  if (analytical) {
    candidates.analytical = QDir(workFolder).filePath(QStringLiteral("candidate.duckdb"));
    getLogger().info(QStringLiteral("Copying DuckDB backup from iCloud to temporary restore file..."));
    FileVerificationUtils::copyRegularFile(*analytical, *candidates.analytical, options_.copyDeadline, analyticalSize);
    // Tested separately because size and checksum of the analytical copy may both be missing from
    // the metadata, and then neither of those checks would stop an empty file.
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

// Expects operation_ to be held. All checks finish before the swap begins, so a backup that fails
// them leaves the live files as they were. It returns false with the reason in lastError.
bool ICloudBackupService::restoreLocked(const ICloudBackupMetadata& metadata) {
  getLogger().info(QStringLiteral("Starting restore for iCloud backup from %1 (device=%2, sqlite=%3 MB, duckdb=%4)")
                       .arg(metadata.timestamp.toIso8601String(), metadata.deviceId,
                            QString::number(static_cast<double>(metadata.dbSizeBytes) / 1024 / 1024, 'f', 1),
                            metadata.hasDuckDB ? QStringLiteral("yes") : QStringLiteral("no")));
  try {
    FileVerificationUtils::makeOwnFolder(temporaryFolder());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error restoring from iCloud"), what(e));
    setError(what(e));
    return false;
  }
  // The X characters are replaced by a unique ending, so two processes do not share a work folder.
  // The object removes the folder when the function returns, whether the restore succeeded or not.
  QTemporaryDir work(QDir(temporaryFolder()).filePath(QStringLiteral("vadavuv-restore-XXXXXX")));
  try {
    if (!work.isValid()) throw fault(QStringLiteral("cannot create the restore work folder"));
    const auto database = options_.stores ? options_.stores->database() : nullptr;
    // An open database would keep working on the file that the swap replaces, so the restore is
    // refused before any copying is done.
    if (database && database->isOpen()) throw fault(QStringLiteral("the database is open; the restore runs at start"));
    const Candidates candidates = prepareCandidates(metadata, work.path());
    // Comes after the candidates have passed, and before swapIn, so that a swap cut short earlier
    // is dealt with before a new one begins on the same files.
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

}  // namespace vadavuv::backup
