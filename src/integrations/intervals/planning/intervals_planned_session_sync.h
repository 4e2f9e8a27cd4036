#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

#include "integrations/intervals/planning/intervals_workout_mapper.h"

namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
enum class WorkoutType;
}  // namespace vadavuv::planning

namespace vadavuv::integrations {

class IntervalsApiClient;

// All four phases succeeded: the counts of the two pulls.
struct SyncResultSuccess {
  int workoutsSynced = 0;
  int sessionsSynced = 0;
};
// One to three phases failed.
struct SyncResultPartial {
  QString message;
  int succeededPhases = 0;
  int failedPhases = 0;
};
// Every phase failed, or an error escaped them.
struct SyncResultFailure {
  QString message;
};
using SyncResult = std::variant<SyncResultSuccess, SyncResultPartial, SyncResultFailure>;

struct IntervalsPlannedSyncOptions {
  IntervalsWorkoutUnits units;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  std::function<QString()> newId;  // random version-4 UUIDs when empty
};

// Templates and planned sessions linked both ways with the workout library and the calendar:
// pull workouts, pull events, push unlinked templates, push unlinked sessions of the range. Built
// per run; blocking, on the caller's thread.
class IntervalsPlannedSessionSyncService {
 public:
  IntervalsPlannedSessionSyncService(const IntervalsApiClient& client,
                                     std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions,
                                     std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates,
                                     IntervalsPlannedSyncOptions options = {});

  SyncResult syncPlannedSessions(const QDateTime& start, const QDateTime& end);

  // The local sport of an Intervals.icu type (any case; others give other) and back.
  static planning::WorkoutType workoutTypeFromIntervals(const QString& type);
  static QString intervalsWorkoutType(planning::WorkoutType type);

 private:
  std::optional<int> pullWorkouts();
  std::optional<int> pullEvents(const QDateTime& start, const QDateTime& end);
  std::optional<int> pushTemplates();
  std::optional<int> pushSessions(const QDateTime& start, const QDateTime& end);

  const IntervalsApiClient& client_;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions_;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates_;
  IntervalsPlannedSyncOptions options_;
};

}  // namespace vadavuv::integrations
