#pragma once

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// Settings › General: the desktop settings page, or the phone settings home on narrow windows,
// over the notifiers and sign-in registered in `registry`.
QWidget* buildGeneralSettingsPage(ServiceRegistry& registry);
// Settings › Tags over the relational store; its panel state outlives the page.
QWidget* buildTagsSettingsPage(ServiceRegistry& registry);

}  // namespace vadavuv::app
