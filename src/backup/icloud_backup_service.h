#pragma once

#include <QDir>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "backup/backup_metadata.h"
#include "utils/date_time.h"

namespace vadavuv::platform {
class CloudDriveLocator;
class PreferencesStore;
}  // namespace vadavuv::platform
namespace vadavuv::db {
class Database;
class OpenedStores;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::backup {

inline constexpr int kBackupSchemaVersion = 36;
inline const QString kMigratedPreference = QStringLiteral("icloud_backup_dir_migrated_v1");
inline const QString kBackupFolderName = QStringLiteral("Backups");
inline const QString kLegacyBackupFolder = QStringLiteral("Vadavuv/Backups");
inline const QString kNewerBackupRefusal = QStringLiteral("This backup was made by a newer version of Vadavuv");
// The backup a restore brought in, and the one the user chose to keep their data over, by
// identity (backupIdentity): neither is brought in by a later launch.
inline const QString kAppliedBackupPreference = QStringLiteral("icloud_backup_applied_v1");
inline const QString kDeclinedBackupPreference = QStringLiteral("icloud_backup_declined_v1");
// The backup a launch restore failed to bring in: said once, not tried again at the next launch.
inline const QString kFailedBackupPreference = QStringLiteral("icloud_backup_launch_failed_v1");
// The last backup this device made of its own stores, by identity, and the relational file's
// modification time when it was made: "<identity>\n<ISO time>". While the file there is not
// older than that, the backup holds nothing it lacks.
inline const QString kOwnBackupPreference = QStringLiteral("icloud_backup_made_here_v1");
// How far a backup's time may lie ahead of this device's clock (two clocks a little apart).
inline constexpr qint64 kFutureToleranceSeconds = 5 * 60;
// A restore this large is refused where the free space cannot be read: copied blind, it could
// fill the disk.
// The most metadata files one listing reads, newest by name first: a folder flooded with files
// under the backups' names costs a bounded listing. Retention needs far fewer.
inline constexpr int kMostListedBackups = 64;
inline constexpr qint64 kLargestBlindCopyBytes = qint64(64) << 20;

// One backup as the launch restore remembers it: its time and checksum.
QString backupIdentity(const ICloudBackupMetadata& metadata);
// "yyyy-MM-dd HH:mm" in local time: a backup's time in the log and in the service's refusals.
QString backupDateText(const DateTime& timestamp);
// A backup's local time as the restore screens and the notice after a restore show it, in the
// language in effect ("2026-12-27 10:00", in Finnish "27.12.2026 klo 10.00").
QString shownBackupDateText(const DateTime& timestamp);
// Why a restore failed, as the user reads it: the service's refusals, made in English as the log
// keeps them, in the language in effect (their times too); any other reason unchanged.
QString shownRestoreError(const QString& error);

// The highest sequence number this device gave a backup: the count goes on even when the folder
// was emptied or is read late.
inline const QString kBackupSequencePreference = QStringLiteral("icloud_backup_sequence_v1");

// A backup's relational copy and the local database side by side, by what they hold: how many
// training sessions, and when the newest began.
struct ContentComparison {
  bool readable = false;
  qint64 backupSessions = 0;
  qint64 localSessions = 0;
  std::optional<DateTime> backupNewest;
  std::optional<DateTime> localNewest;
  // The backup holds a session later than any here, or more with the same newest.
  bool backupHoldsLater() const;
};

// What the launch asks when it cannot tell alone which data is the newest.
struct LaunchQuestion {
  // The backups to choose from, the one made last first.
  std::vector<ICloudBackupMetadata> backups;
  // A zone-less backup compared with this device's data by what they hold.
  std::optional<ContentComparison> byContent;
};

// The live relational file as one stat sees it.
struct LocalFileMetadata {
  DateTime timestamp;
  qint64 sizeBytes = 0;
};

// What the service works with; any may be null.
struct BackupServiceOptions {
  std::shared_ptr<platform::CloudDriveLocator> cloudDrive;
  std::shared_ptr<platform::PreferencesStore> preferences;
  // The live stores: the service is made before they open (it restores over their files first).
  std::shared_ptr<db::OpenedStores> stores;
  // The application folder and the two live file names in it.
  std::function<QString()> appDirectory;
  QString relationalFileName;
  QString analyticalFileName;
  // Where the temporary copies go; empty: "backup_temp" in the application folder.
  QString temporaryFolder;
  std::function<DateTime()> now;
  // Asked before a launch restore replaces the stores there are; false keeps them. Null: no
  // question.
  std::function<bool(const ICloudBackupMetadata&)> confirmLaunchRestore;
  // Asked when two backups disagree on which is the newest, or a zone-less backup was compared
  // by content: the index of the backup to restore, none to keep this device's data. Null: the
  // question above for one backup; two are then not restored.
  std::function<std::optional<std::size_t>(const LaunchQuestion&)> askLaunchRestore;
  // The free bytes where `folder` lies, none when they cannot be read. Null: read with statvfs.
  std::function<std::optional<qint64>(const QString& folder)> freeSpace;
  // The longest one copy out of the backup folder may take.
  std::chrono::milliseconds copyDeadline{std::chrono::minutes(10)};
  QString deviceId;
  std::optional<QString> deviceName;
};

// Backups of both databases into the cloud drive's "Backups" folder, their list and retention,
// and their restore. One backup or restore runs at a time: a second caller waits for the first.
// Operations report success as a boolean and never throw.
class ICloudBackupService {
 public:
  explicit ICloudBackupService(BackupServiceOptions options);

