#pragma once

#include <exception>
#include <memory>

#include "dependency_injection/service_registry.h"

namespace vadavuv {

class ServiceRegistry;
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

// The services every wiring step and the start-up itself share: each returns the registered one,
// registering it first when none is, so the steps need not know which of them runs first.

// The registered in-app notifications; registers them first when nothing is.
std::shared_ptr<ui::components::NotificationController> registerNotificationController(ServiceRegistry& registry);
// The registered detail-window manager; registers one first when none is.
std::shared_ptr<ui::components::VadavuvWindowManagerController> registerWindowManagerController(
    ServiceRegistry& registry);
// Where flows that no widget started put their dialogs, toasts and pages: over the main window's
// page navigator, which the shell attaches once built. Registers it first when none is.
std::shared_ptr<navigation::PageNavigatorDialogHost> registerDialogHost(ServiceRegistry& registry);
// Where the dashboards' controller is found once Home's wiring has made it; registers the empty
// slot first when none is.
std::shared_ptr<home::HomeControllerSlot> registerHomeControllerSlot(ServiceRegistry& registry);
// The registered secure credential store; registers the platform default first when nothing is.
std::shared_ptr<platform::SecureCredentialStore> registerCredentialStore(ServiceRegistry& registry);
// A settings store over the process's preferences, the registered credential store and the
// process runner.
std::shared_ptr<settings::FileSettingsRepository> createSettingsRepository(ServiceRegistry& registry);
// The settings notifier's services as registered.
settings::SettingsNotifierServices settingsNotifierServicesFrom(ServiceRegistry& registry);
// The settings of the run, loaded from the registered settings store; registers them first when
// none are.
std::shared_ptr<settings::SettingsNotifier> registerSettingsNotifier(ServiceRegistry& registry);
// The athlete's settings of the run, loaded from the registered store now; registers them first
// when none are.
std::shared_ptr<athlete::AthleteSettingsNotifier> registerAthleteSettingsNotifier(ServiceRegistry& registry);

// The relational database over its default file in the app folder.
std::shared_ptr<db::VadavuvDatabase> createDefaultDatabase();
// Builds the default database and registers it (first one wins); returns the registered one.
std::shared_ptr<db::VadavuvDatabase> registerDefaultDatabase(ServiceRegistry& registry);

}  // namespace vadavuv::app
