#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/app_services.h"

#include "common_components/notifications/notification_controller.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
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
#include "platform/cloud_drive_locator.h"

namespace vadavuv::app {

std::shared_ptr<ui::components::NotificationController> registerNotificationController(ServiceRegistry& registry) {
  if (auto controller = registry.tryFind<ui::components::NotificationController>()) return controller;
  return registry.put<ui::components::NotificationController>(std::make_shared<ui::components::NotificationController>());
}

std::shared_ptr<ui::components::VadavuvWindowManagerController> registerWindowManagerController(
    ServiceRegistry& registry) {
  AppServices& root = appServices(registry);
  if (root.screens.windowManager) return root.screens.windowManager;
  auto windows = std::make_shared<ui::components::VadavuvWindowManagerController>();
  windows->onInit();
  return root.screens.windowManager = std::move(windows);
}

std::shared_ptr<navigation::PageNavigatorDialogHost> registerDialogHost(ServiceRegistry& registry) {
  if (auto existing = registry.tryFind<navigation::PageNavigatorDialogHost>()) return existing;
  return registry.put(std::make_shared<navigation::PageNavigatorDialogHost>());
}

std::shared_ptr<home::HomeControllerSlot> registerHomeControllerSlot(ServiceRegistry& registry) {
  AppServices& root = appServices(registry);
  if (!root.screens.homeControllerSlot) root.screens.homeControllerSlot = std::make_shared<home::HomeControllerSlot>();
  return root.screens.homeControllerSlot;
}

std::shared_ptr<platform::SecureCredentialStore> registerCredentialStore(ServiceRegistry& registry) {
  if (auto store = registry.tryFind<platform::SecureCredentialStore>()) return store;
  return registry.put<platform::SecureCredentialStore>(
      platform::createDefaultCredentialStore(platform::processRunner()));
}

std::shared_ptr<settings::FileSettingsRepository> createSettingsRepository(ServiceRegistry& registry) {
  return std::make_shared<settings::FileSettingsRepository>(platform::preferencesStore(),
                                                            registerCredentialStore(registry),
                                                            platform::processRunner());
}

std::shared_ptr<db::VadavuvDatabase> createDefaultDatabase() {
  return db::VadavuvDatabase::createDefault([] { return settings::getVadavuvAppDirectory(); });
}

std::shared_ptr<db::VadavuvDatabase> registerDefaultDatabase(ServiceRegistry& registry) {
  if (auto existing = registry.tryFind<db::VadavuvDatabase>()) return existing;
  return registry.put<db::VadavuvDatabase>(createDefaultDatabase());
}

settings::SettingsNotifierServices settingsNotifierServicesFrom(ServiceRegistry& registry) {
  settings::SettingsNotifierServices services;
  services.cloudDrive = registry.tryFind<platform::CloudDriveLocator>();
  if (auto updates = registry.tryFind<app_update::AppUpdateService>()) {
    services.storeAutoCheck = [updates](bool enabled) { return updates->setAutoCheckEnabled(enabled); };
  }
  services.backup = appServices(registry).backup.databaseBackup;
  services.storageSwitch = appServices(registry).backup.storageSwitch;
  return services;
}

std::shared_ptr<settings::SettingsNotifier> registerSettingsNotifier(ServiceRegistry& registry) {
  AppServices& root = appServices(registry);
  if (auto existing = registry.tryFind<settings::SettingsNotifier>()) return root.settingsNotifier = existing;
  return root.settingsNotifier = registry.put<settings::SettingsNotifier>(settings::loadSettingsNotifier(
             requireStore(root.settingsRepository), settingsNotifierServicesFrom(registry)));
}

std::shared_ptr<athlete::AthleteSettingsNotifier> registerAthleteSettingsNotifier(ServiceRegistry& registry) {
  AppServices& root = appServices(registry);
  if (auto existing = registry.tryFind<athlete::AthleteSettingsNotifier>()) return root.athleteSettingsNotifier = existing;
  auto notifier = athlete::AthleteSettingsNotifier::withDefaults(root.athleteSettingsRepository);
  notifier->initialize();
  return root.athleteSettingsNotifier = registry.put<athlete::AthleteSettingsNotifier>(notifier);
}

}  // namespace vadavuv::app
