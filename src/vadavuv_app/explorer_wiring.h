#pragma once

#include <functional>

class QWidget;

namespace vadavuv::app {

struct AppServices;

// The sessions explorer on the root's engine, catalogue, stores and tab controller; its
// "My Routes" tab from `myRoutes` (none: no such tab).
QWidget* buildSessionExplorerPage(AppServices& root,
                                  std::function<QWidget*(std::function<void()> goToSessions)> myRoutes = {});

// The sleep explorer on the root's database and analytical store; "Open Details" opens the
// night through the navigator.
QWidget* buildSleepExplorerPage(AppServices& root);

}  // namespace vadavuv::app
