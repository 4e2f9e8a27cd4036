/*
 * Holds the running application's settings and carries out changes to them, including moving
 * storage between the local folder and iCloud Drive. A change is normalised, written to the
 * repository, and only then copied into settings_, after which the folders are recomputed and
 * changed() tells the screens. Storage switches add steps around that path: configuration is
 * merged first, a pending-merge record is written, the new location is saved, and the record is
 * cleared if that save fails. Background backups finish in callbacks, so isBackingUp_ and
 * switchingStorage_ stay set across event-loop turns and block a second start.
 * loadSettingsNotifier builds the object at start-up and fixes the storage roots last.
 */
#include "app_settings/settings_provider/settings_notifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

#include "app_settings/repository/app_update_preferences.h"
#include "app_settings/repository/macos_bookmark_service.h"
#include "app_settings/repository/storage_directories.h"
#include "app_settings/settings_provider/icloud_database_backup.h"
#include "app_settings/storage_transition/storage_switch_prompts.h"
#include "app_settings/storage_transition/storage_switch_services.h"
#include "app_settings/storage_transition/storage_transition_coordinator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "utils/storage_folder.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {
namespace {

using l10n::CommonText;
using l10n::SettingsText;
using l10n::uiText;

// Null when the documents folder is unknown, so a caller must choose between throwing and keeping
// null. cleanPath folds doubled separators: documents "/home/u/Documents/" gives
// "/home/u/Documents/vadavuv".
std::optional<QString> localVadavuvFolder() {
  const QString documents = platform::documentsDirectory();
  if (documents.isEmpty()) return std::nullopt;
  return QDir::cleanPath(documents + QStringLiteral("/vadavuv"));
}

// The location alone is not enough: a record that says custom but has a null or empty path counts
// as not custom, and the directory functions below then give it the local folder.
bool usesCustomFolder(const SettingsModel& s) {
  return s.storageLocation == StorageLocation::custom && s.customDirectoryPath && !s.customDirectoryPath->isEmpty();
}

// A storage folder of this run that went away is not made again in its place.
bool ensureFolder(const QString& path) {
  // An existing folder passes at once. Otherwise mkpath, which also makes missing parents, runs
  // only if no missing storage root lies within the path.
  return QFileInfo(path).isDir() || (!missingStorageRootWithin(path) && QDir().mkpath(path));
}

// The switch's notices speak the language it was asked in.
QString in(l10n::TextKey key, bool finnish) {
  return l10n::lookupAppLocalizations(finnish ? QStringLiteral("fi") : QStringLiteral("en")).text(key);
}



}  // namespace

// settings_ is normalised here as in the later update paths, so the equality test in
// updateSettings compares like with like. The folders are computed in the body because a custom
// folder is checked through repository_, which must already be in place.
SettingsNotifier::SettingsNotifier(const SettingsModel& settings,
                                   std::shared_ptr<AbstractSettingsRepository> repository,
                                   SettingsNotifierServices services, QObject* parent)
    : QObject(parent),
      settings_(settings.normalizedCloudLocationSettings()),
      repository_(std::move(repository)),
      services_(std::move(services)) {
  computeAppDirectory();
  computeSettingsDirectory();
}

// Ends the folder access that runCustomFolderCheck may have started. The bookmark service is one
// shared instance, so access does not end by itself with the notifier.
SettingsNotifier::~SettingsNotifier() { MacOSBookmarkService::instance().stopAccessingCurrentResource(); }

void SettingsNotifier::toast(const QString& title, const QString& message, SnackbarKind kind) {
  Q_EMIT snackbarRequested(title, message, kind);
}

// Gives a path or throws; despite the optional type it does not return null. iCloud storage is not
// treated apart here: such a record gets the local folder, unlike in notifierSettingsDirectoryOf.
std::optional<QString> SettingsNotifier::notifierAppDirectoryOf(const SettingsModel& s) {
  if (usesCustomFolder(s)) {
    // The chosen folder is the user's: never made here.
    if (!QFileInfo(*s.customDirectoryPath).isDir()) {
      throw std::runtime_error("the chosen folder " + s.customDirectoryPath->toStdString() + " is missing");
    }
    return *s.customDirectoryPath;
  }
  auto local = localVadavuvFolder();
  if (!local) throw std::runtime_error("the documents folder is not available");
  return local;
}

