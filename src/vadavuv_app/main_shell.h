#pragma once

class QWidget;

namespace vadavuv::app {

struct AppServices;

// Registers the main window's navigation services (hot keys over `window`, the menu's
// coordinator, the navigation controller) and builds its first screen: the navigation shell
// as the page navigator's home, inside the application menu bar.
QWidget* buildMainShell(AppServices& root, QWidget* window);

// The ways around the window for the phone form or the desktop one.
QString gettingStartedHelpText(bool phone);

}  // namespace vadavuv::app
