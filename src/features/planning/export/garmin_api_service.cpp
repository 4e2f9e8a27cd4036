/*
 * Sends workouts and schedules to Garmin through the backend client and turns the answers into
 * ids, results or exceptions. The request methods run inside garminRequest() and throw
 * GarminApiException, with a localised message and the HTTP status, when the answer is a refusal.
 * createOrUpdateWorkout() and the template service built on it report failure as an empty
 * optional, while exportPlannedSession() reports it in its result. Exporting schedules the workout
 * the template already has; on a 404 the workout is created anew and scheduled once more. New ids
 * are returned to the caller and not stored here.
 */
#include "features/planning/export/garmin_api_service.h"

#include "features/planning/export/garmin_workout_model_mapper.h"
#include "http/backend_client.h"
#include "http/http_types.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::planning {

namespace {

const QString kGarminApiBase = QStringLiteral("/api/garmin/workout-api");

// Templates carry ids as text while requests need numbers. Missing, empty, non-decimal or
// overflowing text gives nullopt: "123" becomes 123, "12a" nothing.
std::optional<std::int64_t> decimalId(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  bool ok = false;
  const qlonglong v = text->toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

// Runs one request operation: a GarminApiException passes, anything else becomes the fixed
// network-error message with status 0.
template <class F>
auto garminRequest(const char* networkMessage, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const GarminApiException&) {
    // Rethrown unchanged so that the HTTP status survives; exportPlannedSession() needs it to
    // recognise a 404.
    throw;
  } catch (const std::exception& e) {
    // The cause goes to the log only. The caller gets the fixed text, and status 0 tells it that
    // no HTTP refusal lies behind the error.
    getLogger().error(QString::fromLatin1(networkMessage), QString::fromUtf8(e.what()));
    throw GarminApiException(QString::fromLatin1(networkMessage), 0);
  }
}

http::HttpRequest garminJsonRequest(http::HttpRequest r) {
  bool hasType = false;
  // HTTP header names ignore case, so an existing "content-type" counts and no second header is
  // added.
  for (const auto& [name, value] : r.headers) hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
  if (!hasType) r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  return r;
}

}  // namespace

// The request methods dereference client_ without a check, so it must not be null.
GarminApiService::GarminApiService(std::shared_ptr<http::BackendClient> client) : client_(std::move(client)) {}

// Meant for failed answers. schedule picks the wording for 400, 403 and unlisted codes, while 401,
// 404, 412 and 429 read the same for both: a 500 gives the schedule sync message when schedule is
// true and the workout sync message otherwise.
QString GarminApiService::statusMessage(int status, bool schedule) {
  switch (status) {
    case 400:
      return schedule ? l10n::uiText(l10n::PlanningText::planningGarminInvalidSchedule)
                      : l10n::uiText(l10n::PlanningText::planningGarminInvalidWorkout);
    case 401: return l10n::uiText(l10n::IntegrationText::garminRefusalAuthenticationExpired);
    case 403:
      return schedule ? l10n::uiText(l10n::PlanningText::planningGarminScheduleAccessDenied)
                      : l10n::uiText(l10n::PlanningText::planningGarminWorkoutAccessDenied);
    case 404: return l10n::uiText(l10n::PlanningText::planningGarminUnavailable);
    case 412:
      return l10n::uiText(l10n::PlanningText::planningGarminMissingPermission);
    case 429: return l10n::uiText(l10n::IntegrationText::garminRefusalTooManyRequests);
    default:
      return schedule ? l10n::uiText(l10n::PlanningText::planningGarminScheduleSyncFailed)
                      : l10n::uiText(l10n::PlanningText::planningGarminWorkoutSyncFailed);
  }
}

