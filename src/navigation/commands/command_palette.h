#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "navigation/commands/command.h"
#include "navigation/commands/command_services.h"

class QWidget;

namespace vadavuv::ui::components {

class CommandDialog;
class GlobalCommandService;

// Everything the palette uses; absent services leave their commands out.
struct CommandPaletteServices {
  std::shared_ptr<GlobalCommandService> globalCommands;
  std::shared_ptr<CommandPageNavigator> pages;
  std::shared_ptr<CommandSearchProvider> search;
  std::shared_ptr<AssistantLauncher> assistant;
  std::shared_ptr<IntegrationCommands> integrations;
  DelayedRunner runLater;  // empty = Qt one-shot timers
};

// Opens the palette over the context's window with the global commands (dropping the refreshes
// of integrations that are not connected), then the caller's commands, then "Refresh
// integrations", each key once. Returns the palette, or none when one is already open or
// opening failed. Ctrl+Shift+P, the menu item and the top bar's command box all come here.
// The application hands in the services (vadavuv_app/command_palette_wiring).
CommandDialog* showCommandDialog(QWidget* context, std::optional<std::vector<Command>> commands,
                                 const CommandPaletteServices& services);
bool isCommandPaletteOpen();

// The steps of gathering, for the palette and its tests.
std::vector<Command> filterCommandsForInactiveIntegrations(std::vector<Command> commands,
                                                           IntegrationCommands* integrations);
// Keeps the first command of each key, in order.
std::vector<Command> mergeCommands(const std::vector<std::vector<Command>>& lists);
// "Refresh integrations": starts the sync of each connected integration over the 28 days up to
// today's local midnight.
Command makeRefreshIntegrationsCommand(std::shared_ptr<IntegrationCommands> integrations,
                                       std::function<QDateTime()> now = {});

}  // namespace vadavuv::ui::components
