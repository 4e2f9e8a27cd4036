/*
 * Lists and creates planned training sessions and templates over HTTP, and lists metrics and sport
 * types. The two creating handlers read a JSON object from the body, check its fields one after
 * another, build the model objects and hand them to a use case from services, so a refused field
 * means nothing was saved. The two list handlers read a repository and then ask it whether the
 * file was refused, since an empty list alone would not show that. Exceptions other than
 * ApiException are caught in the handlers and wrapped in one, with the cause as detail.
 */
#include "local_http_api/api_error.h"
#include "local_http_api/api_pipeline.h"
#include "local_http_api/routes/routes.h"

#include "core/canonical_metrics.h"
#include "core/query_row.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "local_http_api/api_limits.h"
#include "utils/json_reader.h"
#include "utils/storage_folder.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>
#include <QDir>

namespace vadavuv::local_http_api {

namespace {

// Throws, so code after a failed check is not reached and may dereference the value just checked.
[[noreturn]] void trainingBadRequest(const QString& message) { throw ApiException(ApiError::badRequest(message)); }

// An absent value is written as JSON null, so the key is present in the answer whether or not the
// record has a value.
Json optionalText(const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(); }
Json optionalNumber(const std::optional<double>& n) { return n ? Json(*n) : Json(); }

// Returns the body only if it is a JSON object; an empty body gets its own message, while broken
// JSON and other kinds such as a list share one. The parser's own error text is not passed on.
Json bodyObject(const ApiRequest& request) {
  const QByteArray& text = request.body();
  if (text.isEmpty()) trainingBadRequest(QStringLiteral("Request body is required"));
  auto read = readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), bodyJsonLimits(request));
  // value() may be asked only after isFailure() has said no; the short circuit of || keeps that
  // order.
  if (read.isFailure() || !read.value().is_object()) trainingBadRequest(QStringLiteral("Invalid JSON format in request body"));
  return std::move(read.value());
}

// A client's text as an error message repeats it: never more than a line of it.
QString excerpt(const QString& text) {
  // Counted in QChar units: a text of 80 comes back whole, one of 81 is cut to 80 and gets the
  // ellipsis.
  constexpr qsizetype kMax = 80;
  return text.size() <= kMax ? text : text.left(kMax) + QStringLiteral("…");
}

// A refused scheduledDates element as the message names it: a text or a number as written, a
// list or an object by its kind only.
QString describeElement(const Json& element) {
  // Taken as text and not through dump(), which would add quotes and escapes to what the client
  // wrote.
  if (element.is_string()) return excerpt(QString::fromStdString(element.get<std::string>()));
  if (element.is_array()) return QStringLiteral("(a list)");
  if (element.is_object()) return QStringLiteral("(an object)");
  // Reached by numbers, booleans and null, which dump() writes as JSON does, for example null or
  // 42.
  return excerpt(QString::fromStdString(element.dump()));
}

// A text field; a present value of another kind is a fault of the request's shape.
std::optional<QString> textField(const Json& body, const char* key) {
  const auto it = body.find(key);
  // A field set to null counts as not given, so clients may send optional fields as null.
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be text");
  return QString::fromStdString(it->get<std::string>());
}

// Reports a bad date as nullopt and does not throw, because its two uses word the refusal
// differently: one for the single date, one naming the list element.
std::optional<QDateTime> parseScheduleDate(const QString& text) {
  const auto at = core::parseIsoDateTime(text);
  if (!at) return std::nullopt;
  return at->toQDateTime();
}

// Finds the enum value whose enumName equals the text, ignoring case. Spaces are not trimmed here,
// and nullopt means no match.
template <class E, std::size_t N>
std::optional<E> matchName(const QString& text, const std::array<E, N>& values) {
  for (E v : values)
    if (planning::enumName(v).compare(text, Qt::CaseInsensitive) == 0) return v;
  return std::nullopt;
}

// Writes the valid names for an error message. Callers pass the same array they gave to matchName,
// so the message lists exactly what is accepted.
template <class E, std::size_t N>
QString namesOf(const std::array<E, N>& values) {
  QStringList out;
  for (E v : values) out << planning::enumName(v);
  return out.join(QStringLiteral(", "));
}

// The statuses a client may set. A new enum value is refused, and missing from the error message,
// until it is added here and the array size is raised.
constexpr std::array<planning::PlannedSessionStatus, 4> kStatuses{
    planning::PlannedSessionStatus::scheduled, planning::PlannedSessionStatus::completed,
    planning::PlannedSessionStatus::skipped, planning::PlannedSessionStatus::rescheduled};