// Only writes to the log: the workout is neither changed nor held back, so one with warnings is
// still sent, and a refusal then shows up as a status in createWorkout() or updateWorkout().
void GarminApiService::validateWorkoutStructure(const Json& w) {
  const auto name = w.find("workoutName");
  if (name == w.end() || name->is_null() || (name->is_string() && name->get<std::string>().empty()))
    getLogger().warning(QStringLiteral("Workout name is empty - Garmin API requires a non-empty workout name"));
  const auto sport = w.find("sport");
  if (sport == w.end() || sport->is_null())
    getLogger().error(QStringLiteral("Sport type is missing - this is required by Garmin API"));
  if (const auto segments = w.find("segments"); segments != w.end() && segments->is_array()) {
    for (std::size_t i = 0; i < segments->size(); ++i) {
      const Json& segment = (*segments)[i];
      if (!segment.is_object()) continue;
      const auto steps = segment.find("steps");
      // Missing, null and empty steps are reported alike. Steps of some other type pass this test
      // and are skipped without a message by the array check below.
      if (steps == segment.end() || steps->is_null() || (steps->is_array() && steps->empty())) {
        getLogger().warning(QStringLiteral("Segment %1 has no steps - workout requires at least one step").arg(i));
        continue;
      }
      if (!steps->is_array()) continue;
      // Segments and steps are counted from 0 in the messages, so "Step 0 in segment 1" is the
      // first step of the second segment.
      for (std::size_t j = 0; j < steps->size(); ++j) {
        const Json& step = (*steps)[j];
        if (!step.is_object()) continue;
        const auto target = step.find("targetType");
        if (target == step.end() || target->is_null())
          getLogger().warning(
              QStringLiteral("Step %1 in segment %2 missing targetType - Garmin API requires this field").arg(j).arg(i));
        if (const auto id = step.find("stepId"); id != step.end() && !id->is_null())
          getLogger().warning(QStringLiteral("Step %1 contains stepId - this should not be sent to Garmin API").arg(j));
      }
    }
  }
  // A key that is present but null passes without a warning; just one that carries a value is
  // reported.
  for (const char* key : {"workoutId", "ownerId", "createdDate", "updatedDate"}) {
    if (const auto it = w.find(key); it != w.end() && !it->is_null())
      getLogger().warning(QString::fromLatin1(key) +
                          QStringLiteral(" is set in request - this is server-generated and should not be sent"));
  }
}

// Failure comes in two forms: a status other than 200 throws, while a 200 whose body holds no
// integer workoutId gives nullopt.
std::optional<std::int64_t> GarminApiService::createWorkout(const Json& workout) const {
  return garminRequest("Network error while creating workout", [&]() -> std::optional<std::int64_t> {
    const auto r = client_->send(garminJsonRequest(http::HttpRequest::post(kGarminApiBase + QStringLiteral("/workout"), workout)));
    if (r.status != 200) {
      const QString message = statusMessage(r.status, false);
      getLogger().error(QStringLiteral("Failed to create workout: %1 - ").arg(r.status) + message);
      throw GarminApiException(message, r.status);
    }
    const auto body = r.jsonBody();
    if (!body || !body->is_object()) return std::nullopt;
    const auto id = body->find("workoutId");
    if (id == body->end() || !id->is_number_integer()) return std::nullopt;
    return id->get<std::int64_t>();
  });
}

QString GarminApiService::updateWorkout(std::int64_t workoutId, const Json& workout) const {
  return garminRequest("Network error while updating workout", [&] {
    const auto r = client_->send(garminJsonRequest(
        http::HttpRequest::put(kGarminApiBase + QStringLiteral("/workout/") + QString::number(workoutId), workout)));
    // A 204 carries no body, and none is needed: the answer is not read, and the id passed in is
    // returned as text.
    if (r.status != 200 && r.status != 204) {
      const QString message = statusMessage(r.status, false);
      getLogger().error(QStringLiteral("Failed to update workout: %1 - ").arg(r.status) + message);
      throw GarminApiException(message, r.status);
    }
    return QString::number(workoutId);
  });
}