// Tries the chosen folder, then the cloud folder, then the local one. A missing chosen folder
// throws, since silently using another place would split the user's files. The cloud is more
// lenient: no cloud path, or a folder that cannot be made, leads on to the local folder.
std::optional<QString> SettingsNotifier::notifierSettingsDirectoryOf(const SettingsModel& s,
                                                                    const platform::CloudDriveLocator* cloudDrive) {
  if (usesCustomFolder(s)) {
    // The chosen folder is the user's: never made here.
    if (!QFileInfo(*s.customDirectoryPath).isDir()) {
      throw std::runtime_error("the chosen folder " + s.customDirectoryPath->toStdString() + " is missing");
    }
    return *s.customDirectoryPath;
  }
  if (s.storageLocation == StorageLocation::iCloudDrive) {
    // This inner catch keeps a cloud failure from reaching the caller, so the function can still
    // answer with the local folder. A null cloud path is not an error and is passed over without a
    // log entry.
    try {
      if (const auto cloud = cloudDriveDocumentsPath(cloudDrive)) {
        if (!ensureFolder(*cloud)) throw std::runtime_error("could not create " + cloud->toStdString());
        return *cloud;
      }
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to get iCloud path, falling back to local"), errorText(e));
    }
  }
  auto local = localVadavuvFolder();
  if (!local) throw std::runtime_error("the documents folder is not available");
  return local;
}

// Failures end here, so callers may run this in the middle of a save. After one, appDirectory_ is
// the local folder, or null when the documents folder is unknown too.
void SettingsNotifier::computeAppDirectory() {
  try {
    appDirectory_ = notifierAppDirectoryOf(settings_);
    if (settings_.storageLocation == StorageLocation::custom) runCustomFolderCheck();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to compute app directory"), errorText(e));
    appDirectory_ = localVadavuvFolder();
  }
}

// The path itself is not kept. The call matters for its effects: it makes the cloud folder when
// needed and logs why a folder cannot be used.
void SettingsNotifier::computeSettingsDirectory() {
  try {
    notifierSettingsDirectoryOf(settings_, services_.cloudDrive.get());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to compute settings directory"), errorText(e));
  }
}

// With a bookmark, access is opened first and the folder validated under it. If that validation
// fails, access is closed again, so no unusable grant stays open, and the folder is tried once
// more as a plain path.
void SettingsNotifier::runCustomFolderCheck() {
  if (!settings_.customDirectoryPath || settings_.customDirectoryPath->isEmpty()) return;
  const QString path = *settings_.customDirectoryPath;
  auto& bookmarks = MacOSBookmarkService::instance();
  if (settings_.customDirectoryBookmark) {
    if (bookmarks.activateBookmark(*settings_.customDirectoryBookmark, path)) {
      if (repository_->validateDirectory(path)) return;
      bookmarks.stopAccessingCurrentResource();
    }
  }
  repository_->validateDirectory(path);
}

void SettingsNotifier::updateSettings(const SettingsModel& record) {
  const SettingsModel normal = record.normalizedCloudLocationSettings();
  // Compared after normalising, so a record that differs only in what normalising evens out causes
  // no recomputation and no signal.
  if (normal == settings_) return;
  settings_ = normal;
  computeAppDirectory();
  computeSettingsDirectory();
  Q_EMIT changed();
}

