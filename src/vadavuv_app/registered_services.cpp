/*
 * Makes the services that several wiring steps share and keeps them in the root, so that repeated
 * calls hand out one object. The settings chain has an order: a settings repository brings the
 * keyring with it, and the settings notifier then loads from the repository stored in the root.
 * The athlete notifier likewise reads the athlete repository found there. The two create functions
 * return a new object at each call and leave storing it to the caller.
 */
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/app_services.h"

#include "common_components/notifications/notification_controller.h"
#include "data/vadavuv_database.h"
#include "features/home/controllers/home_controller_slot.h"
#include "navigation/dialog_host.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "app_settings/settings_provider/icloud_database_backup.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_settings/storage_transition/storage_switch_services.h"
#include "app_update/app_update_service.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"

namespace vadavuv::app {

std::shared_ptr<ui::components::NotificationController> registerNotificationController(AppServices& root) {
  if (auto controller = root.platform.notifications) return controller;
  return setOnce(root.platform.notifications, std::make_shared<ui::components::NotificationController>());
}

std::shared_ptr<ui::components::VadavuvWindowManagerController> registerWindowManagerController(
    AppServices& root) {
  if (root.screens.windowManager) return root.screens.windowManager;
  auto windows = std::make_shared<ui::components::VadavuvWindowManagerController>();
  // Runs once per manager, before the root holds it; later calls return above and do not
  // initialise it again.
  windows->onInit();
  return root.screens.windowManager = std::move(windows);
}

std::shared_ptr<navigation::PageNavigatorDialogHost> registerDialogHost(AppServices& root) {
  if (auto existing = root.platform.dialogHost) return existing;
  return setOnce(root.platform.dialogHost, std::make_shared<navigation::PageNavigatorDialogHost>());
}

// The slot may still be empty when returned. Callers share it, so a controller put in later is
// seen by those that took the slot earlier.
std::shared_ptr<home::HomeControllerSlot> registerHomeControllerSlot(AppServices& root) {
  if (!root.screens.homeControllerSlot) root.screens.homeControllerSlot = std::make_shared<home::HomeControllerSlot>();
  return root.screens.homeControllerSlot;
}

std::shared_ptr<platform::SecureCredentialStore> registerCredentialStore(AppServices& root) {
  if (auto store = root.platform.keyring) return store;
  return setOnce(root.platform.keyring, platform::createDefaultCredentialStore(platform::processRunner()));
}

// Registers the root's keyring as a side effect, so stores made by separate calls use the same
// one.
std::shared_ptr<settings::FileSettingsRepository> createSettingsRepository(AppServices& root) {
  return std::make_shared<settings::FileSettingsRepository>(platform::preferencesStore(),
                                                            registerCredentialStore(root),
                                                            platform::processRunner());
}

std::shared_ptr<db::VadavuvDatabase> createDefaultDatabase() {
  // The folder is passed as a function, leaving it to createDefault to ask for it.
  return db::VadavuvDatabase::createDefault([] { return settings::getVadavuvAppDirectory(); });
}

std::shared_ptr<db::VadavuvDatabase> registerDefaultDatabase(AppServices& root) {
  if (auto existing = root.database) return existing;
  return setOnce(root.database, createDefaultDatabase());
}

// Copies what the root holds at this moment. Without an update service storeAutoCheck stays empty;
// with one, the callback returns what setAutoCheckEnabled answers.
settings::SettingsNotifierServices settingsNotifierServicesFrom(AppServices& root) {
  settings::SettingsNotifierServices services;
  if (auto updates = root.platform.updates) {
    services.storeAutoCheck = [updates](bool enabled) { return updates->setAutoCheckEnabled(enabled); };
  }
  services.backup = root.backup.databaseBackup;
  services.storageSwitch = root.backup.storageSwitch;
  return services;
}

// The settings repository, the update service and the two backup members have to be in the root
// before the first call, because the notifier is built with them and later calls return it
// unchanged.
std::shared_ptr<settings::SettingsNotifier> registerSettingsNotifier(AppServices& root) {
  if (auto existing = root.settings.settingsNotifier) return root.settings.settingsNotifier = existing;
  return setOnce(root.settings.settingsNotifier, settings::loadSettingsNotifier(
             requireStore(root.settings.settingsRepository), settingsNotifierServicesFrom(root)));
}

std::shared_ptr<athlete::AthleteSettingsNotifier> registerAthleteSettingsNotifier(AppServices& root) {
  if (auto existing = root.settings.athleteSettingsNotifier) return root.settings.athleteSettingsNotifier = existing;
  auto notifier = athlete::AthleteSettingsNotifier::withDefaults(root.settings.athleteSettingsRepository);
  // Initialised before it is stored, so whoever finds it in the root gets a notifier that has been
  // through initialize().
  notifier->initialize();
  return setOnce(root.settings.athleteSettingsNotifier, notifier);
}

}  // namespace vadavuv::app
