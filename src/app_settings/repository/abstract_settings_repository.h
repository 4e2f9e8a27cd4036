#pragma once

#include <QString>

#include "utils/result.h"

#include "app_settings/settings_model/settings_model.h"

namespace vadavuv::settings {

// Reads and writes the one settings record. No operation raises to its caller; a save reports
// its outcome, with the reason when it failed.
class AbstractSettingsRepository {
 public:
  virtual ~AbstractSettingsRepository() = default;
  virtual SettingsModel loadSettings() = 0;
  virtual Result<void, QString> saveSettings(const SettingsModel& settings) = 0;
  virtual bool validateDirectory(const QString& path) = 0;
};

}  // namespace vadavuv::settings
