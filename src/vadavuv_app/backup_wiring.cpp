/*
 * Connects the backup service to the launch, the settings, the storage switch, the command list
 * and the application's life cycle. Small adapters share the root's one service and present it
 * through the interface each caller expects. Launch work runs on a thread of its own while the
 * window's thread handles events, and the questions it raises are sent back to that thread and
 * waited for. Later backups run on the work pool and report through a queued call to a context
 * object. The settings notifier must exist before the offer, the commands and the life cycle
 * observer are installed, because each of them reads it from the root at that moment.
 */
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_app/app_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QSysInfo>
#include <QThreadPool>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

#include "app_settings/repository/storage_directories.h"
#include "app_settings/settings_provider/icloud_database_backup.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_settings/storage_transition/storage_switch_services.h"
#include "backup/backup_lifecycle_observer.h"
#include "backup/icloud_backup_service.h"
#include "backup/screens/restore_backup_dialog.h"
#include "data/database/database_opener.h"
#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/dialog_host.h"
#include "navigation/main_navigation_controller.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "utils/work_pool.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

// Without an application object there is no event loop to hand work to, so this answers true and
// both helpers below run their function directly.
bool onTheWindowsThread() {
  return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The launch's file work (a backup folder of any size, checksums of whole databases) runs on a
// thread of its own while the window's thread goes on handling events: the window paints, and
// the launch's questions open on it (askOnTheWindowsThread).
template <class T>
T offTheWindowsThread(const std::function<T()>& work) {
  // Already on another thread, so the window is not held up and the work can run in place.
  if (!onTheWindowsThread()) return work();
  std::atomic<bool> done{false};
  T result{};
  // An exception that left the thread's function would end the process, so it is carried over and
  // thrown again to the caller after the join.
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      result = work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Set before the wake-up is posted. In the other order the loop could handle the event while
    // the flag is still false and then wait for an event that never comes.
    done = true;
    // Wakes the wait below.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  // The window paints and the questions open; clicks and a later start's requests wait until
  // the start is through, as they did when the work held the thread.
  while (!done) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
  }
  // The thread writes to the locals of this function by reference, so it must have ended before
  // the result is read or the function returns.
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return result;
}

// Puts a question on the window's thread and blocks the calling thread until it is answered. This
// relies on the window's thread handling events meanwhile, as the wait loop in offTheWindowsThread
// does. The direct call on the window's own thread is needed, since a blocking queued call to the
// same thread would deadlock.
template <class T>
T askOnTheWindowsThread(const std::function<T()>& ask) {
  if (onTheWindowsThread()) return ask();
  T answer{};
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

// Adapts the service to the launch sequence. The two restore calls do file work and leave the
// window's thread for it; the two notices only word what the service recorded during those calls,
// so they have something to say only afterwards.
class LaunchRestore : public LaunchBackupRestore {
 public:
  explicit LaunchRestore(std::shared_ptr<backup::ICloudBackupService> service) : service_(std::move(service)) {}
  bool restoreFromICloudIfNewer() override {
    return offTheWindowsThread<bool>([this] { return service_->restoreFromICloudIfNewer(); });
  }
  bool finishLastRun(bool& switchesStorage) override {
    const auto staged = offTheWindowsThread<std::optional<bool>>([this] {
      service_->removeLeftovers();
      // A swap cut short or a restore staged by the last run.
      return service_->finishStagedRestore();
    });
    // An empty result and false both mean that no staged restore was finished, and both give false
    // here and in the return value. Only after a finished one is the service asked whether that
    // restore also switches the storage.
    switchesStorage = staged && *staged && service_->stagedStorageSwitch();
    return staged && *staged;
  }
  QString restoredNotice() const override {
    const auto restored = service_->lastRestored();
    return restored ? l10n::uiText(l10n::SettingsText::backupRestoredNotice).arg(backup::shownBackupDateText(restored->timestamp))
                    : QString();
  }
  // Gives one notice at most: a failed launch restore comes before a journal that was set aside,
  // and an empty string means there is nothing to tell.
  QString failedRestoreNotice() const override {
    if (const auto failed = service_->launchFailure()) {
      return l10n::uiText(l10n::SettingsText::backupLaunchRestoreFailedNotice)
          .arg(backup::shownBackupDateText(failed->backup.timestamp), backup::shownRestoreError(failed->reason));
    }
    if (const auto journal = service_->setAsideJournal()) {
      return l10n::uiText(l10n::SettingsText::backupJournalSetAsideNotice).arg(journal->found, journal->path);
    }
    return {};
  }

 private:
  std::shared_ptr<backup::ICloudBackupService> service_;
};

// Serves the settings' manual backup in two ways: the direct call holds the caller's thread until
// the backup is through, while the background call returns at once and reports later through
// runBackupInBackground.
class ManualBackup : public settings::ICloudDatabaseBackup {
 public:
  explicit ManualBackup(std::shared_ptr<backup::ICloudBackupService> service) : service_(std::move(service)) {}
  bool backupDatabaseToICloud() override { return service_->backupDatabaseToICloud(); }
  void backupInBackground(QObject* context, std::function<void(bool, QString)> done) override {
    runBackupInBackground(service_, context, std::move(done));
  }

 private:
  std::shared_ptr<backup::ICloudBackupService> service_;
};

// Copies field by field between two separate types, so a field the storage switch should see needs
// a line here as well.
settings::TransitionDatabaseMetadata transitionMetadataOf(const backup::ICloudBackupMetadata& m) {
  settings::TransitionDatabaseMetadata out;
  out.deviceId = m.deviceId;
  out.deviceName = m.deviceName;
  out.timestamp = m.timestamp;
  out.dbChecksum = m.dbChecksum;
  out.dbSizeBytes = m.dbSizeBytes;
  out.duckDbSizeBytes = m.duckDbSizeBytes;
  return out;
}

// Gives the storage switch its view of the local database and the latest backup, and opens the
// restore dialog for it. Missing metadata stays an empty optional, so the caller can tell "none"
// from a database of zero bytes.
class StorageSwitch : public settings::StorageSwitchBackups {
 public:
  explicit StorageSwitch(std::shared_ptr<backup::ICloudBackupService> service) : service_(std::move(service)) {}
  bool isICloudAvailable() override { return service_->isICloudAvailable(); }
  std::optional<settings::TransitionDatabaseMetadata> localDatabaseMetadata() override {
    const auto m = service_->getLocalDatabaseMetadata();
    return m ? std::optional(transitionMetadataOf(*m)) : std::nullopt;
  }
  std::optional<settings::TransitionDatabaseMetadata> latestBackupMetadata() override {
    const auto m = service_->getLatestBackupMetadata();
    return m ? std::optional(transitionMetadataOf(*m)) : std::nullopt;
  }
  bool showRestore(QWidget* context, bool phone) override;

 private:
  std::shared_ptr<backup::ICloudBackupService> service_;
};

// The window start-up shows its placeholder in; the launch's question opens over it.
QWidget* shownMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  }
  // With no visible main window the launch's question opens without a parent.
  return nullptr;
}

