#pragma once

#include <memory>

#include "app_settings/settings_provider/settings_notifier.h"

namespace vadavuv::ui {
class VadavuvThemeNotifier;
}

namespace vadavuv::settings {

// The settings' date pattern kept in the active user theme of `theme`, which a fresh home gets
// first (the pattern would otherwise be dropped); raises when there are no themes.
SettingsNotifier::DateFormatStore themeDateFormatStore(std::shared_ptr<ui::VadavuvThemeNotifier> theme);

}  // namespace vadavuv::settings
