/*
 * Finds the cloud-drive folder from the environment or a stored preference, and keeps the one
 * locator that the process shares. That locator is created on first request, and a mutex guards
 * both reading and replacing it.
 */
#include "platform/cloud_drive_locator.h"

#include <QFileInfo>

#include <mutex>

#include "platform/preferences_store.h"

namespace vadavuv::platform {

ConfiguredCloudDriveLocator::ConfiguredCloudDriveLocator(std::shared_ptr<PreferencesStore> preferences)
    : preferences_(std::move(preferences)) {}

std::optional<QString> ConfiguredCloudDriveLocator::documentsPath() const {
  QString path = qEnvironmentVariable("VADAVUV_CLOUD_DRIVE_DIR");
  if (path.isEmpty() && preferences_) path = preferences_->getString(kPreferenceKey).value_or(QString());
  if (path.isEmpty()) return std::nullopt;
  // A variable that names a missing folder gives nothing; the preference is not tried after it.
  // The check runs on each call, so a folder that appears later is found.
  if (!QFileInfo(path).isDir()) return std::nullopt;
  return path;
}

namespace {

std::mutex& locatorMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<CloudDriveLocator>& currentLocator() {
  static std::shared_ptr<CloudDriveLocator> locator;
  return locator;
}

}  // namespace

std::shared_ptr<CloudDriveLocator> cloudDriveLocator() {
  std::lock_guard lock(locatorMutex());
  auto& locator = currentLocator();
  if (!locator) locator = std::make_shared<ConfiguredCloudDriveLocator>(preferencesStore());
  return locator;
}

// Callers that already hold the former locator keep it alive and go on using it.
void setCloudDriveLocator(std::shared_ptr<CloudDriveLocator> locator) {
  std::lock_guard lock(locatorMutex());
  currentLocator() = std::move(locator);
}

}  // namespace vadavuv::platform
