#pragma once

namespace vadavuv::settings {

// Backs the local databases up to the iCloud Drive backup folder; registered by the backup
// subsystem. False when the backup did not complete; throws on an error.
class ICloudDatabaseBackup {
 public:
  virtual ~ICloudDatabaseBackup() = default;
  virtual bool backupDatabaseToICloud() = 0;
};

}  // namespace vadavuv::settings
