#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace vadavuv::backup {
class ICloudBackupService;
class BackupLifecycleObserver;
}  // namespace vadavuv::backup
namespace vadavuv::settings {
class SettingsNotifier;
}

namespace vadavuv::app {

struct AppServices;

// The backup service over the root's stores, the application folder and the cloud drive,
// registered with the start-up restore, the settings' manual backup and the onboarding page
// unless those are registered already.
void registerBackupServices(AppServices& root);

// The palette's "Back Up Now" (the settings' manual backup) with the last backup's time.
void registerBackupCommands(AppServices& root);

// The restore flow of the newest backup over `context` (the phone form on narrow windows);
// after a restore the application ends and the next start brings the backup in.
void showRestoreBackupFlow(AppServices& root, QWidget* context);
// Opens the restore flow whenever the settings switch the backups to the cloud drive.
void installRestoreOffer(AppServices& root, QObject* owner);
// How the application ends after a restore (tests); empty: the event loop quits with 0.
void setRestoreExitForTesting(std::function<void()> exit);

// Runs one backup off the UI thread; `done` runs on `context`'s thread (not when it is gone).
void runBackupInBackground(const std::shared_ptr<backup::ICloudBackupService>& service, QObject* context,
                           std::function<void(bool ok, QString error)> done);

// After a provider's run without an error: a backup when the settings ask for one after syncs.
void triggerBackupAfterSync(const std::shared_ptr<settings::SettingsNotifier>& settings,
                            const std::shared_ptr<backup::ICloudBackupService>& service, QObject* context);

// The daily backup on each return to the foreground (and once now), for as long as `owner` lives.
std::shared_ptr<backup::BackupLifecycleObserver> installBackupLifecycleObserver(AppServices& root,
                                                                                QObject* owner);

}  // namespace vadavuv::app
