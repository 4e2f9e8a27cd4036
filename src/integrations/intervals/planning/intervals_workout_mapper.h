#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "utils/json.h"

namespace vadavuv::planning {
struct PlannedTrainingSession;
struct WorkoutStep;
}  // namespace vadavuv::planning

namespace vadavuv::integrations {

// What turns relative or unit-bound targets into the other side's form: the athlete's FTP (a
// pulled "%ftp" becomes watts) and the distance a stored pace is counted over (seconds per
// kilometre or per mile).
struct IntervalsWorkoutUnits {
  std::optional<double> ftp;
  double metresPerPaceUnit = 1000.0;
};

// A template's step tree to the steps of an Intervals.icu workout document and back. Functions
// only: nothing is cached or written.
class IntervalsWorkoutMapper {
 public:
  // The top-level steps of the document's "steps"; absent or null "steps" gives none.
  static std::vector<planning::WorkoutStep> fromWorkoutDoc(const Json& workoutDoc, const IntervalsWorkoutUnits& units = {});
  static planning::WorkoutStep convertStepFromIntervalsFormat(const Json& step, const IntervalsWorkoutUnits& units = {});
  static Json convertStepToIntervalsFormat(const planning::WorkoutStep& step, const IntervalsWorkoutUnits& units = {});
  // {"steps": [...]} of the top-level steps; none for an empty tree.
  static std::optional<Json> toWorkoutDoc(const std::vector<planning::WorkoutStep>& steps,
                                          const IntervalsWorkoutUnits& units = {});
};

// A planned session to a calendar event of category "WORKOUT" and back.
class IntervalsEventMapper {
 public:
  static Json plannedSessionToIntervalsEvent(qint64 workoutId, const planning::PlannedTrainingSession& session,
                                             qint64 durationSeconds);
  // Throws std::invalid_argument for an event without a readable "start_date_local": a session is
  // never put at the time of the sync.
  static planning::PlannedTrainingSession intervalsEventToPlannedSession(const Json& event, const QString& templateId,
                                                                         const QDateTime& now = QDateTime::currentDateTime());
  // 2025-03-09T07:05:00: the value's own calendar fields, no fraction and no zone.
  static QString toLocalIso8601(const QDateTime& value);
  // A local date-time text (one with a zone is read as that instant in local time); none when
  // absent or unreadable.
  static std::optional<QDateTime> parseDateTime(const Json& value);
  static QString generateSessionId(const std::optional<QString>& eventId, const QDateTime& now);
};

// The Intervals.icu id of an event or workout as text (numbers or texts); none when absent.
std::optional<QString> intervalsIdText(const Json& item);

}  // namespace vadavuv::integrations