// Errors do not leave this function: they become an error toast. Callers that must know whether
// the save worked, such as the storage switch, use persistStorageSwitch, which throws.
void SettingsNotifier::saveSettings(const SettingsModel& record) {
  try {
    const SettingsModel normal = record.normalizedCloudLocationSettings();
    // Must be read before settings_ is replaced below; afterwards old and new would be equal and
    // the restore offer would not be made.
    const BackupLocation previous = settings_.backupLocation;
    const auto saved = repository_->saveSettings(normal);
    // Thrown before settings_ is touched, so after a refused save memory still matches what was
    // stored before.
    if (saved.isFailure()) throw std::runtime_error(saved.error().toStdString());
    settings_ = normal;
    computeAppDirectory();
    computeSettingsDirectory();
    // Emits changed() itself, so listeners hear the signal twice for one save and must tolerate
    // the repeat.
    loadDatabasePath();
    Q_EMIT changed();
    // Only a move to a cloud backup offers a restore. Going from none to iCloud does; saving
    // another setting while iCloud is already chosen does not, and neither does going back to
    // none.
    if (normal.backupLocation != previous &&
        (normal.backupLocation == BackupLocation::iCloud || normal.backupLocation == BackupLocation::vadavuvProCloud)) {
      const BackupLocation location = normal.backupLocation;
      // A zero timer postpones the offer until control is back in the event loop, after the
      // success toast, so a dialog opened by it does not run inside this save. With this as
      // context, the call is dropped if the notifier is destroyed first.
      QTimer::singleShot(0, this, [this, location] { Q_EMIT restoreBackupOffered(location); });
    }
    toast(uiText(CommonText::successTitle), uiText(SettingsText::settingsSavedMessage), SnackbarKind::success);
  } catch (const std::exception& e) {
    toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsSaveFailedPrefix) + errorText(e), SnackbarKind::error);
  }
}

void SettingsNotifier::loadDatabasePath() {
  // Comes from the storage directory helper, not from appDirectory_, so do not assume the two
  // paths are equal.
  databaseLocation_ = getVadavuvAppDirectory();
  Q_EMIT changed();
}

void SettingsNotifier::loadAutoUpdatePreference() {
  autoCheckUpdatesEnabled_ = AppUpdatePreferences::isAutoCheckEnabled();
  Q_EMIT changed();
}

void SettingsNotifier::toggleAutoCheckUpdates(bool enabled) {
  try {
    // Set and signalled before the store is asked, so the switch on screen follows the press
    // without waiting.
    autoCheckUpdatesEnabled_ = enabled;
    Q_EMIT changed();
    // Three outcomes are kept apart. Null means no service is attached or it threw, and the plain
    // preference is written instead. False means the service refused, which is an error without a
    // second attempt. True means it is stored.
    std::optional<bool> stored;
    try {
      if (services_.storeAutoCheck) stored = services_.storeAutoCheck(enabled);
    } catch (const std::exception&) {
      stored.reset();
    }
    if (!stored) stored = AppUpdatePreferences::setAutoCheckEnabled(enabled);
    if (!*stored) throw std::runtime_error("the preferences store did not accept the setting");
    if (enabled) {
      toast(uiText(SettingsText::settingsAutoUpdateOnTitle), uiText(SettingsText::settingsAutoUpdateOnMessage),
            SnackbarKind::success);
    } else {
      toast(uiText(SettingsText::settingsAutoUpdateOffTitle), uiText(SettingsText::settingsAutoUpdateOffMessage),
            SnackbarKind::success);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error toggling auto-update: ") + errorText(e), errorText(e));
    toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsAutoUpdateFailedPrefix) + errorText(e),
          SnackbarKind::error);
  }
}

void SettingsNotifier::setAiFeaturesEnabled(bool enabled) {
  SettingsChanges c;
  c.aiFeaturesEnabled = enabled;
  // Goes through the full save, so even this single field rewrites the whole record, recomputes
  // the folders and shows the save toast.
  saveSettings(settings_.copyWith(c));
}

void SettingsNotifier::updateBackupFrequency(ICloudBackupFrequency frequency) {
  SettingsChanges c;
  c.backupFrequency = frequency;
  saveSettings(settings_.copyWith(c));
}

