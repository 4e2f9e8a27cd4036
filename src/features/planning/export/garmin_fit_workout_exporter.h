#pragma once

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vadavuv::planning {

// Writes planned sessions as FIT workout files (file_id, workout, schedule, one workout_step per
// node of the step tree, a repeat step after the steps it repeats) for copying onto a watch.
class GarminFitWorkoutExporter {
 public:
  struct Options {
    // Stored paces are seconds per mile instead of per kilometre.
    bool pacePerMile = false;
    std::function<qint64()> nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
  };

  // The most steps one workout file holds, as many as a template may.
  static constexpr int kMaxWorkoutSteps = kTemplateMaxSteps;
  // Why the template cannot be written as a workout file (more steps than the file holds), or
  // empty when it can.
  static QString unwritableReason(const TrainingSessionTemplate& workoutTemplate);

  // planned-session id -> path of its file; a session whose file failed is logged and left out.
  // Throws PlanningFileError only when the folder cannot be created. Each file is written beside
  // its name and renamed over it, the files' data synced to disk together, not once a file.
  static QHash<QString, QString> exportPlannedSessions(const QString& folder,
                                                       const std::vector<PlannedTrainingSession>& sessions,
                                                       const std::vector<TrainingSessionTemplate>& templates,
                                                       const Options& options);

  // The file of one session; a template without steps (or none) gives the one-step basic file.
  // Throws for a target that cannot be converted (a pace of zero) and, as PlanningFileError, for
  // a template with more steps than the file holds.
  static std::vector<std::uint8_t> workoutFileBytes(const PlannedTrainingSession& session,
                                                    const TrainingSessionTemplate* workoutTemplate,
                                                    const Options& options);
  // "2025-03-14_0730_Tempo_run_hills_workout.fit"; "basic_workout" without a template.
  static QString fileName(const PlannedTrainingSession& session, const TrainingSessionTemplate* workoutTemplate);

  // FIT codes.
  static int sportCode(WorkoutType type);
  static int intensityCode(IntensityClass intensity);
};

}  // namespace vadavuv::planning
