#pragma once

#include <functional>

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The sessions explorer on the registry's engine, catalogue, stores and tab controller; its
// "My Routes" tab from `myRoutes` (none: no such tab).
QWidget* buildSessionExplorerPage(ServiceRegistry& registry,
                                  std::function<QWidget*(std::function<void()> goToSessions)> myRoutes = {});

// The sleep explorer on the registry's database and analytical store; "Open Details" opens the
// night through the navigator.
QWidget* buildSleepExplorerPage(ServiceRegistry& registry);

}  // namespace vadavuv::app
