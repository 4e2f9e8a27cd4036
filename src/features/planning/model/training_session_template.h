#pragma once

#include "features/planning/model/planning_record_reader.h"

#include "data/integration_metadata.h"
#include "features/planning/model/workout_step.h"
#include "utils/versioning/versionable.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::planning {

// The sport of a template, in its declaration order; stored by value name.
enum class WorkoutType { swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other };

QString enumName(WorkoutType v);
QString textForm(WorkoutType v);

// A reusable workout: a sport, planned totals and a tree of steps. A copy keeps every field,
// the version fields included; those are set only when built or read.
struct TrainingSessionTemplate : Versionable {
  TrainingSessionTemplate() = default;
  TrainingSessionTemplate(QString id, QString title, WorkoutType workoutType, QDateTime createdDate,
                          VersionFields version = {})
      : id(std::move(id)), title(std::move(title)), workoutType(workoutType), createdDate(std::move(createdDate)),
        version_(std::move(version)) {}

  QString id;
  QString title;
  std::optional<QString> description;
  WorkoutType workoutType = WorkoutType::other;
  std::optional<double> totalTimePlanned;  // hours
  std::optional<double> distancePlanned;   // metres
  std::optional<double> tssPlanned;
  std::optional<double> ifPlanned;
  std::optional<double> caloriesPlanned;
  std::optional<double> energyPlanned;
  std::optional<double> elevationGainPlanned;  // metres
  std::vector<WorkoutStep> structure;
  QString structureDisplayUnit = QStringLiteral("meter");
  std::vector<QString> tagIds;
  QDateTime createdDate;
  std::optional<QDateTime> modifiedDate;
  std::optional<QString> garminWorkoutId;
  std::optional<integrations::IntegrationMetadata> integration;

  std::optional<QString> fileVersion() const override { return version_.fileVersion; }
  std::optional<DateTime> updatedAt() const override { return version_.updatedAt; }
  std::optional<DateTime> createdAt() const override { return version_.createdAt; }

  Json toMap() const;
  // Compact JSON text of toMap().
  std::string toJson() const;
  // Throws PlanningRecordError (or the version and integration readers' errors) for a record
  // that cannot be read or holds more than kTemplateMaxSteps steps.
  static TrainingSessionTemplate fromMap(const Json& map);
  static TrainingSessionTemplate fromMap(const RecordValue& map);
  QString toString() const;

  // Same id, title and sport.
  bool operator==(const TrainingSessionTemplate& other) const {
    return id == other.id && title == other.title && workoutType == other.workoutType;
  }

 private:
  VersionFields version_;
};

// The number of nodes of a step tree (a repeat block counts itself and its nested steps).
int countStepNodes(const std::vector<WorkoutStep>& steps);

// The most step nodes a template holds: as many as a FIT workout file can (its step indexes and
// count are 16-bit, the all-ones value meaning "none"). A stored template with more is refused
// before its steps are built.
inline constexpr int kTemplateMaxSteps = 0xFFFE;

}  // namespace vadavuv::planning
