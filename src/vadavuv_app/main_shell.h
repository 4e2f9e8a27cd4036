#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Registers the main window's navigation services (hot keys over `root`, the menu's
// coordinator, the navigation controller) and builds its first screen: the navigation shell
// as the page navigator's home, inside the application menu bar.
QWidget* buildMainShell(ServiceRegistry& registry, QWidget* root);

// The ways around the window for the phone form or the desktop one.
QString gettingStartedHelpText(bool phone);

}  // namespace vadavuv::app
