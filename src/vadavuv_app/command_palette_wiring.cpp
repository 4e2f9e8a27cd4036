#include "vadavuv_app/command_palette_wiring.h"
#include "vadavuv_app/app_services.h"

#include "dependency_injection/service_registry.h"
#include "navigation/contracts/integration_commands.h"

namespace vadavuv::app {

void registerGlobalCommandService(ServiceRegistry& registry, ui::components::GlobalCommandService::Actions actions) {
  appServices(registry).screens.globalCommands =
      registry.put(std::make_shared<ui::components::GlobalCommandService>(std::move(actions)));
}

ui::components::CommandPaletteServices commandPaletteServicesFrom(ServiceRegistry& registry) {
  ui::components::CommandPaletteServices services;
  services.globalCommands = appServices(registry).screens.globalCommands;
  services.pages = appServices(registry).shell.commandPages;
  services.search = registry.tryFind<ui::components::CommandSearchProvider>();
  services.assistant = appServices(registry).shell.assistantLauncher;
  services.integrations = registry.tryFind<ui::components::IntegrationCommands>();
  return services;
}

void showCommandPalette(ServiceRegistry& registry, QWidget* context) {
  ui::components::showCommandDialog(context, std::nullopt, commandPaletteServicesFrom(registry));
}

}  // namespace vadavuv::app
