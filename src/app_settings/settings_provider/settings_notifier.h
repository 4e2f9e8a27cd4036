#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app_settings/repository/abstract_settings_repository.h"

namespace vadavuv::platform {
class CloudDriveLocator;
}

namespace vadavuv::settings {

class ICloudDatabaseBackup;
class StorageSwitchBackups;
class StorageSwitchPrompts;

// What the notifier works with besides its store; any may be null.
struct SettingsNotifierServices {
  // The cloud drive of iCloud storage; null: the folder configured in the preferences.
  std::shared_ptr<platform::CloudDriveLocator> cloudDrive;
  // Stores the automatic-update switch and follows it (the update service); false when it was not
  // stored. Empty: the switch is stored as a preference only.
  std::function<bool(bool enabled)> storeAutoCheck;
  // Runs manual iCloud backups; null: a backup reports that the service is not available.
  std::shared_ptr<ICloudDatabaseBackup> backup;
  // The backups as the storage switch compares and restores them; null: iCloud Drive cannot be
  // chosen.
  std::shared_ptr<StorageSwitchBackups> storageSwitch;
};

// The signed-in account as the settings see it; the sign-in service stands behind it.
class SettingsAccount {
 public:
  virtual ~SettingsAccount() = default;
  virtual bool isSignedIn() const = 0;
  // Deletes the account at the backend (signing out on success); `done` gets the error, if any.
  virtual void deleteSelf(std::function<void(std::optional<QString> error)> done) = 0;
};

// Kinds of the toasts the notifier asks the screen to show.
enum class SnackbarKind { success, error, info };

// The application's current settings with the values derived from them. Operations that
// report to the user emit snackbarRequested; the screen shows it with the UI kit's snack bar.
class SettingsNotifier : public QObject {
  Q_OBJECT

 public:
  SettingsNotifier(const SettingsModel& settings, std::shared_ptr<AbstractSettingsRepository> repository,
                   SettingsNotifierServices services = {}, QObject* parent = nullptr);
  ~SettingsNotifier() override;

  const SettingsModel& settings() const { return settings_; }
  std::optional<QString> appDirectory() const { return appDirectory_; }
  bool isBackingUp() const { return isBackingUp_; }
  QString backupStatus() const { return backupStatus_; }
  QString databaseLocation() const { return databaseLocation_; }
  bool storageLocationChanged() const { return storageLocationChanged_; }
  bool autoCheckUpdatesEnabled() const { return autoCheckUpdatesEnabled_; }
  AbstractSettingsRepository& repository() const { return *repository_; }

  // For this run only; notifies when the record changes.
  void updateSettings(const SettingsModel& settings);
  // Persists, recomputes the folders and reports the outcome.
  void saveSettings(const SettingsModel& settings);

  void loadDatabasePath();
  void loadAutoUpdatePreference();
  void toggleAutoCheckUpdates(bool enabled);
  void setAiFeaturesEnabled(bool enabled);
  void updateBackupFrequency(ICloudBackupFrequency frequency);
  void performManualBackup();
  // The settings' backup block asks for the restore flow of the backup location.
  void requestRestore() { Q_EMIT restoreBackupOffered(settings_.backupLocation); }

  void computeAppDirectory();
  void computeSettingsDirectory();
  // The notifier's folders have no storage prefix: documents + "/vadavuv", or the chosen folder.
  static std::optional<QString> notifierAppDirectoryOf(const SettingsModel& settings);
  static std::optional<QString> notifierSettingsDirectoryOf(const SettingsModel& settings,
                                                            const platform::CloudDriveLocator* cloudDrive);

  // The storage switch. The configuration moves first (merged, written and read back), and the
  // new location is saved only when everything it needs has succeeded; a failed or cut-off switch
  // keeps the old one. It takes full effect at the next start.
  // Back to the local folder: the drive's configuration is merged into the local one first.
  void useDefaultDirectory();
  // Compares, asks through `prompts` (the transition dialog) and carries out the choice.
  void useICloudDrive(StorageSwitchPrompts& prompts);
  bool isSwitchingStorage() const { return switchingStorage_; }
  // The settings folder `settings` stands for.
  QString settingsDirectoryFor(const SettingsModel& settings) const;

  // The date pattern lives in the active user theme; `store` keeps it there (raising when it
  // cannot). The screens make it over the theme notifier (`themeDateFormatStore`).
  using DateFormatStore = std::function<void(const QString& pattern)>;
  void attachDateFormatStore(DateFormatStore store) { dateFormat_ = std::move(store); }
  void updateDateFormat(const QString& pattern);

  void attachAccount(std::shared_ptr<SettingsAccount> account) { account_ = std::move(account); }
  bool hasSignedInAccount() const { return account_ && account_->isSignedIn(); }
  // Nothing without an attached account; the outcome is toasted.
  void deleteAccount();

 Q_SIGNALS:
  void changed();
  void snackbarRequested(const QString& title, const QString& message, vadavuv::settings::SnackbarKind kind);
  // The backup location changed to a cloud one: the screen offers the restore dialog.
  void restoreBackupOffered(vadavuv::settings::BackupLocation location);

 private:
  void runCustomFolderCheck();
  void runICloudBackup();
  void toast(const QString& title, const QString& message, SnackbarKind kind);
  void uploadTransition();
  void restoreTransition(StorageSwitchPrompts& prompts);
  // Saves the record, recomputes the folders and marks the switch; throws on a failed save.
  void persistStorageSwitch(const SettingsModel& record);

  SettingsModel settings_;
  std::shared_ptr<AbstractSettingsRepository> repository_;
  SettingsNotifierServices services_;
  std::optional<QString> appDirectory_;
  bool isBackingUp_ = false;
  QString backupStatus_;
  QString databaseLocation_;
  bool storageLocationChanged_ = false;
  bool autoCheckUpdatesEnabled_ = false;
  bool switchingStorage_ = false;
  DateFormatStore dateFormat_;
  std::shared_ptr<SettingsAccount> account_;
};

// The start-up loader: the record of `repository` (the defaults when it cannot be read), the
// folders computed, the update switch read; this run's storage folders are fixed from now on.
std::shared_ptr<SettingsNotifier> loadSettingsNotifier(std::shared_ptr<AbstractSettingsRepository> repository,
                                                       SettingsNotifierServices services);

}  // namespace vadavuv::settings
