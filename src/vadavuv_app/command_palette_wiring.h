#pragma once

#include "navigation/commands/command_palette.h"
#include "navigation/commands/global_command_service.h"

class QWidget;

namespace vadavuv::app {

struct AppServices;

// Registers the global commands lazily (first registration wins).
void registerGlobalCommandService(AppServices& root, ui::components::GlobalCommandService::Actions actions);

// What the palette uses, from the root; absent services leave their commands out.
ui::components::CommandPaletteServices commandPaletteServicesFrom(AppServices& root);

// The palette over `context`'s window with the registered services (the top bar's box, the menu
// item, Ctrl+Shift+P, the onboarding's).
void showCommandPalette(AppServices& root, QWidget* context);

}  // namespace vadavuv::app
