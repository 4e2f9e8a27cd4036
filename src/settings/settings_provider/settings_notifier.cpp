/*
 * Keeps the application settings in memory, saves changes through a repository and reports to the
 * UI by signals. The methods share settings_, which is stored only in normalized form; the folder
 * paths are worked out again whenever it is replaced. A save goes to the repository first, then
 * into memory, then out as changed and a toast request. loadSettingsNotifier builds the object
 * from the registry and falls back to default settings when loading fails.
 */
#include "settings/settings_provider/settings_notifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "app_update/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "dependency_injection/service_registry.h"
#include "platform/cloud_drive_locator.h"
#include "platform/directories.h"
#include "settings/repository/macos_bookmark_service.h"
#include "settings/repository/storage_directories.h"
#include "settings/settings_provider/icloud_database_backup.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::settings {
namespace {

std::optional<QString> localVadavuvFolder() {
  const QString documents = platform::documentsDirectory();
  if (documents.isEmpty()) return std::nullopt;
  return QDir::cleanPath(documents + QStringLiteral("/vadavuv"));
}

// A custom location without a path does not count as custom; callers dereference
// customDirectoryPath only after this returns true.
bool usesCustomFolder(const SettingsModel& s) {
  return s.storageLocation == StorageLocation::custom && s.customDirectoryPath && !s.customDirectoryPath->isEmpty();
}

bool ensureFolder(const QString& path) { return QFileInfo(path).isDir() || QDir().mkpath(path); }


}  // namespace

// Normalizes at once, because updateSettings compares normalized records with settings_. The two
// computations catch their own exceptions, so a folder that cannot be created does not stop
// construction.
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

// The bookmark service is a shared instance, so folder access opened by runCustomFolderCheck has
// to be given back here.
SettingsNotifier::~SettingsNotifier() { MacOSBookmarkService::instance().stopAccessingCurrentResource(); }

void SettingsNotifier::toast(const QString& title, const QString& message, SnackbarKind kind) {
  Q_EMIT snackbarRequested(title, message, kind);
}

// With iCloudDrive selected this still gives the local folder, unlike notifierSettingsDirectoryOf.
// A custom folder is created when absent; the local path is returned without creating it.
std::optional<QString> SettingsNotifier::notifierAppDirectoryOf(const SettingsModel& s) {
  if (usesCustomFolder(s)) {
    if (!ensureFolder(*s.customDirectoryPath)) {
      throw std::runtime_error("could not create " + s.customDirectoryPath->toStdString());
    }
    return *s.customDirectoryPath;
  }
  auto local = localVadavuvFolder();
  if (!local) throw std::runtime_error("the documents folder is not available");
  return local;
}

