/*
 * Keeps a small record in the preferences of a storage switch whose configuration still has to be
 * merged, so the work survives a restart. The record is written before the new location is saved
 * and removed if that save fails. finishPendingStorageMerge later reads it, merges what changed in
 * the old folder into the new one and drops it.
 */
#include "app_settings/storage_transition/storage_switch_services.h"

#include <QFileInfo>

#include "platform/preferences_store.h"
#include "app_settings/repository/abstract_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "app_settings/storage_transition/storage_transition_coordinator.h"
#include "app_settings/storage_transition/storage_transition_config_merge_service.h"
#include "utils/json.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {
namespace {
const QString kPendingMerge = QStringLiteral("storage_transition_pending_merge");
}

void recordPendingStorageMerge(const QString& fromDirectory, const QString& toDirectory) {
  Json j = {{"from", fromDirectory.toStdString()}, {"to", toDirectory.toStdString()}};
  platform::preferencesStore()->setString(kPendingMerge, QString::fromStdString(j.dump()));
}

void clearPendingStorageMerge() { platform::preferencesStore()->remove(kPendingMerge); }

// Stores the switch that a staged restore carries. If iCloud Drive is already the location it
// returns early, so a repeated call changes nothing.
void applyStagedStorageSwitch(AbstractSettingsRepository& repository) {
  const SettingsModel stored = repository.loadSettings();
  if (stored.storageLocation == StorageLocation::iCloudDrive) return;
  SettingsChanges c;
  c.lastICloudRestore = DateTime::now();
  const SettingsModel cloud = StorageTransitionCoordinator::iCloudSettingsOf(stored).copyWith(c);
  // Both folders are taken from explicit records, since the repository still holds the old
  // location at this moment.
  recordPendingStorageMerge(getVadavuvSettingsDirectory(stored), getVadavuvSettingsDirectory(cloud));
  const auto saved = repository.saveSettings(cloud.normalizedCloudLocationSettings());
  if (saved.isFailure()) {
    clearPendingStorageMerge();
    throw std::runtime_error(saved.error().toStdString());
  }
  getLogger().info(QStringLiteral("The storage switch to iCloud Drive that came with the restore is stored"));
}

// True means done, nothing to do or still waiting; false means the merge failed. A waiting or
// failed merge keeps its record for a later call.
bool finishPendingStorageMerge() {
  auto preferences = platform::preferencesStore();
  const auto text = preferences->getString(kPendingMerge);
  if (!text || text->isEmpty()) return true;
  QString from;
  QString to;
  try {
    const Json j = Json::parse(text->toStdString());
    from = QString::fromStdString(j.at("from").get<std::string>());
    to = QString::fromStdString(j.at("to").get<std::string>());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("An unreadable storage switch record was dropped"), QString::fromUtf8(e.what()));
    // Text that cannot be parsed would fail again at each call, so it is removed rather than
    // retried.
    preferences->remove(kPendingMerge);
    return true;
  }
  try {
    // The drive's folder may be away for now (offline, not mounted): the merge waits for it.
    if (QFileInfo(from).isDir() && !QFileInfo(to).isDir()) {
      getLogger().info(QStringLiteral("The storage switch's configuration merge waits for ") + to);
      return true;
    }
    // If the source folder is gone, or both paths are equal, there is nothing to merge and the
    // record is simply removed.
    if (QFileInfo(from).isDir() && from != to) {
      // The target goes first and the source second. The roles follow the record, not the method's
      // name: after a switch back to local storage the source is the drive's folder.
      const auto result = StorageTransitionConfigMergeService().mergeLocalIntoICloud(to, from);
      getLogger().info(QStringLiteral("Configuration changed before the storage switch took effect was merged: "
                                      "conflicts=") +
                       QString::number(result.totalConflictCount()));
    }
    // Reached only when the merge did not throw, so an interrupted merge is tried again.
    preferences->remove(kPendingMerge);
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("The storage switch's configuration merge could not be finished"),
                      QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace vadavuv::settings
