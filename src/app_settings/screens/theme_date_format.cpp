/*
 * Wraps the shared theme notifier in a callback that keeps it alive, tests it for null at each
 * call, and ensures an active theme before updating.
 */
#include "app_settings/screens/theme_date_format.h"

#include <stdexcept>

#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::settings {

SettingsNotifier::DateFormatStore themeDateFormatStore(std::shared_ptr<ui::VadavuvThemeNotifier> theme) {
  return [theme = std::move(theme)](const QString& pattern) {
    if (!theme) throw std::runtime_error("the themes are not available");
    theme->ensureActiveTheme();
    theme->updateDateFormat(pattern);
  };
}

}  // namespace vadavuv::settings
