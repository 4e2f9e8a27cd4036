#include "app_settings/repository/storage_directories.h"

#include <QDir>
#include <QFileInfo>

#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "vadavuv_config/storage_names.h"
#include "utils/storage_folder.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {
namespace {

QString joinPath(const QString& folder, const QString& name) {
  return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

// The stored record; throws SettingsFormatError when the stored text cannot be read.
SettingsModel storedSettings() {
  const auto text = platform::preferencesStore()->getString(settingsPreferenceKey());
  return SettingsModel::fromJson(text && !text->isEmpty() ? *text : QStringLiteral("{}"));
}

// Documents folder + prefixed name, logging when the documents folder is unknown.
QString localFallback() {
  const QString local = localPrefixedDirectory();
  if (local.isEmpty()) {
    getLogger().error(QStringLiteral("Failed to get application documents directory"),
                      QStringLiteral("the documents folder is not available"));
  }
  return local;
}

QString customDirectory(const QString& path) {
  // The folder this run started on went away: it is not made again in its place.
  if (const auto gone = missingStorageRootWithin(path)) {
    getLogger().error(QStringLiteral("The storage folder is gone"), storageFolderGoneText(*gone));
    return joinPath(path, vadavuvStorageDirectoryName());
  }
  // The chosen folder is the user's (a drive, a synced folder): one that is missing is not made
  // here, where a fresh empty store would take its place; start-up asks about it.
  return joinPath(path, vadavuvStorageDirectoryName());
}

bool hasCustomPath(const SettingsModel& s) {
  return s.storageLocation == StorageLocation::custom && s.customDirectoryPath && !s.customDirectoryPath->isEmpty();
}

}  // namespace

QString localPrefixedDirectory() {
  const QString documents = platform::documentsDirectory();
  if (documents.isEmpty()) return {};
  return joinPath(documents, vadavuvStorageDirectoryName());
}

std::optional<QString> cloudDriveDocumentsPath(const platform::CloudDriveLocator* cloudDrive) {
  if (cloudDrive) return cloudDrive->documentsPath();
  // The process's locator, so every part of the application sees the same drive.
  if (const auto process = platform::cloudDriveLocator()) return process->documentsPath();
  return platform::ConfiguredCloudDriveLocator(platform::preferencesStore()).documentsPath();
}

QString getVadavuvAppDirectory() {
  try {
    const SettingsModel s = storedSettings();
    if (hasCustomPath(s)) return customDirectory(*s.customDirectoryPath);
    return localFallback();
  } catch (const std::exception& e) {
    // An empty answer would make callers write relative to "/" or the working folder.
    getLogger().error(QStringLiteral("Error in getVadavuvAppDirectory; using the documents folder"),
                      QString::fromUtf8(e.what()));
    return localFallback();
  }
}

QString getVadavuvSettingsDirectory(const std::optional<SettingsModel>& given,
                                    const platform::CloudDriveLocator* cloudDrive) {
  try {
    const SettingsModel s = given ? *given : storedSettings();
    if (s.storageLocation == StorageLocation::iCloudDrive) {
      try {
        if (const auto cloud = cloudDriveDocumentsPath(cloudDrive)) {
          const QString folder = joinPath(*cloud, vadavuvStorageDirectoryName());
          if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return folder;
          getLogger().error(QStringLiteral("Failed to create iCloud directory"), QStringLiteral("could not create ") + folder);
        }
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Failed to get iCloud path, falling back to local"),
                          QString::fromUtf8(e.what()));
      }
      return localFallback();
    }
    if (hasCustomPath(s)) return customDirectory(*s.customDirectoryPath);
    return localFallback();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error in getVadavuvSettingsDirectory; using the documents folder"),
                      QString::fromUtf8(e.what()));
    return localFallback();
  }
}

}  // namespace vadavuv::settings
