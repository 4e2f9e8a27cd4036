#include "platform/cloud_drive_locator.h"

#include <QFileInfo>

#include "platform/preferences_store.h"

namespace vadavuv::platform {

ConfiguredCloudDriveLocator::ConfiguredCloudDriveLocator(std::shared_ptr<PreferencesStore> preferences)
    : preferences_(std::move(preferences)) {}

std::optional<QString> ConfiguredCloudDriveLocator::documentsPath() const {
  QString path = qEnvironmentVariable("VADAVUV_CLOUD_DRIVE_DIR");
  if (path.isEmpty() && preferences_) path = preferences_->getString(kPreferenceKey).value_or(QString());
  if (path.isEmpty()) return std::nullopt;
  if (!QFileInfo(path).isDir()) return std::nullopt;
  return path;
}

}  // namespace vadavuv::platform
