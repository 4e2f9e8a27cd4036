#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Settings › General: the desktop settings page, or the phone settings home on narrow windows,
// over the notifiers and sign-in registered in `registry`.
QWidget* buildGeneralSettingsPage(ServiceRegistry& registry);

}  // namespace vadavuv::app