std::optional<std::int64_t> GarminApiService::createWorkoutSchedule(std::int64_t workoutId, const QDateTime& date) const {
  return garminRequest("Network error while creating schedule", [&]() -> std::optional<std::int64_t> {
    Json body = Json::object();
    body["workoutId"] = workoutId;
    // Just the calendar day is sent, taken in local time: 23:30 UTC on the 4th is sent as the 5th
    // where local time is two hours ahead.
    body["date"] = date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const auto r = client_->send(garminJsonRequest(http::HttpRequest::post(kGarminApiBase + QStringLiteral("/schedule/"), body)));
    if (r.status != 200) {
      const QString message = statusMessage(r.status, true);
      getLogger().error(QStringLiteral("Failed to create workout schedule: %1 - ").arg(r.status) + message);
      throw GarminApiException(message, r.status);
    }
    const auto answer = r.jsonBody();
    if (!answer) return std::nullopt;
    // Two shapes of answer are accepted: a bare 42 and an object with "scheduleId": 42 both give
    // 42. Anything else gives nullopt, which the export methods report as a failed schedule.
    if (answer->is_number_integer()) return answer->get<std::int64_t>();
    if (answer->is_object()) {
      const auto id = answer->find("scheduleId");
      if (id != answer->end() && id->is_number_integer()) return id->get<std::int64_t>();
    }
    return std::nullopt;
  });
}

