#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Registers the home page controller (created and loaded on its first lookup) and the
// dashboard refresh of Ctrl+R; keys already registered keep their first object.
void registerHomePageServices(ServiceRegistry& registry);

// The home page over the registered controller.
QWidget* buildHomePage(ServiceRegistry& registry);

}  // namespace vadavuv::app
