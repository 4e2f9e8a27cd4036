/*
 * Reads and writes one boolean through the shared preferences store and holds no copy, so each
 * read asks the store again.
 */
#include "app_settings/repository/app_update_preferences.h"

#include "platform/preferences_store.h"

namespace vadavuv::settings {

bool AppUpdatePreferences::isAutoCheckEnabled() {
  return platform::preferencesStore()->getBool(kAutoCheckKey).value_or(true);
}

bool AppUpdatePreferences::setAutoCheckEnabled(bool enabled) {
  return platform::preferencesStore()->setBool(kAutoCheckKey, enabled);
}

}  // namespace vadavuv::settings