void SettingsNotifier::performManualBackup() {
  // One run at a time: a press during a run waits for that run's outcome.
  if (isBackingUp_) return;
  isBackingUp_ = true;
  backupStatus_ = uiText(SettingsText::settingsBackupStarting);
  Q_EMIT changed();
  try {
    // The iCloud case returns instead of breaking, because its backup goes on in the background
    // and its own callback clears isBackingUp_. The other cases are finished at once and fall
    // through to the reset at the end, as does an exception thrown before the backup was handed
    // over.
    switch (settings_.backupLocation) {
      case BackupLocation::iCloud: runICloudBackup(); return;
      case BackupLocation::vadavuvProCloud:
        toast(uiText(SettingsText::settingsNotAvailableTitle), uiText(SettingsText::settingsProBackupDebugOnly), SnackbarKind::info);
        break;
      case BackupLocation::none:
        toast(uiText(SettingsText::settingsNoBackupLocationTitle), uiText(SettingsText::settingsNoBackupLocationMessage), SnackbarKind::error);
        break;
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error performing manual backup: ") + errorText(e), errorText(e));
    toast(uiText(SettingsText::settingsBackupErrorTitle), uiText(SettingsText::settingsBackupCreateFailedPrefix) + errorText(e), SnackbarKind::error);
  }
  isBackingUp_ = false;
  Q_EMIT changed();
}

// Called only from performManualBackup, which has already set isBackingUp_. Each way out must
// reach finish(), or later presses would be ignored for the rest of the run.
void SettingsNotifier::runICloudBackup() {
  backupStatus_ = uiText(SettingsText::settingsCloudBackupCreatingStatus);
  Q_EMIT changed();
  toast(uiText(SettingsText::settingsBackingUpTitle), uiText(SettingsText::settingsCloudBackupCreating), SnackbarKind::info);
  // Captured by value in the callbacks below, since this local is gone by the time a background
  // backup reports back.
  const auto finish = [this] {
    isBackingUp_ = false;
    Q_EMIT changed();
  };
  const auto fail = [this, finish](const QString& error) {
    getLogger().error(QStringLiteral("Error performing manual iCloud backup: ") + error, error);
    backupStatus_ = uiText(SettingsText::settingsBackupErrorStatusPrefix) + error;
    toast(uiText(SettingsText::settingsBackupErrorTitle), uiText(SettingsText::settingsCloudBackupCreateFailedPrefix) + error,
          SnackbarKind::error);
    finish();
  };
  if (!services_.backup) {
    fail(QStringLiteral("the iCloud backup service is not available"));
    return;
  }
  // The result arrives through the callback, possibly long after this function returned, so it
  // reads settings_ anew instead of using a copy taken at the start. Changes made during the
  // backup are therefore kept.
  services_.backup->backupInBackground(this, [this, finish](bool ok, const QString& error) {
    if (ok) {
      SettingsChanges c;
      c.lastICloudBackup = DateTime::now();
      // saveSettings reports its own failure by toast and does not throw one, so the lines after
      // it and finish() still run. The backup location is unchanged here, so no restore is
      // offered.
      saveSettings(settings_.copyWith(c));
      backupStatus_ = uiText(SettingsText::settingsBackupCompleteStatus);
      toast(uiText(SettingsText::settingsBackupCompleteTitle), uiText(SettingsText::settingsBackupCompleteMessage),
            SnackbarKind::success);
    } else {
      backupStatus_ = uiText(SettingsText::settingsBackupFailedStatus);
      toast(uiText(SettingsText::settingsBackupFailedTitle),
            error.isEmpty() ? uiText(SettingsText::settingsCloudBackupFailed) : uiText(SettingsText::settingsCloudBackupFailed) + QStringLiteral(": ") + error,
            SnackbarKind::error);
    }
    finish();
  });
}

QString SettingsNotifier::settingsDirectoryFor(const SettingsModel& s) const {
  return getVadavuvSettingsDirectory(s, services_.cloudDrive.get());
}

namespace {

// Builds a coordinator for one use. The lambdas share ownership of the backups but hold the
// notifier as a plain pointer, so the coordinator must not outlive it. Without backups the two
// metadata sources stay unset, while merging can still find its folders through settingsDirectory.
StorageTransitionCoordinator coordinatorFor(const SettingsNotifier* notifier,
                                            const std::shared_ptr<StorageSwitchBackups>& backups) {
  StorageTransitionCoordinator::Sources sources;
  if (backups) {
    sources.localDatabaseMetadata = [backups] { return backups->localDatabaseMetadata(); };
    sources.latestBackupMetadata = [backups] { return backups->latestBackupMetadata(); };
  }
  sources.settingsDirectory = [notifier](const SettingsModel& s) { return notifier->settingsDirectoryFor(s); };
  return StorageTransitionCoordinator(std::move(sources));
}

}  // namespace

// The switch's counterpart to saveSettings: it shows no toast and offers no restore, and a failed
// save leaves settings_ and storageLocationChanged_ as they were, so the caller can undo its
// pending-merge record.
void SettingsNotifier::persistStorageSwitch(const SettingsModel& record) {
  const SettingsModel normal = record.normalizedCloudLocationSettings();
  const auto saved = repository_->saveSettings(normal);
  if (saved.isFailure()) throw std::runtime_error(saved.error().toStdString());
  settings_ = normal;
  computeAppDirectory();
  computeSettingsDirectory();
  // Assigned directly instead of through loadDatabasePath, so that listeners get a single
  // changed() once the path and the flag are both set.
  databaseLocation_ = getVadavuvAppDirectory();
  storageLocationChanged_ = true;
  Q_EMIT changed();
}

// Merges the drive's configuration into the local folder, then records the pending merge, then
// saves. An exception from the merge skips the other two steps, so the old location stays in
// force.
void SettingsNotifier::useDefaultDirectory() {
  if (switchingStorage_) return;
  try {
    const QString documents = platform::documentsDirectory();
    if (documents.isEmpty()) throw std::runtime_error("the documents folder is not available");
    SettingsChanges c;
    c.storageLocation = StorageLocation::defaultLocation;
    c.backupLocation = BackupLocation::none;
    // Stored along with the default location, but usesCustomFolder ignores it because the location
    // is not custom.
    c.customDirectoryPath = documents + QStringLiteral("/vadavuv");
    const SettingsModel next = settings_.copyWith(c);
    const QString from = settingsDirectoryFor(settings_);
    const QString to = settingsDirectoryFor(next);
    // Cleaned before comparing, so "/d/vadavuv/" and "/d/vadavuv" count as one folder and nothing
    // is merged into itself. An empty path on either side also means there is nothing to move.
    const bool moves = !from.isEmpty() && !to.isEmpty() && QDir::cleanPath(from) != QDir::cleanPath(to);
    // What was made on the drive comes along before the local folder is in force again.
    if (moves) coordinatorFor(this, services_.storageSwitch).mergeICloudConfigIntoLocal(settings_, next);
    // Recorded first: a kill right after the save still brings later changes along.
    if (moves) recordPendingStorageMerge(from, to);
    try {
      persistStorageSwitch(next);
    } catch (...) {
      // With the save refused the old folder stays in use, so the record must not survive to start
      // a merge later. The rethrow lets the outer handler log and toast the cause.
      if (moves) clearPendingStorageMerge();
      throw;
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error setting default directory: ") + errorText(e), errorText(e));
    toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsLocalStorageFailedPrefix) + errorText(e),
          SnackbarKind::error);
  }
}

