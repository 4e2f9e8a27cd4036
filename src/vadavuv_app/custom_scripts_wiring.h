#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Settings › Custom Scripts: the script editor over the scripts store, the test run on the
// metric query engine and the palette's "Custom scripts" (the road on a phone-sized window).
QWidget* buildCustomScriptsSettingsPage(ServiceRegistry& registry);
void registerCustomScriptsCommand(ServiceRegistry& registry);

}  // namespace vadavuv::app