// Tries custom, then iCloud Drive, then local. A custom folder that cannot be created throws to
// the caller.
std::optional<QString> SettingsNotifier::notifierSettingsDirectoryOf(const SettingsModel& s,
                                                                    const platform::CloudDriveLocator* cloudDrive) {
  if (usesCustomFolder(s)) {
    if (!ensureFolder(*s.customDirectoryPath)) {
      throw std::runtime_error("could not create " + s.customDirectoryPath->toStdString());
    }
    return *s.customDirectoryPath;
  }
  if (s.storageLocation == StorageLocation::iCloudDrive) {
    try {
      if (const auto cloud = cloudDriveDocumentsPath(cloudDrive)) {
        // Caught just below, so this failure is logged and the local folder is used instead.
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

void SettingsNotifier::computeAppDirectory() {
  try {
    appDirectory_ = notifierAppDirectoryOf(settings_);
    if (settings_.storageLocation == StorageLocation::custom) runCustomFolderCheck();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to compute app directory"), errorText(e));
    // Also reached when the custom folder check throws, in which case the custom path set above is
    // replaced. The result is empty if the documents folder is unavailable.
    appDirectory_ = localVadavuvFolder();
  }
}

void SettingsNotifier::computeSettingsDirectory() {
  try {
    // The returned path is dropped; the call is made for its side effect, creating the custom or
    // iCloud folder when it is absent.
    notifierSettingsDirectoryOf(settings_, services_.cloudDrive.get());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to compute settings directory"), errorText(e));
  }
}

// With a stored bookmark, the folder is validated while the bookmark's access is active, and that
// access stays open if validation passes. Otherwise the folder is validated without it.
void SettingsNotifier::runCustomFolderCheck() {
  if (!settings_.customDirectoryPath || settings_.customDirectoryPath->isEmpty()) return;
  const QString path = *settings_.customDirectoryPath;
  auto& bookmarks = MacOSBookmarkService::instance();
  if (settings_.customDirectoryBookmark) {
    if (bookmarks.activateBookmark(*settings_.customDirectoryBookmark, path)) {
      if (repository_->validateDirectory(path)) return;
      // Gives back the access just opened, so none stays held for a folder that failed validation.
      bookmarks.stopAccessingCurrentResource();
    }
  }
  repository_->validateDirectory(path);
}

// Replaces the settings in memory without writing them to the repository. Records that are equal
// after normalization cause no recomputation and no signal.
void SettingsNotifier::updateSettings(const SettingsModel& record) {
  const SettingsModel normal = record.normalizedCloudLocationSettings();
  if (normal == settings_) return;
  settings_ = normal;
  computeAppDirectory();
  computeSettingsDirectory();
  Q_EMIT changed();
}

// Reports a failure by toast instead of throwing, so callers get no result to test.
void SettingsNotifier::saveSettings(const SettingsModel& record) {
  try {
    const SettingsModel normal = record.normalizedCloudLocationSettings();
    // Has to be read before settings_ is replaced, or the comparison below would never see a
    // change.
    const BackupLocation previous = settings_.backupLocation;
    const auto saved = repository_->saveSettings(normal);
    // Thrown before settings_ is touched, so a rejected save leaves the values in memory as they
    // were.
    if (saved.isFailure()) throw std::runtime_error(saved.error().toStdString());
    settings_ = normal;
    computeAppDirectory();
    computeSettingsDirectory();
    loadDatabasePath();
    Q_EMIT changed();
    // Offers a restore only on a switch to a cloud location: none to iCloud offers one, iCloud to
    // iCloud or iCloud to none does not.
    if (normal.backupLocation != previous &&
        (normal.backupLocation == BackupLocation::iCloud || normal.backupLocation == BackupLocation::vadavuvProCloud)) {
      const BackupLocation location = normal.backupLocation;
      // Runs from the event loop, so the offer follows the success toast below. With this as
      // context, it is dropped if the notifier is destroyed first.
      QTimer::singleShot(0, this, [this, location] { Q_EMIT restoreBackupOffered(location); });
    }
    toast(QStringLiteral("Success"), QStringLiteral("Settings saved successfully"), SnackbarKind::success);
  } catch (const std::exception& e) {
    toast(QStringLiteral("Error"), QStringLiteral("Failed to save settings: ") + errorText(e), SnackbarKind::error);
  }
}

// Emits changed itself, so a successful save signals changed twice, first from here with the
// settings already replaced.
void SettingsNotifier::loadDatabasePath() {
  databaseLocation_ = getVadavuvAppDirectory();
  Q_EMIT changed();
}

void SettingsNotifier::loadAutoUpdatePreference() {
  autoCheckUpdatesEnabled_ = app_update::AppUpdatePreferences::isAutoCheckEnabled();
  Q_EMIT changed();
}

void SettingsNotifier::toggleAutoCheckUpdates(bool enabled) {
  try {
    autoCheckUpdatesEnabled_ = enabled;
    Q_EMIT changed();
    std::optional<bool> stored;
    try {
      if (services_.updates) {
        stored = services_.updates->setAutoCheckEnabled(enabled);
      }
    } catch (const std::exception&) {
      stored.reset();
    }
    // Empty means the service is absent or threw, and only then are the preferences written
    // directly. A false from the service is not retried and leads to the error toast.
    if (!stored) stored = app_update::AppUpdatePreferences::setAutoCheckEnabled(enabled);
    if (!*stored) throw std::runtime_error("the preferences store did not accept the setting");
    if (enabled) {
      toast(QStringLiteral("Auto-update Enabled"), QStringLiteral("The app will automatically check for updates"),
            SnackbarKind::success);
    } else {
      toast(QStringLiteral("Auto-update Disabled"), QStringLiteral("Automatic update checking is disabled"),
            SnackbarKind::success);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error toggling auto-update: ") + errorText(e), errorText(e));
    toast(QStringLiteral("Error"), QStringLiteral("Failed to update auto-update setting: ") + errorText(e),
          SnackbarKind::error);
  }
}

void SettingsNotifier::setAiFeaturesEnabled(bool enabled) {
  SettingsChanges c;
  c.aiFeaturesEnabled = enabled;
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
  // Set before any work starts, as the guard above relies on it. Each path must clear it again, or
  // later presses would be ignored.
  isBackingUp_ = true;
  backupStatus_ = QStringLiteral("Starting backup...");
  Q_EMIT changed();
  try {
    switch (settings_.backupLocation) {
      // Returns with isBackingUp_ still set, because the run may still be going; finish in
      // runICloudBackup clears it. An exception while starting reaches the catch below, after
      // which this method clears it.
      case BackupLocation::iCloud: runICloudBackup(); return;
      case BackupLocation::vadavuvProCloud:
        toast(QStringLiteral("Not available"),
              QStringLiteral("Vadavuv Pro cloud backup is only enabled in debug builds for now."), SnackbarKind::info);
        break;
      case BackupLocation::none:
        toast(QStringLiteral("No Backup Location"), QStringLiteral("Please select a backup location first"),
              SnackbarKind::error);
        break;
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error performing manual backup: ") + errorText(e), errorText(e));
    toast(QStringLiteral("Backup Error"), QStringLiteral("Failed to create backup: ") + errorText(e), SnackbarKind::error);
  }
  isBackingUp_ = false;
  Q_EMIT changed();
}

void SettingsNotifier::runICloudBackup() {
  backupStatus_ = QStringLiteral("Creating iCloud backup...");
  Q_EMIT changed();
  toast(QStringLiteral("Backing up..."), QStringLiteral("Creating iCloud backup"), SnackbarKind::info);
  // The callbacks hold a copy of this, since the completion callback may run after this method has
  // returned.
  const auto finish = [this] {
    isBackingUp_ = false;
    Q_EMIT changed();
  };
  const auto fail = [this, finish](const QString& error) {
    getLogger().error(QStringLiteral("Error performing manual iCloud backup: ") + error, error);
    backupStatus_ = QStringLiteral("Backup error: ") + error;
    toast(QStringLiteral("Backup Error"), QStringLiteral("Failed to create iCloud backup: ") + error,
          SnackbarKind::error);
    finish();
  };
  if (!services_.backup) {
    fail(QStringLiteral("the iCloud backup service is not available"));
    return;
  }
  services_.backup->backupInBackground(this, [this, finish](bool ok, const QString& error) {
    if (ok) {
      SettingsChanges c;
      c.lastICloudBackup = DateTime::now();
      // Stores the time through the normal save, which shows its own toast before the one for the
      // backup.
      saveSettings(settings_.copyWith(c));
      backupStatus_ = QStringLiteral("Backup complete");
      toast(QStringLiteral("Backup Complete"), QStringLiteral("Database backed up to iCloud successfully"),
            SnackbarKind::success);
    } else {
      backupStatus_ = QStringLiteral("Backup failed");
      toast(QStringLiteral("Backup Failed"),
            error.isEmpty() ? QStringLiteral("Failed to backup database to iCloud")
                            : QStringLiteral("Failed to backup database to iCloud: ") + error,
            SnackbarKind::error);
    }
    finish();
  });
}

void SettingsNotifier::markStorageLocationChanged() {
  if (storageLocationChanged_) return;
  storageLocationChanged_ = true;
  Q_EMIT changed();
}

void SettingsNotifier::updateDateFormat(const QString& pattern) {
  try {
    if (!theme_) throw std::runtime_error("the themes are not available");
    // A fresh home has no theme yet; the pattern would otherwise be dropped.
    theme_->ensureActiveTheme();
    theme_->updateDateFormat(pattern);
    toast(QStringLiteral("Success"), QStringLiteral("Date format updated successfully"), SnackbarKind::success);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error updating date format in theme"), errorText(e));
    toast(QStringLiteral("Error"), QStringLiteral("Failed to update date format: ") + errorText(e), SnackbarKind::error);
  }
}

void SettingsNotifier::deleteAccount() {
  if (!account_) return;
  // The answer may come after the notifier is gone; the guarded pointer is then null and the
  // callback does nothing.
  QPointer<SettingsNotifier> self(this);
  account_->deleteSelf([self](std::optional<QString> error) {
    if (!self) return;
    if (error) {
      getLogger().error(QStringLiteral("Failed to delete account"), *error);
      self->toast(QStringLiteral("Error"), QStringLiteral("Failed to delete account. Please try again later."),
                  SnackbarKind::error);
      return;
    }
    self->toast(QStringLiteral("Account deleted"), QStringLiteral("Your account has been deleted"),
                SnackbarKind::success);
  });
}

// The widget is also the receiver of the connection, so Qt disconnects when it is destroyed and
// the captured pointer is not used afterwards.
void showSettingsSnackbars(SettingsNotifier& notifier, QWidget* context) {
  QObject::connect(&notifier, &SettingsNotifier::snackbarRequested, context,
                   [context](const QString& title, const QString& message, SnackbarKind kind) {
                     const auto type = kind == SnackbarKind::error     ? ui::SnackbarType::error
                                       : kind == SnackbarKind::success ? ui::SnackbarType::success
                                                                       : ui::SnackbarType::info;
                     ui::showVadavuvSnackbar(context, title, message, type);
                   });
}

SettingsNotifierServices settingsNotifierServicesFrom(ServiceRegistry& registry) {
  SettingsNotifierServices services;
  services.cloudDrive = registry.tryFind<platform::CloudDriveLocator>();
  services.updates = registry.tryFind<app_update::AppUpdateService>();
  services.backup = registry.tryFind<ICloudDatabaseBackup>();
  return services;
}

std::shared_ptr<SettingsNotifier> loadSettingsNotifier(ServiceRegistry& registry) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  // Logs from its destructor, so the time is reported on each way out, including the rethrow
  // below.
  struct LogTime {
    QElapsedTimer& timer;
    ~LogTime() {
      getLogger().info(QStringLiteral("Time taken to load settings: ") + QString::number(timer.elapsed()) +
                       QStringLiteral("ms"));
    }
  } logTime{stopwatch};
  auto build = [&registry](const SettingsModel& settings, std::shared_ptr<AbstractSettingsRepository> repository) {
    auto notifier =
        std::make_shared<SettingsNotifier>(settings, std::move(repository), settingsNotifierServicesFrom(registry));
    notifier->computeAppDirectory();
    notifier->computeSettingsDirectory();
    notifier->loadDatabasePath();
    notifier->loadAutoUpdatePreference();
    return registry.put<SettingsNotifier>(notifier);
  };
  // Declared outside the try so the handler can tell failures apart: null means the repository was
  // not obtained, and the error goes on to the caller; otherwise default settings are used with
  // the same repository.
  std::shared_ptr<AbstractSettingsRepository> repository;
  try {
    repository = registry.find<AbstractSettingsRepository>();
    return build(repository->loadSettings(), repository);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load settings"), errorText(e));
    if (!repository) throw;
    return build(SettingsModel(), repository);
  }
}

}  // namespace vadavuv::settings