void SettingsNotifier::useICloudDrive(StorageSwitchPrompts& prompts) {
  // A second call during an upload is ignored, as is one when iCloud Drive is already the
  // location.
  if (settings_.storageLocation == StorageLocation::iCloudDrive || switchingStorage_) return;
  try {
    if (!services_.storageSwitch || !services_.storageSwitch->isICloudAvailable()) {
      toast(uiText(SettingsText::settingsICloudNotAvailableTitle), uiText(SettingsText::settingsICloudNotAvailableMessage),
            SnackbarKind::error);
      return;
    }
    // The analysis is made before the user is asked, so the prompt can show how local and cloud
    // data compare. Nothing has been changed up to this point, which is why decideLater can simply
    // return.
    const auto analysis = coordinatorFor(this, services_.storageSwitch).analyzeSwitchToICloud(settings_);
    const StorageTransitionAction action = prompts.chooseTransition(analysis);
    getLogger().info(QStringLiteral("Storage transition action selected: ") + toString(action));
    switch (action) {
      case StorageTransitionAction::decideLater:
        getLogger().info(QStringLiteral("Storage transition cancelled by user"));
        return;
      case StorageTransitionAction::restoreFromICloud: restoreTransition(prompts); return;
      case StorageTransitionAction::useLocalAndUpload: uploadTransition(); return;
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error setting iCloud Drive: ") + errorText(e), errorText(e));
    toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsICloudEnableFailedPrefix) + errorText(e), SnackbarKind::error);
  }
}

