#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace vadavuv::platform {

class PreferencesStore;

// Where the synced cloud-drive documents folder is, if there is one.
class CloudDriveLocator {
 public:
  virtual ~CloudDriveLocator() = default;
  // The documents folder of the cloud drive, or nothing when no cloud drive is available.
  virtual std::optional<QString> documentsPath() const = 0;
};

// A folder the user configured: VADAVUV_CLOUD_DRIVE_DIR, else the preference "cloud_drive_directory".
// Available only when that folder exists.
class ConfiguredCloudDriveLocator : public CloudDriveLocator {
 public:
  static inline const QString kPreferenceKey = QStringLiteral("cloud_drive_directory");

  explicit ConfiguredCloudDriveLocator(std::shared_ptr<PreferencesStore> preferences);
  std::optional<QString> documentsPath() const override;

 private:
  std::shared_ptr<PreferencesStore> preferences_;
};

// A fixed answer; for tests.
class FixedCloudDriveLocator : public CloudDriveLocator {
 public:
  explicit FixedCloudDriveLocator(std::optional<QString> path) : path_(std::move(path)) {}
  std::optional<QString> documentsPath() const override { return path_; }
  void setPath(std::optional<QString> path) { path_ = std::move(path); }

 private:
  std::optional<QString> path_;
};

// The process's locator, a ConfiguredCloudDriveLocator over preferencesStore() on first use.
std::shared_ptr<CloudDriveLocator> cloudDriveLocator();
// Replaces the process's locator (tests); nullptr goes back to the default.
void setCloudDriveLocator(std::shared_ptr<CloudDriveLocator> locator);

}  // namespace vadavuv::platform
