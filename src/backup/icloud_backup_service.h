#pragma once

#include <QString>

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

// The live relational file as one stat sees it.
struct LocalFileMetadata {
  DateTime timestamp;
  qint64 sizeBytes = 0;
};

// What the service works with; every lookup may give null.
struct BackupServiceOptions {
  std::shared_ptr<platform::CloudDriveLocator> cloudDrive;
  std::shared_ptr<platform::PreferencesStore> preferences;
  std::function<std::shared_ptr<db::Database>()> database;
  std::function<std::shared_ptr<duck::DuckDBService>()> analytical;
  // The application folder and the two live file names in it.
  std::function<QString()> appDirectory;
  QString relationalFileName;
  QString analyticalFileName;
  // Where the temporary copies go; empty: "backup_temp" in the application folder.
  QString temporaryFolder;
  std::function<DateTime()> now;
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
  void cleanupOldBackups();

  // At launch, before either database opens: restores the newest backup when it is newer than
  // the local relational file.
  bool restoreFromICloudIfNewer();
  // Verifies the backup's copies, then swaps them in for the live files, which must be closed.
  // Any failure leaves the live files as they were.
  bool restoreBackup(const ICloudBackupMetadata& metadata);
  // Verifies the backup's copies and stages them in the application folder; the next start
  // swaps them in (finishStagedRestore) before either database opens.
  bool stageRestore(const ICloudBackupMetadata& metadata);
  // At start: finishes or undoes a swap a kill cut short, then swaps in a staged restore.
  // Nothing to do gives none; else whether a staged restore was brought in.
  std::optional<bool> finishStagedRestore();

  std::optional<ICloudBackupMetadata> getLatestBackupMetadata();
  std::optional<ICloudBackupMetadata> getLocalDatabaseMetadata() const;
  std::optional<LocalFileMetadata> getLocalFileMetadata() const;

  QString liveRelationalPath() const;
  QString liveAnalyticalPath() const;
  QString stagingFolder() const;
  // Why the last backup or restore failed (empty after a success).
  QString lastError() const;

 private:
  struct Candidates;
  bool backupLocked();
  std::vector<ICloudBackupMetadata> listLocked();
  void cleanupLocked();
  void ensureMigrationComplete();
  std::optional<QString> backupFolder() const;
  bool migrated() const;
  bool restoreLocked(const ICloudBackupMetadata& metadata);
  Candidates prepareCandidates(const ICloudBackupMetadata& metadata, const QString& workFolder);
  void swapIn(const QString& relational, const std::optional<QString>& analytical, const ICloudBackupMetadata& metadata);
  void recoverInterruptedSwap();
  QString temporaryFolder() const;
  DateTime now() const;

  BackupServiceOptions options_;
  std::recursive_mutex operation_;
  bool migrationDone_ = false;
  mutable std::mutex errorMutex_;
  QString lastError_;
  void setError(const QString& text);
};

}  // namespace vadavuv::backup