// Gathers what the service needs to know about this machine and the app's storage. The app
// directory is passed as a function, so it is looked up when the service asks and not fixed here.
std::shared_ptr<backup::ICloudBackupService> makeService(AppServices& root) {
  backup::BackupServiceOptions options;
  options.cloudDrive = platform::cloudDriveLocator();
  options.preferences = platform::preferencesStore();
  // The stores open after the launch restore; the start-up makes them ready.
  if (!root.openedStores) root.openedStores = std::make_shared<db::OpenedStores>();
  options.stores = root.openedStores;
  options.appDirectory = [] { return settings::getVadavuvAppDirectory(); };
  options.relationalFileName = db::getDatabaseFileName();
  options.analyticalFileName = namespacedStorageName(QString::fromLatin1(duck::kDuckDBBaseFileName));
  options.confirmLaunchRestore = [](const backup::ICloudBackupMetadata& backup) {
    // Capturing by reference is sound here because the call blocks until the question is answered,
    // so the backup outlives the lambda.
    return askOnTheWindowsThread<bool>([&] { return backup::confirmLaunchRestore(shownMainWindow(), backup); });
  };
  options.askLaunchRestore = [](const backup::LaunchQuestion& question) {
    return askOnTheWindowsThread<std::optional<std::size_t>>(
        [&] { return backup::askLaunchRestore(shownMainWindow(), question); });
  };
  const QByteArray id = QSysInfo::machineUniqueId();
  options.deviceId = id.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(id);
  const QString host = QSysInfo::machineHostName();
  // With an empty host name the option keeps its default.
  if (!host.isEmpty()) options.deviceName = host;
  return std::make_shared<backup::ICloudBackupService>(std::move(options));
}

// Holds the exit function that both restore flows pass to their dialogs. It is returned by
// reference so that the test setter can replace it, and it is empty until then.
std::function<void()>& restoreExit() {
  static std::function<void()> exit;
  return exit;
}

}  // namespace

bool StorageSwitch::showRestore(QWidget* context, bool phone) {
  if (!context) return false;
  backup::RestoreFlowOptions options;
  options.service = service_;
  options.exitApplication = restoreExit();
  options.switchesStorage = true;
  if (phone) return backup::RestoreBackupDialogMobile::show(backup::RestoreLocation::iCloud, context, options);
  // The dialog's answer is optional: only an explicit true counts as restored, so a dialog closed
  // without an answer gives false, just like a refusal.
  return backup::RestoreBackupDialog::show(backup::RestoreLocation::iCloud, context, options) == std::optional<bool>(true);
}