// Merges the configuration and uploads the database, and saves the new location only after the
// upload succeeded. Exceptions before the upload starts go to the handler in useICloudDrive; the
// callback runs later, outside that handler, and needs its own.
void SettingsNotifier::uploadTransition() {
  const bool fi = storageTextsInFinnish();
  toast(in(SettingsText::storageSwitchPreparingTitle, fi),
        in(SettingsText::storageSwitchPreparingBody, fi),
        SnackbarKind::info);
  const auto merged = coordinatorFor(this, services_.storageSwitch).mergeLocalConfigIntoICloud(settings_);
  getLogger().info(QStringLiteral("Local config merged into iCloud before upload: conflicts=") +
                   QString::number(merged.totalConflictCount()));
  if (!services_.backup) throw std::runtime_error("the iCloud backup service is not available");
  // Both folders are worked out while local storage is still in force. Once the switch is
  // persisted, the current settings would give the cloud folder for both.
  const QString from = settingsDirectoryFor(settings_);
  const QString to = settingsDirectoryFor(StorageTransitionCoordinator::iCloudSettingsOf(settings_));
  // Set only after the steps above that can throw, since an exception there would skip the
  // callback that clears it. While it is set, both switch functions return at once.
  switchingStorage_ = true;
  Q_EMIT changed();
  services_.backup->backupInBackground(this, [this, fi, from, to](bool ok, const QString& error) {
    // Cleared before the outcome is examined, so failure and success alike allow another switch.
    switchingStorage_ = false;
    if (!ok) {
      getLogger().error(QStringLiteral("The database could not be uploaded for the storage switch"), error);
      toast(in(SettingsText::storageSwitchFailedTitle, fi),
            in(SettingsText::storageSwitchFailedBody, fi),
            SnackbarKind::error);
      Q_EMIT changed();
      return;
    }
    try {
      SettingsChanges c;
      c.lastICloudBackup = DateTime::now();
      // Written before the location is saved: if the process ends right after the save, the next
      // start still knows which folders to merge.
      recordPendingStorageMerge(from, to);
      // Built from settings_ as it is now, so settings edited during the upload go into the saved
      // record.
      persistStorageSwitch(StorageTransitionCoordinator::iCloudSettingsOf(settings_).copyWith(c));
      toast(in(SettingsText::storageSwitchEnabledTitle, fi),
            in(SettingsText::storageSwitchEnabledBody, fi),
            SnackbarKind::success);
    } catch (const std::exception& e) {
      // The location was not stored, so its merge record goes too. changed() is emitted below
      // because persistStorageSwitch emits only on success, and the screens must still see that
      // switching has ended.
      clearPendingStorageMerge();
      getLogger().error(QStringLiteral("Error setting iCloud Drive: ") + errorText(e), errorText(e));
      toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsICloudEnableFailedPrefix) + errorText(e),
            SnackbarKind::error);
      Q_EMIT changed();
    }
  });
}