// Works like kStatuses, for the workoutType of a new template.
constexpr std::array<planning::WorkoutType, 10> kWorkoutTypes{
    planning::WorkoutType::swim,     planning::WorkoutType::bike, planning::WorkoutType::run,
    planning::WorkoutType::xTrain,   planning::WorkoutType::mtb,  planning::WorkoutType::strength,
    planning::WorkoutType::xcSki,    planning::WorkoutType::rowing, planning::WorkoutType::walk,
    planning::WorkoutType::other};

// Starts with a full stop because it is appended to messages that end without one.
const QString kIsoHint = QStringLiteral(". Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")");

// A list read from a file that was refused is no list: a client taking it for one would drop
// every record it holds.
template <class Repository>
void throwIfRefused(const Repository& repository) {
  if (const QString problem = repository.problem(); !problem.isEmpty()) throw std::runtime_error(problem.toStdString());
}

// Nor is a list read while the storage folder is gone (an unmounted drive): its files are not
// missing, only out of reach.
void throwIfStorageGone() {
  if (const auto gone = missingStorageRoot())
    throw std::runtime_error(QStringLiteral("the storage folder %1 is gone (moved, deleted or its drive unmounted); nothing can be listed")
                                 .arg(QDir::toNativeSeparators(*gone))
                                 .toStdString());
}

}  // namespace

// Without a repository the answer is still a success, with an empty list and a count of 0. A
// storage folder that is gone or a refused file is an error instead, so a client can tell "none"
// from "could not read".
ApiResponse handleListSessions(const LocalHttpApiServices& services) {
  try {
    Json list = Json::array();
    if (services.plannedSessions) {
      // Checked before the read, so that an unreachable folder is reported by name and not as an
      // empty list.
      throwIfStorageGone();
      const auto sessions = services.plannedSessions->getPlannedSessions();
      throwIfRefused(*services.plannedSessions);
      for (const auto& s : sessions) {
        Json e = Json::object();
        e["id"] = s.id.toStdString();
        e["templateId"] = s.templateId.toStdString();
        e["scheduledDate"] = isoText(s.scheduledDate).toStdString();
        e["status"] = planning::enumName(s.status).toStdString();
        e["notes"] = optionalText(s.notes);
        e["createdDate"] = isoText(s.createdDate).toStdString();
        list.push_back(std::move(e));
      }
    }
    // Taken before the move: the list is emptied into the answer before the count is placed in it.
    const auto count = list.size();
    return ApiResponse::json(200, Json{{"success", true}, {"sessions", std::move(list)}, {"count", count}});
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error listing planned training sessions via HTTP API"), QString::fromUtf8(e.what()));
    throw ApiException(ApiError::internalServerError(QStringLiteral("Failed to list planned training sessions"), QString::fromUtf8(e.what())));
  }
}

// Follows handleListSessions step for step, with the same difference between no repository and an
// unreadable one.
ApiResponse handleListTemplates(const LocalHttpApiServices& services) {
  try {
    Json list = Json::array();
    if (services.templates) {
      throwIfStorageGone();
      const auto templates = services.templates->getTemplates();
      throwIfRefused(*services.templates);
      for (const auto& t : templates) {
        Json e = Json::object();
        e["id"] = t.id.toStdString();
        e["title"] = t.title.toStdString();
        e["description"] = optionalText(t.description);
        e["workoutType"] = planning::enumName(t.workoutType).toStdString();
        e["totalTimePlanned"] = optionalNumber(t.totalTimePlanned);
        e["distancePlanned"] = optionalNumber(t.distancePlanned);
        // Only the number of steps goes out, not the steps themselves.
        e["structureSteps"] = t.structure.size();
        Json tags = Json::array();
        for (const QString& id : t.tagIds) tags.push_back(id.toStdString());
        e["tagIds"] = std::move(tags);
        e["createdDate"] = isoText(t.createdDate).toStdString();
        list.push_back(std::move(e));
      }
    }
    const auto count = list.size();
    return ApiResponse::json(200, Json{{"success", true}, {"templates", std::move(list)}, {"count", count}});
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error listing training templates via HTTP API"), QString::fromUtf8(e.what()));
    throw ApiException(ApiError::internalServerError(QStringLiteral("Failed to list training templates"), QString::fromUtf8(e.what())));
  }
}

