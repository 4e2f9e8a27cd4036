#pragma once

#include <memory>

class QWidget;

namespace vadavuv::navigation {
class HomeShellActions;
}

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Registers the home page controller (made and loaded at its first need, handed on through the
// `home::HomeControllerSlot`) and the dashboard refresh of Ctrl+R; keys already registered keep
// their first object.
void registerHomePageServices(ServiceRegistry& registry);

// The phone shell's "+" sheet and edit button over the home page controller.
std::shared_ptr<navigation::HomeShellActions> makeHomeShellActions(ServiceRegistry& registry);

// The dashboard selector and commands for the shell's top bar; none before the home page
// controller can be made.
QWidget* buildHomeTopActions(ServiceRegistry& registry);

// The home page over the home page controller.
QWidget* buildHomePage(ServiceRegistry& registry);

}  // namespace vadavuv::app
