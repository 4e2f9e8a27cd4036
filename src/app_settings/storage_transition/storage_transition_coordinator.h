#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "app_settings/settings_model/settings_model.h"
#include "app_settings/storage_transition/storage_transition_config_merge_service.h"
#include "app_settings/storage_transition/storage_transition_models.h"

namespace vadavuv::settings {

// One attempt to move the storage: compares this device's data with the cloud drive's and merges
// the configuration. Made anew for each attempt; keeps nothing between them.
class StorageTransitionCoordinator {
 public:
  struct Sources {
    std::function<std::optional<TransitionDatabaseMetadata>()> localDatabaseMetadata;
    std::function<std::optional<TransitionDatabaseMetadata>()> latestBackupMetadata;
    // The settings folder a record stands for.
    std::function<QString(const SettingsModel&)> settingsDirectory;
  };

  explicit StorageTransitionCoordinator(Sources sources) : sources_(std::move(sources)) {}

  // Writes nothing.
  StorageTransitionAnalysis analyzeSwitchToICloud(const SettingsModel& settings) const;
  // The configuration of `settings`' folder into the iCloud Drive settings folder.
  StorageTransitionConfigMergeResult mergeLocalConfigIntoICloud(const SettingsModel& settings) const;
  // The way back: the iCloud Drive settings folder's configuration into the folder of `local`
  // (the record storage moves to), so nothing made while on the drive stays behind.
  StorageTransitionConfigMergeResult mergeICloudConfigIntoLocal(const SettingsModel& current,
                                                                const SettingsModel& local) const;

  // `settings` with iCloud Drive storage and iCloud backups, every other field kept.
  static SettingsModel iCloudSettingsOf(const SettingsModel& settings);

 private:
  // Both folders; throws when they are one and the same (the drive's folder is not there).
  std::pair<QString, QString> folders(const SettingsModel& from, const SettingsModel& to) const;

  Sources sources_;
  StorageTransitionConfigMergeService merge_;
};

}  // namespace vadavuv::settings
