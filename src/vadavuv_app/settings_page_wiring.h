#pragma once

class QWidget;

namespace vadavuv::app {
struct AppServices;
}
namespace vadavuv::app {

// Settings › General: the desktop settings page, or the phone settings home on narrow windows,
// over the notifiers and sign-in registered in `root`.
QWidget* buildGeneralSettingsPage(AppServices& root);
// Settings › Tags over the relational store; its panel state outlives the page.
QWidget* buildTagsSettingsPage(AppServices& root);

}  // namespace vadavuv::app