void setRestoreExitForTesting(std::function<void()> exit) { restoreExit() = std::move(exit); }

// The layout is the shell's navigation's, made after the offer and the commands: found at each use.
void showRestoreBackupFlow(AppServices& root, QWidget* context) {
  backup::RestoreFlowOptions options;
  options.service = root.backup.service;
  options.exitApplication = restoreExit();
  if (!context || !options.service) return;
  const auto nav = root.shell.navigation;
  // Before the navigation exists the window's width decides: 849 pixels gives the phone dialog,
  // 850 the desktop one.
  const bool phone = nav ? nav->isMobileLayout() : context->window()->width() < 850;
  if (phone) backup::RestoreBackupDialogMobile::show(backup::RestoreLocation::iCloud, context, options);
  else backup::RestoreBackupDialog::show(backup::RestoreLocation::iCloud, context, options);
}

// Opens the restore flow when the settings offer an iCloud backup, and ignores offers for other
// locations. Without a settings notifier nothing is connected, so call it after that one is
// registered. The connection ends with the owner, and the root is held by reference and must
// outlive it.
void installRestoreOffer(AppServices& root, QObject* owner) {
  auto notifier = root.settings.settingsNotifier;
  if (!notifier) return;
  QObject::connect(notifier.get(), &settings::SettingsNotifier::restoreBackupOffered, owner,
                   [&root](settings::BackupLocation location) {
                     if (location != settings::BackupLocation::iCloud) return;
                     showRestoreBackupFlow(root, registerDialogHost(root)->dialogParent());
                   });
}

// Fills only the members that are still empty, so objects placed in the root beforehand stay. The
// service comes first because the three adapters are built around it.
void registerBackupServices(AppServices& root) {
  BackupServices& made = root.backup;
  if (!made.service) made.service = makeService(root);
  if (!made.launchRestore) made.launchRestore = std::make_shared<LaunchRestore>(made.service);
  if (!made.databaseBackup) made.databaseBackup = std::make_shared<ManualBackup>(made.service);
  if (!made.storageSwitch) made.storageSwitch = std::make_shared<StorageSwitch>(made.service);
}

// Adds a contributor that builds its commands each time it is called, so the date of the last
// backup and the storage location are current then. Nothing is added while the command service or
// the settings notifier is missing.
void registerBackupCommands(AppServices& root) {
  auto commands = root.screens.globalCommands;
  if (!commands) return;
  auto notifier = root.settings.settingsNotifier;
  if (!notifier) return;
  commands->addContributor(ui::components::GlobalCommandSlot::tags, [&root, notifier](QWidget*, bool) {
    std::vector<ui::components::Command> list;
    ui::components::Command backUp;
    backUp.name = l10n::uiText(l10n::ShellText::backUpNowCommand);
    const auto& last = notifier->settings().lastICloudBackup;
    backUp.secondaryText = last ? l10n::uiText(l10n::SettingsText::backupCommandLastBackup).arg(backup::shownBackupDateText(*last))
                                : l10n::uiText(l10n::SettingsText::backupCommandNoBackupYet);
    backUp.icon = ui::LucideIcon::save;
    std::weak_ptr<settings::SettingsNotifier> weak = notifier;
    backUp.action = [weak] {
      if (auto n = weak.lock()) n->performManualBackup();
    };
    list.push_back(std::move(backUp));
    // The restore command appears only while the data is stored in iCloud Drive; the backup
    // command is always listed.
    if (notifier->settings().storageLocation == settings::StorageLocation::iCloudDrive) {
      ui::components::Command restore;
      restore.name = l10n::uiText(l10n::SettingsText::backupRestoreFromTitle);
      restore.secondaryText = l10n::uiText(l10n::SettingsText::backupCommandRestoreAbout);
      restore.icon = ui::LucideIcon::refreshCw;
      restore.action = [&root] { showRestoreBackupFlow(root, registerDialogHost(root)->dialogParent()); };
      list.push_back(std::move(restore));
    }
    return list;
  });
}

// Runs the blocking backup on the work pool and delivers the outcome on the context's thread. The
// task shares ownership of the service, so the service lasts until the backup ends. If the context
// is null or destroyed meanwhile, the backup still runs but the callback is never called.
void runBackupInBackground(const std::shared_ptr<backup::ICloudBackupService>& service, QObject* context,
                           std::function<void(bool, QString)> done) {
  QPointer<QObject> target(context);
  workPool()->start([service, target, done = std::move(done)] {
    const bool ok = service->backupDatabaseToICloud();
    // Read on the same thread straight after the failure; a successful backup reports an empty
    // error.
    const QString error = ok ? QString() : service->lastError();
    if (!target) return;
    QMetaObject::invokeMethod(
        target.data(),
        [target, done, ok, error] {
          if (target) done(ok, error);
        },
        Qt::QueuedConnection);
  });
}

