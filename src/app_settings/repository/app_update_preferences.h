#pragma once

#include <QString>

namespace vadavuv::settings {

// The on/off switch of the automatic update check in the preferences store (the update service
// follows it; the settings toggle it).
class AppUpdatePreferences {
 public:
  static inline const QString kAutoCheckKey = QStringLiteral("auto_check_updates_enabled");
  // Missing means on.
  static bool isAutoCheckEnabled();
  // False when the preferences store did not take the value.
  static bool setAutoCheckEnabled(bool enabled);
};

}  // namespace vadavuv::settings
