#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "backup/backup_metadata.h"

namespace vadavuv::backup {

class ICloudBackupService;

enum class RestoreLocation { none, iCloud, hostedCloud };

// One backup as the restore screens show it.
struct UnifiedBackupMetadata {
  QString id;  // the timestamp as ISO-8601 text
  DateTime timestamp;
  qint64 sizeBytes = 0;
  std::optional<QString> deviceName;
  RestoreLocation location = RestoreLocation::iCloud;
  QString deviceId;

  static UnifiedBackupMetadata fromICloud(const ICloudBackupMetadata& metadata);
  // "1023 B", "1.5 KB", "1.0 MB".
  QString formattedSize() const;
  // "2025-03-07 14:25".
  QString formattedTimestamp() const;
};

// Lists the backups of a location in one form and restores a chosen one. The restore runs while
// the application holds both databases open, so it verifies the copies and stages them; the next
// start swaps them in.
class BackupRestoreHelper {
 public:
  explicit BackupRestoreHelper(std::shared_ptr<ICloudBackupService> service);

  std::vector<UnifiedBackupMetadata> getBackups(RestoreLocation location) const;
  std::optional<UnifiedBackupMetadata> getLatestBackup(RestoreLocation location) const;
  // True when staged; false when the service refused it (see lastError); throws when the backup
  // is no longer listed. With `switchesStorage` the staged restore carries the storage switch.
  bool restoreBackup(const UnifiedBackupMetadata& backup, bool switchesStorage = false) const;
  QString lastError() const;

 private:
  std::shared_ptr<ICloudBackupService> service_;
};

}  // namespace vadavuv::backup