// Starts a backup after a sync if the settings ask for one at that point, and returns without
// waiting for it. Another location or frequency ends it early, and only a finished iCloud backup
// changes the settings.
void triggerBackupAfterSync(const std::shared_ptr<settings::SettingsNotifier>& notifier,
                            const std::shared_ptr<backup::ICloudBackupService>& service, QObject* context) {
  if (!notifier || !service) return;
  const settings::SettingsModel& s = notifier->settings();
  if (s.backupLocation == settings::BackupLocation::none ||
      s.backupFrequency != settings::ICloudBackupFrequency::afterSync) {
    return;
  }
  if (s.backupLocation != settings::BackupLocation::iCloud) {
    getLogger().warning(QStringLiteral("Cloud backup failed after sync"));
    return;
  }
  // Taken before the backup starts, and this is the time recorded: a run from 10:00 to 10:03 is
  // stored as 10:00.
  const DateTime started = DateTime::now();
  getLogger().info(QStringLiteral("Triggering iCloud backup after sync..."));
  std::weak_ptr<settings::SettingsNotifier> weak = notifier;
  runBackupInBackground(service, context, [weak, started](bool ok, const QString&) {
    if (!ok) {
      getLogger().warning(QStringLiteral("iCloud backup failed after sync"));
      return;
    }
    getLogger().info(QStringLiteral("iCloud backup completed after sync"));
    if (auto n = weak.lock()) {
      settings::SettingsChanges c;
      c.lastICloudBackup = started;
      // Copies the settings as they are at the end of the backup, so a change the user made while
      // it ran is kept.
      n->updateSettings(n->settings().copyWith(c));
    }
  });
}

// Gives the observer three hooks, to read the settings, to run a backup and to record its time,
// and feeds it the application's state changes. The hooks hold the notifier and the service
// weakly, as they stand in the root now, so both must be registered first. The state connection
// and the timer end with the owner.
std::shared_ptr<backup::BackupLifecycleObserver> installBackupLifecycleObserver(AppServices& root,
                                                                                QObject* owner) {
  using Observer = backup::BackupLifecycleObserver;
  std::weak_ptr<settings::SettingsNotifier> weakNotifier = root.settings.settingsNotifier;
  std::weak_ptr<backup::ICloudBackupService> weakService = root.backup.service;
  QPointer<QObject> context(owner);
  Observer::Hooks hooks;
  hooks.settings = [weakNotifier]() -> std::optional<Observer::Settings> {
    auto n = weakNotifier.lock();
    if (!n) return std::nullopt;
    const settings::SettingsModel& s = n->settings();
    Observer::Settings out;
    out.location = s.backupLocation == settings::BackupLocation::iCloud          ? Observer::Location::iCloud
                   : s.backupLocation == settings::BackupLocation::vadavuvProCloud ? Observer::Location::hostedCloud
                                                                                   : Observer::Location::none;
    // The cast goes by number, so both enumerations must keep the same values in the same order; a
    // new frequency has to be added to both.
    out.frequency = static_cast<Observer::Frequency>(static_cast<int>(s.backupFrequency));
    out.lastICloudBackup = s.lastICloudBackup;
    out.lastCloudBackup = s.lastCloudBackup;
    return out;
  };
  hooks.backup = [weakService, context](Observer::Location location, std::function<void(bool)> done) {
    auto service = weakService.lock();
    // The hosted cloud makes no backups in this build.
    if (location != Observer::Location::iCloud || !service || !context) {
      // The callback is answered on this path too, so the observer learns that no backup was made.
      done(false);
      return;
    }
    runBackupInBackground(service, context, [done](bool ok, const QString&) { done(ok); });
  };
  hooks.recordBackup = [weakNotifier](Observer::Location location, DateTime when) {
    auto n = weakNotifier.lock();
    if (!n) return;
    settings::SettingsChanges c;
    // Each location has its own time, so a backup to one does not count as a backup to the other.
    if (location == Observer::Location::iCloud) c.lastICloudBackup = when;
    else c.lastCloudBackup = when;
    n->updateSettings(n->settings().copyWith(c));
  };
  auto observer = std::make_shared<Observer>(std::move(hooks));
  // An application without a GUI has no such signal, and then only the first call below reaches
  // the observer.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(app, &QGuiApplication::applicationStateChanged, owner, [observer](Qt::ApplicationState state) {
      // The inactive state, such as when another window takes the focus, triggers neither call.
      if (state == Qt::ApplicationActive) observer->resumed();
      else if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) observer->backgrounded();
    });
  }
  // The launch counts as a resume. The zero timer puts it off until the event loop runs, after the
  // caller has finished its own set-up.
  QTimer::singleShot(0, owner, [observer] { observer->resumed(); });
  return observer;
}

}  // namespace vadavuv::app
