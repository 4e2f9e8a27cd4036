#pragma once

class QWidget;

namespace vadavuv::app {

struct AppServices;

// Settings › Custom Scripts: the script editor over the scripts store, the test run on the
// metric query engine and the palette's "Custom scripts" (the road on a phone-sized window).
QWidget* buildCustomScriptsSettingsPage(AppServices& root);
void registerCustomScriptsCommand(AppServices& root);

}  // namespace vadavuv::app
