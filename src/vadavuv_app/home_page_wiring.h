#pragma once

#include <memory>

class QWidget;

namespace vadavuv::navigation {
class HomeShellActions;
}

namespace vadavuv::app {

struct AppServices;

// Home's services in the root: how the home page controller is made (at its first need, handed
// on through the `home::HomeControllerSlot`), the widgets' controllers and clock, the dashboard
// refresh of Ctrl+R and the palette's dashboard commands; what the root holds already stays.
void registerHomePageServices(AppServices& root);

// The phone shell's "+" sheet and edit button over the home page controller.
std::shared_ptr<navigation::HomeShellActions> makeHomeShellActions(AppServices& root);

// The dashboard selector and commands for the shell's top bar; none before the home page
// controller can be made.
QWidget* buildHomeTopActions(AppServices& root);

// The home page over the home page controller.
QWidget* buildHomePage(AppServices& root);

}  // namespace vadavuv::app
