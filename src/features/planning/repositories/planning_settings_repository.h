#pragma once

#include "features/planning/model/planning_settings.h"

#include <QString>

#include <functional>

namespace vadavuv::planning {

// "settings/planning_settings.json" in the settings folder. A missing, empty or unreadable file
// loads as the defaults; an unreadable one is logged, named to the user ("planning_settings.json
// could not be read: … It is kept as it is.") and never written over: saving then throws
// PlanningFileError with that text. Without a settings folder loading gives the defaults and
// saving throws PlanningFileError (nothing is written at the file-system root).
class PlanningSettingsRepository {
 public:
  explicit PlanningSettingsRepository(QString settingsDirectory,
                                      std::function<DateTime()> now = [] { return DateTime::now(); });

  QString filePath() const;
  PlanningSettings loadPlanningSettings() const;
  // Why the stored file cannot be read (a save would then be refused); empty when it can.
  QString problem() const {
    QString refusal;
    read(&refusal);
    return refusal;
  }
  // Stamps updatedAt now and keeps the first createdAt; written beside the file and renamed over it.
  void savePlanningSettings(const PlanningSettings& settings) const;

 private:
  // The stored settings, or the reason the file cannot be read (the defaults then).
  PlanningSettings read(QString* refusal) const;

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