// The presence of workoutId decides the path: without it the workout is posted and the id from the
// answer returned; with 7 it is a PUT to /workout/7 and the result is "7".
std::optional<QString> GarminApiService::createOrUpdateWorkout(const GarminWorkout& workout) const {
  try {
    getLogger().info(QStringLiteral("Creating or updating Garmin workout: ") + workout.workoutName + QStringLiteral(" (ID: ") +
                     (workout.workoutId ? QString::number(*workout.workoutId) : QStringLiteral("null")) +
                     QStringLiteral(")"));
    const Json json = workout.toJson();
    validateWorkoutStructure(json);
    if (!workout.workoutId) {
      const auto id = createWorkout(json);
      if (!id) return std::nullopt;
      return QString::number(*id);
    }
    return updateWorkout(*workout.workoutId, json);
  } catch (const std::exception& e) {
    // What is caught here becomes an empty optional, the same answer as for a created workout that
    // came back without an id, so the log alone holds the cause.
    getLogger().error(QStringLiteral("Error in createOrUpdateWorkout"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

// Does not return false: success gives true, and a status of 300 or more throws. That includes
// 404, so a caller that does not mind a workout already being gone has to catch it.
bool GarminApiService::deleteWorkout(std::int64_t workoutId) const {
  return garminRequest("Network error while deleting workout", [&] {
    getLogger().info(QStringLiteral("Deleting Garmin workout ") + QString::number(workoutId));
    const auto r = client_->send(
        garminJsonRequest(http::HttpRequest::del(kGarminApiBase + QStringLiteral("/workout/") + QString::number(workoutId))));
    if (r.status >= 300) {
      const QString message = statusMessage(r.status, false);
      getLogger().error(QStringLiteral("Failed to delete workout %1: %2 - ").arg(workoutId).arg(r.status) + message);
      throw GarminApiException(message, r.status);
    }
    return true;
  });
}

// Keeps the same contract as deleteWorkout(), with the schedule wording for refusals.
bool GarminApiService::deleteWorkoutSchedule(std::int64_t scheduleId) const {
  return garminRequest("Network error while deleting schedule", [&] {
    getLogger().info(QStringLiteral("Deleting Garmin schedule ") + QString::number(scheduleId));
    const auto r = client_->send(
        garminJsonRequest(http::HttpRequest::del(kGarminApiBase + QStringLiteral("/schedule/") + QString::number(scheduleId))));
    if (r.status >= 300) {
      const QString message = statusMessage(r.status, true);
      getLogger().error(QStringLiteral("Failed to delete schedule %1: %2 - ").arg(scheduleId).arg(r.status) + message);
      throw GarminApiException(message, r.status);
    }
    return true;
  });
}

std::vector<GarminWorkout> GarminApiService::getWorkouts() const {
  return garminRequest("Network error while fetching workouts", [&] {
    getLogger().info(QStringLiteral("Fetching workouts from Garmin API V2"));
    const auto r = client_->send(garminJsonRequest(http::HttpRequest::get(kGarminApiBase + QStringLiteral("/workout"))));
    if (r.status != 200) {
      const QString message = statusMessage(r.status, false);
      getLogger().error(QStringLiteral("Failed to fetch workouts: %1 - ").arg(r.status) + message);
      throw GarminApiException(message, r.status);
    }
    const auto body = r.jsonBody();
    // garminRequest() turns this into its fixed message with status 0, so to the caller a body of
    // the wrong shape looks like a lost connection; this text reaches the log alone.
    if (!body || !body->is_array()) throw std::runtime_error("the workout list is not an array");
    std::vector<GarminWorkout> out;
    out.reserve(body->size());
    for (const auto& item : *body) {
      // One workout that does not read is left out alone.
      try {
        out.push_back(GarminWorkout::fromJson(item));
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Skipping a Garmin workout that cannot be read"), QString::fromUtf8(e.what()));
      }
    }
    // Counts the workouts that could be read, which is fewer than were received when some were
    // skipped.
    getLogger().info(QStringLiteral("Successfully fetched %1 workouts from Garmin V2").arg(out.size()));
    return out;
  });
}

// The template must already have been synced: without a Garmin workout id the export stops with a
// message and creates nothing.
GarminApiExportResult GarminApiService::exportPlannedSession(const PlannedTrainingSession& session,
                                                             const TrainingSessionTemplate& t) const {
  getLogger().info(QStringLiteral("Scheduling planned session ") + session.id + QStringLiteral(" to Garmin API"));
  GarminApiExportResult result;
  if (!t.garminWorkoutId || t.garminWorkoutId->isEmpty()) {
    getLogger().warning(QStringLiteral("Template ") + t.id + QStringLiteral(" has no Garmin workout id"));
    result.errorMessage = l10n::uiText(l10n::PlanningText::planningGarminTemplateNotSynced);
    return result;
  }
  // Parsed before a request is made, so an id that is not a decimal number ends the export without
  // network traffic.
  const auto id = decimalId(t.garminWorkoutId);
  if (!id) {
    result.errorMessage = QStringLiteral("Invalid Garmin workout ID: ") + *t.garminWorkoutId;
    return result;
  }
  try {
    const auto scheduleId = createWorkoutSchedule(*id, session.scheduledDate);
    // Set before the schedule id is checked, so a result without a schedule still names the
    // workout.
    result.workoutId = t.garminWorkoutId;
    if (!scheduleId) {
      result.errorMessage = l10n::uiText(l10n::PlanningText::planningGarminScheduleFailed);
      return result;
    }
    result.success = true;
    result.scheduleId = QString::number(*scheduleId);
    return result;
  } catch (const GarminApiException& e) {
    // A 404 is taken to mean that Garmin no longer has the workout. The retry calls
    // createWorkoutSchedule() itself and does not come back to this method, so there is at most
    // one retry and no loop.
    if (e.statusCode() == 404) {
      getLogger().warning(QStringLiteral("Workout ") + *t.garminWorkoutId + QStringLiteral(" not found in Garmin for session ") +
                          session.id + QStringLiteral(". Attempting to recreate workout..."));
      return retryWithRecreatedWorkout(session, t);
    }
    // A statusCode of 0 here comes from garminRequest() and stands for a request without a usable
    // answer.
    result.errorMessage = e.message();
    result.statusCode = e.statusCode();
    return result;
  } catch (const std::exception& e) {
    result.errorMessage = QStringLiteral("Unexpected error scheduling session to Garmin: ") + QString::fromUtf8(e.what());
    return result;
  }
}

GarminApiExportResult GarminApiService::retryWithRecreatedWorkout(const PlannedTrainingSession& session,
                                                                  const TrainingSessionTemplate& t) const {
  GarminApiExportResult result;
  try {
    // The template service is a temporary built over this same object; its
    // recreateWorkoutForTemplate() calls back into createOrUpdateWorkout().
    const auto newId = GarminTemplateExportService(*this).recreateWorkoutForTemplate(t);
    if (!newId) {
      result.errorMessage =
          QStringLiteral("Failed to recreate workout in Garmin. The template may have invalid configuration.");
      return result;
    }
    const auto id = decimalId(newId);
    if (!id) {
      result.errorMessage = QStringLiteral("Invalid recreated workout ID: ") + *newId + QStringLiteral(" for session ") + session.id;
      return result;
    }
    getLogger().info(QStringLiteral("Retrying schedule creation for session ") + session.id +
                     QStringLiteral(" with recreated workout ID: ") + *newId);
    // Set before scheduling, on a result declared outside the try, so the new id reaches the
    // caller even when the schedule call throws. The template is const here and still carries the
    // old id.
    result.workoutId = newId;
    const auto scheduleId = createWorkoutSchedule(*id, session.scheduledDate);
    if (!scheduleId) {
      result.errorMessage =
          QStringLiteral("Failed to create schedule even after recreating workout for session ") + session.id;
      return result;
    }
    result.success = true;
    result.scheduleId = QString::number(*scheduleId);
    return result;
  } catch (const GarminApiException& e) {
    result.errorMessage =
        QStringLiteral("Garmin API error during retry for session ") + session.id + QStringLiteral(": ") + e.message();
    // A second 404 ends here as an ordinary failure with its status.
    result.statusCode = e.statusCode();
    return result;
  } catch (const std::exception& e) {
    result.errorMessage = QStringLiteral("Unexpected error during workout recreation retry for session ") + session.id +
                          QStringLiteral(": ") + QString::fromUtf8(e.what());
    return result;
  }
}

std::optional<QString> GarminTemplateExportService::syncTemplateToGarmin(const TrainingSessionTemplate& t) const {
  try {
    getLogger().info(QStringLiteral("Starting Garmin sync for template: ") + t.title);
    GarminWorkout workout = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(t);
    // A missing or non-decimal id becomes nullopt, which makes createOrUpdateWorkout() create
    // instead of update: "123" updates workout 123, while "abc" leads to a new one.
    workout.workoutId = decimalId(t.garminWorkoutId);
    const auto id = api_.createOrUpdateWorkout(workout);
    if (!id) {
      getLogger().warning(QStringLiteral("Failed to sync template ") + t.id + QStringLiteral(" to Garmin"));
      return std::nullopt;
    }
    getLogger().info(QStringLiteral("Successfully synced template ") + t.id + QStringLiteral(" to Garmin with ID: ") + *id);
    // The template itself is not changed, so the caller has to keep this id on it; without one,
    // the next sync creates another workout.
    return id;
  } catch (const std::exception& e) {
    // The conversion runs inside the try as well, so a template the mapper rejects with an
    // exception also ends as an empty optional.
    getLogger().error(QStringLiteral("Error syncing template to Garmin"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

std::optional<QString> GarminTemplateExportService::recreateWorkoutForTemplate(const TrainingSessionTemplate& t) const {
  try {
    // The word "null" serves the log messages only and is not sent to Garmin.
    const QString oldId = t.garminWorkoutId.value_or(QStringLiteral("null"));
    getLogger().info(QStringLiteral("Recreating stale Garmin workout for template: ") + t.title + QStringLiteral(" (old ID: ") +
                     oldId + QStringLiteral(")"));
    GarminWorkout workout = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(t);
    // Clearing the id forces the create path; with the old one, createOrUpdateWorkout() would send
    // an update to the very workout that was reported as not found.
    workout.workoutId.reset();
    const auto id = api_.createOrUpdateWorkout(workout);
    if (!id) {
      getLogger().warning(QStringLiteral("Failed to recreate workout for template ") + t.id);
      return std::nullopt;
    }
    getLogger().info(QStringLiteral("Successfully recreated workout for template ") + t.id + QStringLiteral(": old ID=") +
                     oldId + QStringLiteral(", new ID=") + *id);
    return id;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error recreating workout for template"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

}  // namespace vadavuv::planning
