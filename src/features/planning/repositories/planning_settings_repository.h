#pragma once

#include "features/planning/model/planning_settings.h"

#include <QString>

#include <functional>

namespace vadavuv::planning {

// "settings/planning_settings.json" in the settings folder. A missing, empty or unreadable file
// loads as the defaults; without a settings folder loading gives the defaults and saving throws
// PlanningFileError (nothing is written at the file-system root).
class PlanningSettingsRepository {
 public:
  explicit PlanningSettingsRepository(QString settingsDirectory,
                                      std::function<DateTime()> now = [] { return DateTime::now(); });

  QString filePath() const;
  PlanningSettings loadPlanningSettings() const;
  // Stamps updatedAt now and keeps the first createdAt; written beside the file and renamed over it.
  void savePlanningSettings(const PlanningSettings& settings) const;

 private:
  QString directory_;
  std::function<DateTime()> now_;
};

inline PlanningSettings loadPlanningSettings(const QString& settingsDirectory) {
  return PlanningSettingsRepository(settingsDirectory).loadPlanningSettings();
}
inline void savePlanningSettings(const QString& settingsDirectory, const PlanningSettings& settings) {
  PlanningSettingsRepository(settingsDirectory).savePlanningSettings(settings);
}

}  // namespace vadavuv::planning