// Runs merge, restore, record and save in that order. It relies on useICloudDrive having checked
// services_.storageSwitch, which is dereferenced here without another test.
void SettingsNotifier::restoreTransition(StorageSwitchPrompts& prompts) {
  // A copy, so the merge, both folders and the saved record all start from the same state,
  // whatever happens to settings_ while the prompt is open.
  const SettingsModel previous = settings_;
  const SettingsModel cloud = StorageTransitionCoordinator::iCloudSettingsOf(previous);
  // The configuration moves before the location changes: a failed merge keeps local storage.
  const auto merged = coordinatorFor(this, services_.storageSwitch).mergeLocalConfigIntoICloud(previous);
  getLogger().info(QStringLiteral("Local config merged into iCloud before restore: conflicts=") +
                   QString::number(merged.totalConflictCount()));
  const QString from = settingsDirectoryFor(previous);
  const QString to = settingsDirectoryFor(cloud);
  // The restore is staged with the switch in it; the location is stored only once the staged
  // restore is in place, so a cut or cancelled restore keeps the old one. A kill between the two
  // is mended at the next start, which brings the restore in and stores the switch it carries.
  const bool restored = prompts.restore(*services_.storageSwitch);
  if (!restored) {
    getLogger().info(QStringLiteral("Storage transition restore cancelled or failed; storage settings unchanged"));
    return;
  }
  SettingsChanges c;
  c.lastICloudRestore = DateTime::now();
  recordPendingStorageMerge(from, to);
  try {
    persistStorageSwitch(cloud.copyWith(c));
  } catch (...) {
    // Takes back the record written just above and passes the exception to useICloudDrive, which
    // reports it.
    clearPendingStorageMerge();
    throw;
  }
}

void SettingsNotifier::updateDateFormat(const QString& pattern) {
  try {
    // The store is empty until attachDateFormatStore is called. The throw turns that case into the
    // same error toast as a store that fails.
    if (!dateFormat_) throw std::runtime_error("the themes are not available");
    dateFormat_(pattern);
    toast(uiText(CommonText::successTitle), uiText(SettingsText::settingsDateFormatUpdated), SnackbarKind::success);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error updating date format in theme"), errorText(e));
    toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsDateFormatFailedPrefix) + errorText(e), SnackbarKind::error);
  }
}

void SettingsNotifier::deleteAccount() {
  if (!account_) return;
  // The answer may come after the notifier is gone. QPointer then reads as null and the callback
  // returns, where a captured this would dangle.
  QPointer<SettingsNotifier> self(this);
  account_->deleteSelf([self](std::optional<QString> error) {
    if (!self) return;
    if (error) {
      // The backend's error text goes to the log only; the user sees a general message.
      getLogger().error(QStringLiteral("Failed to delete account"), *error);
      self->toast(uiText(CommonText::errorTitle), uiText(SettingsText::settingsDeleteAccountFailed),
                  SnackbarKind::error);
      return;
    }
    self->toast(uiText(SettingsText::settingsAccountDeletedTitle), uiText(SettingsText::settingsAccountDeletedMessage),
                SnackbarKind::success);
  });
}

std::shared_ptr<SettingsNotifier> loadSettingsNotifier(std::shared_ptr<AbstractSettingsRepository> repository,
                                                       SettingsNotifierServices services) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  // Logs in its destructor, so the time is written on each way out, including exceptions. It
  // refers to the stopwatch, which is declared earlier and therefore destroyed later.
  struct LogTime {
    QElapsedTimer& timer;
    ~LogTime() {
      getLogger().info(QStringLiteral("Time taken to load settings: ") + QString::number(timer.elapsed()) +
                       QStringLiteral("ms"));
    }
  } logTime{stopwatch};
  // Outside the try below: without a repository even the default settings could not be saved, so
  // this error goes to the caller.
  if (!repository) throw std::runtime_error("no settings store");
  // Passes services and repository on as copies. Moving them would leave the fallback build with
  // empty ones if the first attempt failed.
  auto build = [&services, &repository](const SettingsModel& settings) {
    auto notifier = std::make_shared<SettingsNotifier>(settings, repository, services);
    notifier->computeAppDirectory();
    notifier->computeSettingsDirectory();
    notifier->loadDatabasePath();
    notifier->loadAutoUpdatePreference();
    // The folders this run's stores and files live in; from now on they are not made again.
    setStorageRoots({getVadavuvAppDirectory(), getVadavuvSettingsDirectory()});
    return notifier;
  };
  // The try covers building as well as loading, so an exception from either leads to a second
  // build with default settings. An exception from that second build is not caught.
  try {
    return build(repository->loadSettings());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load settings"), errorText(e));
    return build(SettingsModel());
  }
}

}  // namespace vadavuv::settings

#include "moc_settings_notifier.cpp"