  bool isICloudAvailable() const;
  // Both copies, their checksums and the metadata into "Backups"; then the newest two are kept.
  bool backupDatabaseToICloud();
  // Newest first; empty on any failure.
  std::vector<ICloudBackupMetadata> listBackups();

  // At launch, before either database opens: restores the newest backup when it is newer than
  // the local relational file, is not dated after now, was neither brought in nor declined
  // before, and (when there are stores to replace) the user agrees.
  bool restoreFromICloudIfNewer();
  // Verifies the backup's copies, then swaps them in for the live files, which must be closed.
  // Any failure leaves the live files as they were.
  bool restoreBackup(const ICloudBackupMetadata& metadata);
  // Verifies the backup's copies and stages them in the application folder; the next start
  // swaps them in (finishStagedRestore) before either database opens.
  // With `switchesStorage` the restore carries the switch of storage to the cloud drive: the
  // switch holds once the staged restore does (stagedStorageSwitch at the next start).
  bool stageRestore(const ICloudBackupMetadata& metadata, bool switchesStorage = false);
  // At start: finishes or undoes a swap a kill cut short, then swaps in a staged restore.
  // Nothing to do gives none; else whether a staged restore was brought in.
  std::optional<bool> finishStagedRestore();
  // Whether the restore finishStagedRestore brought in carried the storage switch.
  bool stagedStorageSwitch() const { return stagedSwitch_; }
  // At start, before anything else: removes what a backup or restore cut short left (its
  // copies in the temporary folder, half-written files in the backup folder).
  void removeLeftovers();
  // The backup a restore of this run brought in.
  std::optional<ICloudBackupMetadata> lastRestored() const;
  // The backup this run's launch restore failed to bring in, and why (the service's words).
  struct LaunchFailure {
    ICloudBackupMetadata backup;
    QString reason;
  };
  std::optional<LaunchFailure> launchFailure() const;
  // A restore journal this run's start found unproven and set aside: what was found, and where
  // the journal now lies.
  struct SetAsideJournal {
    QString found;
    QString path;
  };
  std::optional<SetAsideJournal> setAsideJournal() const;

  std::optional<ICloudBackupMetadata> getLatestBackupMetadata();
  std::optional<ICloudBackupMetadata> getLocalDatabaseMetadata() const;
  std::optional<LocalFileMetadata> getLocalFileMetadata() const;

  QString liveRelationalPath() const;
  QString liveAnalyticalPath() const;
  QString stagingFolder() const;
  // Why the last backup or restore failed (empty after a success).
  QString lastError() const;

 private:
  // A backup's copies, checked, in the restore's work folder.
  struct Candidates {
    QString relational;
    std::optional<QString> analytical;
  };
  bool backupLocked();
  std::vector<ICloudBackupMetadata> listLocked();
  // Keeps the newest two whole backups of `list`; deletes the files of older whole ones only.
  void cleanupLocked(std::vector<ICloudBackupMetadata> list);
  // The backup's relational copy lies in one of the backup folders with the size it names.
  bool isWholeBackup(const ICloudBackupMetadata& metadata) const;
  void ensureMigrationComplete();
  std::optional<QString> backupFolder() const;
  bool migrated() const;
  bool restoreLocked(const ICloudBackupMetadata& metadata);
  QString unrestorableReason(const ICloudBackupMetadata& metadata, const QDir& folder);
  // The sizes of the two copies, checked against the metadata and the room where they go.
  std::pair<qint64, qint64> checkCopiesBeforeCopying(const ICloudBackupMetadata& metadata, const QString& relational,
                                                     const std::optional<QString>& analytical, const QString& workFolder);
  Candidates prepareCandidates(const ICloudBackupMetadata& metadata, const QString& workFolder);
  void swapIn(const QString& relational, const std::optional<QString>& analytical, const ICloudBackupMetadata& metadata);
  // `ownSwap`: this run's swap failed part way and puts back what it did, unproven.
  void recoverInterruptedSwap(bool ownSwap = false);
  void removeStagingFolder();
  QString temporaryFolder() const;
  QString backupJournalPath() const;
  DateTime now() const;
  bool isDatedInFuture(const ICloudBackupMetadata& metadata) const;
  bool wasSettled(const ICloudBackupMetadata& metadata) const;
  // The backup was made here of the relational file there is now, or of one it moved on from.
  bool wasMadeOfThisFile(const ICloudBackupMetadata& metadata, const LocalFileMetadata& local) const;

  BackupServiceOptions options_;
  std::recursive_mutex operation_;
  bool migrationDone_ = false;
  mutable std::mutex errorMutex_;
  QString lastError_;
  std::optional<ICloudBackupMetadata> lastRestored_;
  std::optional<LaunchFailure> launchFailure_;
  std::optional<SetAsideJournal> setAsideJournal_;
  bool launchRestore(const ICloudBackupMetadata& metadata);
  std::optional<std::size_t> ask(const LaunchQuestion& question);
  bool launchChoice(const ICloudBackupMetadata& stampedLater, const ICloudBackupMetadata& madeLater,
                    const std::optional<LocalFileMetadata>& local);
  bool launchByContent(const ICloudBackupMetadata& cloud);
  ContentComparison compareByContent(const ICloudBackupMetadata& cloud);
  void remember(const QString& key, const std::vector<ICloudBackupMetadata>& backups);
  bool stagedSwitch_ = false;
  void setError(const QString& text);
};

}  // namespace vadavuv::backup
