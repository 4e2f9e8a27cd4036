#pragma once

#include <memory>

class QWidget;

namespace vadavuv::app {
struct AppServices;
}
namespace vadavuv::navigation {
class HomeShellActions;
}

namespace vadavuv::app {

// Registers the home page controller (made and loaded at its first need, handed on through the
// `home::HomeControllerSlot`) and the dashboard refresh of Ctrl+R; keys already registered keep
// their first object.
void registerHomePageServices(AppServices& root);

// The phone shell's "+" sheet and edit button over the home page controller.
std::shared_ptr<navigation::HomeShellActions> makeHomeShellActions(AppServices& root);

// The dashboard selector and commands for the shell's top bar; none before the home page
// controller can be made.
QWidget* buildHomeTopActions(AppServices& root);

// The home page over the home page controller.
QWidget* buildHomePage(AppServices& root);

}  // namespace vadavuv::app
