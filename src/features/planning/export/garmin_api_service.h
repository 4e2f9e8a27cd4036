#pragma once

#include "features/planning/export/garmin_workout.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::planning {

// A refusal of the Garmin workout proxy in words fit for the user; status 0 when there was no
// usable answer.
class GarminApiException : public std::runtime_error {
 public:
  GarminApiException(const QString& message, int statusCode)
      : std::runtime_error(message.toStdString()), message_(message), statusCode_(statusCode) {}
  const QString& message() const { return message_; }
  int statusCode() const { return statusCode_; }

 private:
  QString message_;
  int statusCode_;
};

struct GarminApiExportResult {
  bool success = false;
  std::optional<QString> workoutId;
  std::optional<QString> scheduleId;
  std::optional<QString> errorMessage;
  std::optional<int> statusCode;
};

// The client of the backend's Garmin workout proxy ("/api/garmin/workout-api"). Blocking: callers
// run it off the UI thread.
class GarminApiService {
 public:
  explicit GarminApiService(std::shared_ptr<http::BackendClient> client);

  // Schedules the template's workout on the session's day; recreates the workout once when
  // Garmin no longer knows it. Never throws.
  GarminApiExportResult exportPlannedSession(const PlannedTrainingSession& session,
                                             const TrainingSessionTemplate& workoutTemplate) const;
  // Creates the workout (no id) or replaces it; the id as text, nothing on any failure.
  std::optional<QString> createOrUpdateWorkout(const GarminWorkout& workout) const;
  // Throw GarminApiException.
  bool deleteWorkout(std::int64_t workoutId) const;
  bool deleteWorkoutSchedule(std::int64_t scheduleId) const;
  std::vector<GarminWorkout> getWorkouts() const;

  // The status table's text for a refused answer.
  static QString statusMessage(int status, bool schedule);

 private:
  std::optional<std::int64_t> createWorkout(const Json& workout) const;
  QString updateWorkout(std::int64_t workoutId, const Json& workout) const;
  std::optional<std::int64_t> createWorkoutSchedule(std::int64_t workoutId, const QDateTime& date) const;
  GarminApiExportResult retryWithRecreatedWorkout(const PlannedTrainingSession& session,
                                                  const TrainingSessionTemplate& workoutTemplate) const;
  static void validateWorkoutStructure(const Json& workout);

  std::shared_ptr<http::BackendClient> client_;
};

// Keeps a template and its Garmin workout in step; returns the id the template should carry.
class GarminTemplateExportService {
 public:
  explicit GarminTemplateExportService(const GarminApiService& api) : api_(api) {}
  std::optional<QString> syncTemplateToGarmin(const TrainingSessionTemplate& t) const;
  // Always a new workout; the old one stays in Garmin.
  std::optional<QString> recreateWorkoutForTemplate(const TrainingSessionTemplate& t) const;

 private:
  const GarminApiService& api_;
};

}  // namespace vadavuv::planning
