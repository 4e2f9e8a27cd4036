#pragma once

class QWidget;

namespace vadavuv::app {

struct AppServices;

// Settings › General: the desktop settings page, or the phone settings home on narrow windows,
// over the root's notifiers and sign-in.
QWidget* buildGeneralSettingsPage(AppServices& root);
// Settings › Tags over the relational store; its panel state outlives the page.
QWidget* buildTagsSettingsPage(AppServices& root);

}  // namespace vadavuv::app
