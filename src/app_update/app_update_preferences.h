#pragma once

#include <QString>

namespace vadavuv::app_update {

// The on/off switch of the automatic update check in the preferences store.
class AppUpdatePreferences {
 public:
  static inline const QString kAutoCheckKey = QStringLiteral("auto_check_updates_enabled");
  // Missing means on.
  static bool isAutoCheckEnabled();
  static void setAutoCheckEnabled(bool enabled);
};

}  // namespace vadavuv::app_update