// Schedules one template on one or several dates. Dates, status, notes and template are settled
// before anything is built, and all sessions go to the use case in a single call, so one bad date
// among many refuses the whole request.
ApiResponse handleScheduleSession(const ApiRequest& request, const LocalHttpApiServices& services) {
  try {
    const Json body = bodyObject(request);
    const auto templateId = textField(body, "templateId");
    if (!templateId || templateId->trimmed().isEmpty()) trainingBadRequest(QStringLiteral("Field \"templateId\" is required and cannot be empty"));
    const auto single = textField(body, "scheduledDate");
    // An iterator into body, which therefore has to outlive every use of it below.
    const auto many = body.find("scheduledDates");
    // An empty list or a value that is not a list counts as not given: alone it leads to the "must
    // be provided" refusal, and beside a scheduledDate it is ignored.
    const bool hasMany = many != body.end() && many->is_array() && !many->empty();
    if (!single && !hasMany) trainingBadRequest(QStringLiteral("Either \"scheduledDate\" or \"scheduledDates\" must be provided"));
    if (single && hasMany) trainingBadRequest(QStringLiteral("Provide either \"scheduledDate\" or \"scheduledDates\", not both"));
    std::vector<QDateTime> dates;
    if (single) {
      const auto at = parseScheduleDate(*single);
      if (!at) trainingBadRequest(QStringLiteral("Invalid scheduledDate format") + kIsoHint);
      // After the two checks above exactly one form is present, so the else branch may use many as
      // a list that is not empty.
      dates.push_back(*at);
    } else {
      // Tested before the loop, so an oversized list is refused without parsing its dates. A list
      // of exactly kMaxScheduledDates passes.
      if (many->size() > static_cast<std::size_t>(kMaxScheduledDates))
        trainingBadRequest(QStringLiteral("Too many dates in \"scheduledDates\": at most %1 per request").arg(kMaxScheduledDates));
      for (const Json& element : *many) {
        // An element that is not text skips the parser and ends in the same refusal as an
        // unreadable date, where describeElement names it.
        const auto at = element.is_string() ? parseScheduleDate(QString::fromStdString(element.get<std::string>())) : std::nullopt;
        if (!at) trainingBadRequest(QStringLiteral("Invalid date format in scheduledDates: ") + describeElement(element) + kIsoHint);
        dates.push_back(*at);
      }
    }
    // The default applies when the field is absent or null; other text has to match a name in
    // kStatuses.
    const QString statusText = textField(body, "status").value_or(QStringLiteral("scheduled"));
    const auto status = matchName(statusText, kStatuses);
    if (!status)
      trainingBadRequest(QStringLiteral("Invalid status: %1. Valid statuses: %2").arg(excerpt(statusText), namesOf(kStatuses)));
    const auto notes = textField(body, "notes");
    // The template is looked up unless the client sends false, which allows scheduling for an ID
    // that is not in the list.
    bool validateTemplate = true;
    if (const auto it = body.find("validateTemplate"); it != body.end() && !it->is_null()) {
      if (!it->is_boolean()) throw std::invalid_argument("\"validateTemplate\" must be a boolean");
      validateTemplate = it->get<bool>();
    }
    if (validateTemplate) {
      const auto templates = services.templates ? services.templates->getTemplates() : std::vector<planning::TrainingSessionTemplate>{};
      // Has to come before the search: a refused file would otherwise look like a list without the
      // template and be answered with "not found".
      if (services.templates) throwIfRefused(*services.templates);
      if (std::none_of(templates.begin(), templates.end(), [&](const auto& t) { return t.id == *templateId; })) {
        QStringList available;
        // Both values go into one arg() call, which fills the placeholders in one pass. Chained
        // calls would also replace a "%2" that happens to stand in an ID.
        for (const auto& t : templates) available << QStringLiteral("%1 (%2)").arg(t.id, t.title);
        throw ApiException(ApiError::notFound(QStringLiteral("Template with ID \"%1\" not found").arg(excerpt(*templateId)),
                                              QStringLiteral("Available templates: ") + available.join(QStringLiteral(", "))));
      }
    }
    // Asked only after the input checks, so a faulty request hears about its own error first.
    if (!services.savePlannedSession) throw std::runtime_error("planned sessions cannot be saved here");
    std::vector<planning::PlannedTrainingSession> sessions;
    sessions.reserve(dates.size());
    for (const QDateTime& date : dates) {
      // Every date gets its own session with a fresh ID. The IDs are made here, before saving, and
      // the answer reports them from the same objects.
      planning::PlannedTrainingSession s(Uuid().v4(), templateId->trimmed(), date, QDateTime::currentDateTime());
      s.status = *status;
      if (notes) s.notes = notes->trimmed();
      sessions.push_back(std::move(s));
    }
    // One write of the planned-sessions file for every date; nothing saved is a failure, never a
    // success with zero sessions.
    const auto result = services.savePlannedSession->callAll(sessions);
    if (result.isFailure()) {
      getLogger().error(QStringLiteral("Failed to save planned session: ") + result.error().message);
      // This ApiException is rethrown by the first handler below, so its message and detail are
      // not wrapped a second time.
      throw ApiException(ApiError::storageFailure(QStringLiteral("Failed to schedule training session"), result.error().message));
    }
    Json saved = Json::array();
    for (const auto& s : sessions) {
      getLogger().info(QStringLiteral("Successfully scheduled training session via HTTP API: %1 for %2").arg(s.id, isoText(s.scheduledDate)));
      saved.push_back(Json{{"sessionId", s.id.toStdString()},
                           {"templateId", templateId->toStdString()},
                           {"scheduledDate", isoText(s.scheduledDate).toStdString()},
                           {"status", planning::enumName(*status).toStdString()},
                           {"notes", optionalText(notes)}});
    }
    Json out = Json::object();
    out["success"] = true;
    // One session is answered flat, with its fields beside "success"; this holds for a
    // scheduledDates list of one as well. Two dates give sessionsCreated 2 and a "sessions" list
    // instead, so a client has to expect both shapes.
    if (saved.size() == 1 && dates.size() == 1) {
      for (auto it = saved[0].begin(); it != saved[0].end(); ++it) out[it.key()] = it.value();
      // The message shows the time in the local zone of this machine, while scheduledDate keeps
      // the form isoText gives it.
      out["message"] = (QStringLiteral("Training session scheduled successfully for ") +
                        dates[0].toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                           .toStdString();
    } else {
      out["sessionsCreated"] = saved.size();
      // Kept for the message, because saved is moved away on the next line.
      const auto count = saved.size();
      out["sessions"] = std::move(saved);
      out["templateId"] = templateId->toStdString();
      out["message"] = QStringLiteral("Successfully scheduled %1 training sessions").arg(count).toStdString();
    }
    return ApiResponse::json(200, out);
  } catch (const ApiException&) {
    throw;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error scheduling training session via HTTP API"), QString::fromUtf8(e.what()));
    throw ApiException(ApiError::storageFailure(QStringLiteral("Failed to schedule training session"), QString::fromUtf8(e.what())));
  }
}

// Builds a template from the body and saves it as the last step. The template is a local object
// until then, so a field refused halfway leaves nothing behind.
ApiResponse handleCreateTemplate(const ApiRequest& request, const LocalHttpApiServices& services) {
  try {
    const Json body = bodyObject(request);
    const auto title = textField(body, "title");
    if (!title || title->trimmed().isEmpty()) trainingBadRequest(QStringLiteral("Field \"title\" is required and cannot be empty"));
    const auto typeText = textField(body, "workoutType");
    if (!typeText || typeText->trimmed().isEmpty()) trainingBadRequest(QStringLiteral("Field \"workoutType\" is required"));
    const auto type = matchName(*typeText, kWorkoutTypes);
    if (!type)
      trainingBadRequest(QStringLiteral("Invalid workoutType: %1. Valid types: %2").arg(excerpt(*typeText), namesOf(kWorkoutTypes)));
    const auto structure = body.find("structure");
    // Absent, null and [] share this message. Another kind, such as an object or a text, passes
    // here and is refused below with the format message.
    if (structure == body.end() || structure->is_null() || (structure->is_array() && structure->empty()))
      trainingBadRequest(QStringLiteral("Field \"structure\" is required and cannot be empty"));
    std::vector<planning::WorkoutStep> steps;
    // An inner try of its own, so that whatever fromMap throws on a malformed step becomes a bad
    // request; the outer handler would report it as a storage failure.
    try {
      if (!structure->is_array()) throw std::invalid_argument("structure must be a list of steps");
      for (const Json& step : *structure) {
        if (!step.is_object()) throw std::invalid_argument("a step is not an object");
        steps.push_back(planning::WorkoutStep::fromMap(step));
      }
    } catch (const std::exception& e) {
      trainingBadRequest(QStringLiteral("Invalid structure format: ") + QString::fromUtf8(e.what()));
    }
    planning::TrainingSessionTemplate t(Uuid().v4(), title->trimmed(), *type, QDateTime::currentDateTime());
    if (const auto d = textField(body, "description")) t.description = d->trimmed();
    // Absent and null both leave the field unset. Whole numbers are accepted and widened to
    // double, but a number sent as text, such as "60", throws.
    auto number = [&](const char* key) -> std::optional<double> {
      const auto it = body.find(key);
      if (it == body.end() || it->is_null()) return std::nullopt;
      if (!it->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
      return it->get<double>();
    };
    t.totalTimePlanned = number("totalTimePlanned");
    t.distancePlanned = number("distancePlanned");
    t.tssPlanned = number("tssPlanned");
    t.ifPlanned = number("ifPlanned");
    t.caloriesPlanned = number("caloriesPlanned");
    t.energyPlanned = number("energyPlanned");
    t.elevationGainPlanned = number("elevationGainPlanned");
    t.structureDisplayUnit = textField(body, "structureDisplayUnit").value_or(QStringLiteral("meter"));
    // Compared exactly, unlike workoutType: "mile" passes and "Mile" is refused. An absent unit
    // has already become "meter", which is in the list.
    static const QStringList units{"meter", "mile", "kilometer", "yard"};
    if (!units.contains(t.structureDisplayUnit))
      trainingBadRequest(
          QStringLiteral("Invalid structureDisplayUnit: %1. Valid units: %2").arg(excerpt(t.structureDisplayUnit), units.join(", ")));
    if (const auto it = body.find("tagIds"); it != body.end() && !it->is_null()) {
      // get_ref throws if tagIds is not a list, and get throws on an entry that is not text;
      // either ends the request before the save. Order and duplicates are kept as sent.
      for (const Json& tag : it->get_ref<const Json::array_t&>()) t.tagIds.push_back(QString::fromStdString(tag.get<std::string>()));
    }
    // steps is spent after this; the step count in the answer is read from t.structure.
    t.structure = std::move(steps);
    if (!services.saveTemplate) throw std::runtime_error("templates cannot be saved here");
    const auto result = services.saveTemplate->call(t);
    if (result.isFailure()) {
      getLogger().error(QStringLiteral("Error creating training template via HTTP API"), result.error().message);
      throw ApiException(ApiError::storageFailure(QStringLiteral("Failed to create training template"), result.error().message));
    }
    getLogger().info(QStringLiteral("Successfully created training template via HTTP API: ") + t.id);
    Json out = Json::object();
    out["success"] = true;
    // The answer is read from the template and not from the body, so the title appears trimmed and
    // the workout type in the spelling of enumName, whatever case the client used.
    out["templateId"] = t.id.toStdString();
    out["title"] = t.title.toStdString();
    out["workoutType"] = planning::enumName(t.workoutType).toStdString();
    out["structureSteps"] = t.structure.size();
    // The same value is called createdDate in the template list.
    out["createdAt"] = isoText(t.createdDate).toStdString();
    out["message"] = QStringLiteral("Training template \"%1\" created successfully").arg(t.title).toStdString();
    return ApiResponse::json(200, out);
  } catch (const ApiException&) {
    throw;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error creating training template via HTTP API"), QString::fromUtf8(e.what()));
    throw ApiException(ApiError::storageFailure(QStringLiteral("Failed to create training template"), QString::fromUtf8(e.what())));
  }
}

// Lists the canonical metrics that support one integration, as a bare JSON array without the
// "success" and "count" fields of the training lists. The name is matched in lower case, so
// "Garmin" and "garmin" give the same answer.
ApiResponse handleMetrics(const QString& integration) {
  if (integration.isEmpty()) trainingBadRequest(QStringLiteral("Integration parameter is required"));
  const QString name = integration.toLower();
  static const QStringList known{"oura", "polar", "garmin", "intervals", "apple_health"};
  // Stands before the try, so the handler below cannot turn this refusal into an internal server
  // error. The message repeats the name as the client wrote it.
  if (!known.contains(name)) throw ApiException(ApiError::notFound(QStringLiteral("Unknown integration: ") + integration));
  try {
    Json list = Json::array();
    for (const auto& m : core::canonicalMetrics())
      if (core::supportsIntegration(m, name)) list.push_back(m.variable.toStdString());
    return ApiResponse::json(200, list);
  } catch (const std::exception& e) {
    throw ApiException(ApiError::internalServerError(QStringLiteral("Failed to retrieve metrics"), QString::fromUtf8(e.what())));
  }
}

ApiResponse handleSportTypes(const LocalHttpApiServices& services) {
  try {
    // sportTypes is optional: without it the answer is a success with an empty object.
    return ApiResponse::json(200, services.sportTypes ? services.sportTypes() : Json::object());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error getting user sport types by integration"), QString::fromUtf8(e.what()));
    throw ApiException(ApiError::internalServerError(QStringLiteral("Failed to retrieve sport types"), QString::fromUtf8(e.what())));
  }
}

}  // namespace vadavuv::local_http_api
