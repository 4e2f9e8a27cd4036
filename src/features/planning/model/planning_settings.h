#pragma once

#include "utils/json.h"
#include "utils/date_time.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::planning {

// Where templates and planned sessions go besides the planning files.
struct PlanningSettings {
  bool garminExportEnabled = false;  // FIT workout files into the planned-workout folder
  bool garminApiExportEnabled = false;
  bool intervalsPlannedSessionSyncEnabled = false;
  bool appleWatchAutoExportEnabled = false;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> createdAt;

  bool operator==(const PlanningSettings&) const = default;

  Json toMap() const;
  std::string toJson() const;
  // Throws PlanningRecordError for a switch that is not a boolean or a time that does not read.
  static PlanningSettings fromMap(const Json& map);
  QString toString() const;

  // The base directory followed by "/GarminPlannedWorkoutFitFiles", joined as text.
  static QString getGarminExportPath(const QString& baseDirectory);
};

}  // namespace vadavuv::planning
