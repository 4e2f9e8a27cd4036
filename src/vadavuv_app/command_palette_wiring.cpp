/*
 * Connects the command palette to the root's services. They are read from the root at each
 * opening, so a service registered later shows up the next time the palette is shown.
 */
#include "vadavuv_app/command_palette_wiring.h"
#include "integrations/base_sync.h"
#include "vadavuv_app/app_services.h"

#include "navigation/contracts/integration_commands.h"

namespace vadavuv::app {

// The new service is built before setOnce looks at the slot, so `actions` is moved from even when
// an earlier registration is kept.
void registerGlobalCommandService(AppServices& root, ui::components::GlobalCommandService::Actions actions) {
  root.screens.globalCommands =
      setOnce(root.screens.globalCommands, std::make_shared<ui::components::GlobalCommandService>(std::move(actions)));
}

ui::components::CommandPaletteServices commandPaletteServicesFrom(AppServices& root) {
  ui::components::CommandPaletteServices services;
  services.globalCommands = root.screens.globalCommands;
  services.pages = root.shell.commandPages;
  services.search = root.screens.commandSearch;
  services.assistant = root.shell.assistantLauncher;
  services.integrations = root.integrations.dispatcher;
  return services;
}

void showCommandPalette(AppServices& root, QWidget* context) {
  ui::components::showCommandDialog(context, std::nullopt, commandPaletteServicesFrom(root));
}

}  // namespace vadavuv::app
