#pragma once

#include <exception>
#include <memory>


namespace vadavuv {

namespace db {
class VadavuvDatabase;
}
namespace ui::components {
class NotificationController;
class VadavuvWindowManagerController;
}
namespace platform {
class SecureCredentialStore;
}
namespace navigation {
class PageNavigatorDialogHost;
}
namespace settings {
class FileSettingsRepository;
class SettingsNotifier;
struct SettingsNotifierServices;
}  // namespace settings
namespace athlete {
class AthleteSettingsNotifier;
}
namespace home {
class HomeControllerSlot;
}
}  // namespace vadavuv

namespace vadavuv::app {

struct AppServices;

// The services every wiring step and the start-up itself share: each returns the root's member,
// making it first when the root has none, so the steps need not know which of them runs first.

// The root's in-app notifications; makes them first when it has none.
std::shared_ptr<ui::components::NotificationController> registerNotificationController(AppServices& root);
// The root's detail-window manager; makes one first when it has none.
std::shared_ptr<ui::components::VadavuvWindowManagerController> registerWindowManagerController(
    AppServices& root);
// Where flows that no widget started put their dialogs, toasts and pages: over the main window's
// page navigator, which the shell attaches once built. Made first when the root has none.
std::shared_ptr<navigation::PageNavigatorDialogHost> registerDialogHost(AppServices& root);
// Where the dashboards' controller is found once Home's wiring has made it; makes the empty
// slot first when the root has none.
std::shared_ptr<home::HomeControllerSlot> registerHomeControllerSlot(AppServices& root);
// The root's keyring; the platform's default first when it has none.
std::shared_ptr<platform::SecureCredentialStore> registerCredentialStore(AppServices& root);
// A settings store over the process's preferences, the root's keyring and the
// process runner.
std::shared_ptr<settings::FileSettingsRepository> createSettingsRepository(AppServices& root);
// The settings notifier's services as the root holds them.
settings::SettingsNotifierServices settingsNotifierServicesFrom(AppServices& root);
// The settings of the run, loaded from the root's settings store; made first when
// none are.
std::shared_ptr<settings::SettingsNotifier> registerSettingsNotifier(AppServices& root);
// The athlete's settings of the run, loaded from the root's store now; made first
// when none are.
std::shared_ptr<athlete::AthleteSettingsNotifier> registerAthleteSettingsNotifier(AppServices& root);

// The relational database over its default file in the app folder.
std::shared_ptr<db::VadavuvDatabase> createDefaultDatabase();
// The root's database: the default one, made first when the root has none (a test's stays).
std::shared_ptr<db::VadavuvDatabase> registerDefaultDatabase(AppServices& root);

}  // namespace vadavuv::app
