/*
 * Lets the assistant create, list, change and delete training templates, and schedule, list,
 * change and delete planned sessions. Apart from template creation, which runs straight through on
 * its caller's thread, each tool reads and checks in a workerTool step. The changing ones then
 * pass a closure to thenOnUiThread for the write, so nothing is stored until every check has
 * passed. The repositories carry the data between the two steps. Failures come back as maps with
 * success false, built by one helper per tool that both steps share.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "data/table/database.h"
#include "features/assistant_tools/tool_date_time.h"
#include "features/assistant_tools/tool_support.h"
#include "features/assistant_tools/worker_tool.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/tags/data/abstract_tag.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>

namespace vadavuv::assistant_tools {

namespace {

using planning::PlannedSessionStatus;
using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;
using planning::WorkoutType;

// Both the matching and the error texts go through this list, so a type left out of it can neither
// be chosen by the assistant nor be named as valid. The static is built on first use, and C++
// makes that initialisation thread-safe, which matters as worker steps call this too.
const std::vector<WorkoutType>& workoutTypes() {
  static const std::vector<WorkoutType> all = {WorkoutType::swim, WorkoutType::bike,     WorkoutType::run,  WorkoutType::xTrain,
                                               WorkoutType::mtb,  WorkoutType::strength, WorkoutType::xcSki, WorkoutType::rowing,
                                               WorkoutType::walk, WorkoutType::other};
  return all;
}

// Spells out the accepted names for error replies, so the assistant can correct its call without
// asking again.
QString workoutTypeList() {
  QStringList names;
  for (auto t : workoutTypes()) names << planning::enumName(t);
  return names.join(QStringLiteral(", "));
}

// Compares the whole name and ignores case only. The text is not trimmed and part of a name is no
// match; the caller gets nullopt and words the refusal itself.
std::optional<WorkoutType> matchWorkoutType(const QString& text) {
  for (auto t : workoutTypes())
    if (planning::enumName(t).compare(text, Qt::CaseInsensitive) == 0) return t;
  return std::nullopt;
}

// Plays the same part for planned sessions as workoutTypes does for templates: matchStatus accepts
// what is listed here, and statusList names it in errors.
const std::vector<PlannedSessionStatus>& statuses() {
  static const std::vector<PlannedSessionStatus> all = {PlannedSessionStatus::scheduled, PlannedSessionStatus::completed,
                                                        PlannedSessionStatus::skipped, PlannedSessionStatus::rescheduled};
  return all;
}

QString statusList() {
  QStringList names;
  for (auto t : statuses()) names << planning::enumName(t);
  return names.join(QStringLiteral(", "));
}

// An unknown status gives nullopt and no default, so a mistyped word cannot silently turn into a
// scheduled session.
std::optional<PlannedSessionStatus> matchStatus(const QString& text) {
  for (auto t : statuses())
    if (planning::enumName(t).compare(text, Qt::CaseInsensitive) == 0) return t;
  return std::nullopt;
}

// A failure result with both keys, as the template and planning tools answer.
Json failureMap(const QString& error, const QString& message) {
  return Json{{"success", false}, {"error", s(error)}, {"message", s(message)}};
}

// For refusals where the short error and the message to show are the same sentence.
Json both(const QString& text) { return failureMap(text, text); }

// Goes through DateTime so that dates in the answers have the same form as those printed from
// DateTime values directly.
std::string iso(const QDateTime& value) { return s(DateTime::fromQDateTime(value).toIso8601String()); }

// A length unit of minutes however the assistant writes it: the step reader knows no minutes and
// would take the number as seconds.
bool isMinutesUnit(const Json& unit) {
  // Trimming and lower-casing first means that " Min " and "MINUTES" count as well. textForm also
  // gives a text for a unit that is not a string, which then simply fails to match.
  const QString text = textForm(unit).trimmed().toLower();
  return text == QLatin1String("minute") || text == QLatin1String("minutes") || text == QLatin1String("min") ||
         text == QLatin1String("mins");
}

// Lengths in minutes become seconds, at every depth, in place.
void convertMinutesInSteps(Json& structure) {
  // Anything but a list is left alone here; refusing it is up to the callers, which check the type
  // of the structure themselves.
  if (!structure.is_array()) return;
  for (Json& step : structure) {
    // A step that is not an object is passed over, as readSteps refuses it later with a proper
    // error.
    if (!step.is_object()) continue;
    if (auto length = step.find("length"); length != step.end() && length->is_object()) {
      const Json& unit = (*length)["unit"];
      if (isMinutesUnit(unit)) {
        const Json& value = (*length)["value"];
        const double minutes = value.is_number() ? value.get<double>() : 0.0;
        // Rounds to whole seconds: 1.5 minutes become 90, and 0.33 minutes, which are 19.8
        // seconds, become 20. The new length replaces the old object as a whole, so a second pass
        // finds the unit "second" and changes nothing.
        const auto seconds = static_cast<std::int64_t>(std::llround(minutes * 60));
        getLogger().debug(QStringLiteral("Converted %1 minutes to %2 seconds").arg(minutes).arg(seconds));
        *length = Json{{"unit", "second"}, {"value", seconds}};
      }
    }
    // A step may hold steps of its own, such as the parts of a repeated block, and their lengths
    // need the same treatment. A null entry means there are none.
    if (auto steps = step.find("steps"); steps != step.end() && !steps->is_null()) convertMinutesInSteps(*steps);
  }
}

// Turns each failure, whether from the check here or from fromMap, into one invalid_argument with
// a common prefix. The callers catch just that type and answer with its text, while other
// exceptions take their general failure path. One bad step refuses the whole structure.
std::vector<planning::WorkoutStep> readSteps(const Json& structure) {
  std::vector<planning::WorkoutStep> steps;
  try {
    for (const Json& element : structure) {
      if (!element.is_object()) throw std::runtime_error("a step is not an object");
      steps.push_back(planning::WorkoutStep::fromMap(element));
    }
  } catch (const std::exception& e) {
    throw std::invalid_argument((QStringLiteral("Invalid structure format: ") + errorText(e)).toStdString());
  }
  return steps;
}

// The accepted spellings, compared exactly and with case. The default "meter" used when creating a
// template has to stay in this list, or a call without a unit would be refused.
const QStringList& displayUnits() {
  static const QStringList units = {QStringLiteral("meter"), QStringLiteral("mile"), QStringLiteral("kilometer"), QStringLiteral("yard")};
  return units;
}

// Null gives nullopt, which leaves the field it is meant for untouched. A number written as text,
// such as "60", is refused with an error that names the key, and is not converted.
std::optional<double> number(const Json& arguments, const char* key) {
  const Json& v = arg(arguments, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) throw ToolTypeError(QStringLiteral("\"%1\" must be a number").arg(QString::fromLatin1(key)).toStdString());
  return v.get<double>();
}

// One entry that is not a text refuses the whole list, so a template does not end up with only
// part of the tags asked for. No list gives an empty result.
std::vector<QString> tagIds(const Json& arguments) {
  std::vector<QString> out;
  const Json* list = optionalList(arguments, "tagIds");
  if (!list) return out;
  for (const Json& id : *list) {
    if (!id.is_string()) throw ToolTypeError("\"tagIds\" must hold texts");
    out.push_back(str(id));
  }
  return out;
}

// Planned totals and the other optional template keys, where given.
void applyOptionalFields(TrainingSessionTemplate& t, const Json& a) {
  // Each field is assigned only when a number was given. That lets creation and update share this
  // method: a new template keeps its defaults and an existing one keeps its stored values. It also
  // means that a null cannot clear a planned value.
  if (auto v = number(a, "totalTimePlanned")) t.totalTimePlanned = v;
  if (auto v = number(a, "distancePlanned")) t.distancePlanned = v;
  if (auto v = number(a, "tssPlanned")) t.tssPlanned = v;
  if (auto v = number(a, "ifPlanned")) t.ifPlanned = v;
  if (auto v = number(a, "caloriesPlanned")) t.caloriesPlanned = v;
  if (auto v = number(a, "energyPlanned")) t.energyPlanned = v;
  if (auto v = number(a, "elevationGainPlanned")) t.elevationGainPlanned = v;
  // The given list replaces the stored tags and is not merged with them, so the caller has to send
  // the ids it wants to keep too.
  if (present(a, "tagIds")) t.tagIds = tagIds(a);
}

// An absent value becomes a JSON null, so the key is still there in each listed template.
Json optionalNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

// Accepts only a JSON string and trims it before reading. Unreadable text gives nullopt and no
// exception, because each caller words its own error with the name of the argument.
std::optional<DateTime> readDate(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto read = readToolDateTime(str(value).trimmed());
  if (!read) return std::nullopt;
  return read->moment;
}

// A planned session can refer to a template that is not in the map; it is then still listed, under
// a fixed name.
QString templateNameOf(const std::map<QString, TrainingSessionTemplate>& templates, const QString& id) {
  const auto it = templates.find(id);
  return it == templates.end() ? QStringLiteral("Unknown Template") : it->second.title;
}

}  // namespace

// Checks the arguments in turn and answers the first problem as a failure map. Wrong argument
// types raise exceptions instead, which the catch at the end logs and turns into the same kind of
// map. After the checks the template is either shown in the open editors or stored, never both.
assistant::AgentTool createTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services) {
  return [services](const Json& arguments) -> Json {
    try {
      // The arguments are const and the minutes are converted in place, so the work is done on a
      // copy. The conversion comes before the steps are read, as the reader would otherwise see
      // the minute values.
      Json a = arguments;
      if (auto it = a.find("structure"); it != a.end()) convertMinutesInSteps(*it);
      const bool editorMode = optionalBool(a, "editor_mode").value_or(false);
      const auto title = optionalText(a, "title");
      if (!title || title->trimmed().isEmpty()) return both(QStringLiteral("Title is required and cannot be empty"));
      const auto type = optionalText(a, "workoutType");
      if (!type || type->trimmed().isEmpty()) return both(QStringLiteral("WorkoutType is required"));
      const auto workoutType = matchWorkoutType(*type);
      if (!workoutType) return both(QStringLiteral("Invalid workoutType: %1. Valid types: %2").arg(*type, workoutTypeList()));
      // An absent and an empty structure are refused alike: a template needs at least one step.
      const Json* structure = optionalList(a, "structure");
      if (!structure || structure->empty()) return both(QStringLiteral("Structure is required and cannot be empty"));
      std::vector<planning::WorkoutStep> steps;
      try {
        // A malformed step is the assistant's mistake and is answered directly, without the error
        // log entry that the outer catch writes.
        steps = readSteps(*structure);
      } catch (const std::invalid_argument& e) {
        return both(errorText(e));
      }
      const auto description = optionalText(a, "description");
      const QString unit = optionalText(a, "structureDisplayUnit").value_or(QStringLiteral("meter"));
      // The id and the creation time come from the services, not from the arguments, so the
      // assistant cannot choose either. The title is stored trimmed.
      TrainingSessionTemplate t(services->uuid(), title->trimmed(), *workoutType, services->currentTime().toQDateTime());
      // A planned value of the wrong type throws here and ends in the outer catch. Nothing has
      // been previewed or stored by then.
      applyOptionalFields(t, a);
      if (!displayUnits().contains(unit))
        return both(QStringLiteral("Invalid structureDisplayUnit: %1. Valid units: %2").arg(unit, displayUnits().join(QStringLiteral(", "))));
      if (description) t.description = description->trimmed();
      t.structure = std::move(steps);
      t.structureDisplayUnit = unit;
      // Editor mode ends here, before the save. The answer carries no templateId, as the id made
      // above belongs to nothing that later calls could find in the repository.
      if (editorMode) {
        // To the template editors open now; nothing is stored.
        if (services->templatePreview) services->templatePreview(t);
        getLogger().info(QStringLiteral("Template updated in editor mode: ") + t.title);
        return Json{{"success", true}, {"editor_mode", true}, {"template_title", s(t.title)}, {"action", "previewed"}};
      }
      const auto saved = planning::SaveTrainingSessionTemplateUseCase(services->requireTemplates()).call(t);
      // The use case reports a failed save through its result, so this branch is needed beside the
      // catch, which handles what is thrown.
      if (!saved.isSuccess()) {
        const QString m = saved.error().message;
        return failureMap(m, QStringLiteral("Failed to create training template: ") + m);
      }
      getLogger().info(QStringLiteral("Successfully created training template: ") + t.id);
      // structureSteps counts the top level only: a warm-up, one repeated block with four inner
      // steps and a cool-down give 3, not 6.
      return Json{{"success", true},
                  {"templateId", s(t.id)},
                  {"title", s(t.title)},
                  {"workoutType", s(planning::enumName(t.workoutType))},
                  {"structureSteps", t.structure.size()},
                  {"createdAt", iso(t.createdDate)},
                  {"action", "created"}};
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error creating training template"), errorText(e));
      return failureMap(errorText(e), QStringLiteral("Failed to create training template: ") + errorText(e));
    }
  };
}

// Only reads, so the whole tool runs in the worker step and has nothing left to do on the
// user-interface thread.
assistant::AsyncAgentTool listTrainingTemplatesTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json&) -> WorkerStep {
    try {
      auto templates = worker.requireTemplates()->getTemplates();
      // Newest first. Templates created at the same moment keep the order in which the repository
      // returned them.
      std::stable_sort(templates.begin(), templates.end(),
                       [](const auto& a, const auto& b) { return a.createdDate > b.createdDate; });
      Json list = Json::array();
      for (const auto& t : templates) {
        Json ids = Json::array();
        for (const auto& id : t.tagIds) ids.push_back(s(id));
        list.push_back(Json{{"id", s(t.id)},
                            {"title", s(t.title)},
                            {"description", t.description ? Json(s(*t.description)) : Json()},
                            {"type", s(planning::enumName(t.workoutType))},
                            {"time", optionalNumber(t.totalTimePlanned)},
                            {"distance", optionalNumber(t.distancePlanned)},
                            {"createdDate", iso(t.createdDate)},
                            {"modifiedDate", t.modifiedDate ? Json(iso(*t.modifiedDate)) : Json()},
                            {"structureSteps", t.structure.size()},
                            {"tagIds", ids}});
      }
      // The count has to be taken before the list is moved into the answer, since a moved-from
      // list no longer tells its size.
      const auto count = list.size();
      return Json{{"success", true}, {"templates", std::move(list)}, {"count", count}};
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error listing training templates"), errorText(e));
      // The failure keeps templates and count, empty and zero, so a reader that looks only at
      // these keys still finds them.
      return Json{{"success", false},
                  {"templates", Json::array()},
                  {"count", 0},
                  {"error", s(errorText(e))},
                  {"message", s(QStringLiteral("Failed to list training templates: ") + errorText(e))}};
    }
  });
}

namespace {
// Used by the worker step's catch and handed to guarded for the write, so a failure has the same
// form in either step.
Json updateTemplateFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error updating training template"), errorText(e));
  return failureMap(errorText(e), QStringLiteral("Failed to update training template: ") + errorText(e));
}
}  // namespace

// Merges the given arguments into a copy of the stored template and writes it back whole. Keys
// that are not given keep their stored value. A refused argument returns before the write step is
// made, so a call with one good and one bad argument changes nothing.
assistant::AsyncAgentTool updateTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const auto id = optionalText(arguments, "templateId");
      if (!id || id->trimmed().isEmpty())
        return failureMap(QStringLiteral("templateId is required"), QStringLiteral("templateId is required to update a training template"));
      auto repository = worker.requireTemplates();
      const auto all = repository->getTemplates();
      // Looks the template up by its trimmed id in the full list, as the stored version is needed
      // as the base for the merge.
      const auto it = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.id == id->trimmed(); });
      if (it == all.end())
        return failureMap(QStringLiteral("Template not found: ") + *id, QStringLiteral("No training template found with ID: ") + *id);
      TrainingSessionTemplate t = *it;
      // A copy again, because the minutes conversion below edits the structure in place.
      Json a = arguments;
      if (const auto type = optionalText(a, "workoutType")) {
        const auto w = matchWorkoutType(*type);
        if (!w) return both(QStringLiteral("Invalid workoutType: %1. Valid types: %2").arg(*type, workoutTypeList()));
        t.workoutType = *w;
      }
      // When a structure is given it replaces the old steps entirely. An empty list is refused, so
      // an update cannot strip a template of its steps; leaving the key out is the way to keep
      // them.
      if (present(a, "structure")) {
        Json& structure = a["structure"];
        if (!structure.is_array()) throw ToolTypeError("\"structure\" must be a list");
        if (structure.empty()) return both(QStringLiteral("Structure cannot be empty when provided"));
        // Has to run before readSteps, as in creation. A length of 10 "min" is then read as 600
        // seconds.
        convertMinutesInSteps(structure);
        try {
          t.structure = readSteps(structure);
        } catch (const std::invalid_argument& e) {
          return both(errorText(e));
        }
      }
      if (const auto unit = optionalText(a, "structureDisplayUnit")) {
        if (!displayUnits().contains(*unit))
          return both(QStringLiteral("Invalid structureDisplayUnit: %1. Valid units: %2").arg(*unit, displayUnits().join(QStringLiteral(", "))));
        t.structureDisplayUnit = *unit;
      }
      // textForm also takes a value that is not a string, so a title sent as the number 5 is
      // stored as text.
      if (present(a, "title")) t.title = textForm(a["title"]).trimmed();
      if (present(a, "description")) t.description = textForm(a["description"]).trimmed();
      applyOptionalFields(t, a);
      // Set on each accepted update, even when no other field was given.
      t.modifiedDate = worker.currentTime().toQDateTime();
      // The write, on the user-interface thread: the planning screens hear of it there.
      return thenOnUiThread(guarded(
          [repository, t, id = *id]() -> Json {
            // This runs after the worker step has returned. The closure therefore holds its own
            // copies of the template and the id, and a shared hold on the repository.
            const auto stored = planning::UpdateTrainingSessionTemplateUseCase(repository).call(t);
            if (!stored.isSuccess()) {
              const QString m = stored.error().message;
              return failureMap(m, QStringLiteral("Failed to update training template: ") + m);
            }
            getLogger().info(QStringLiteral("Successfully updated training template: %1 (%2)").arg(t.id, t.title));
            return Json{{"success", true},
                        {"templateId", s(id)},
                        {"title", s(t.title)},
                        {"workoutType", s(planning::enumName(t.workoutType))},
                        {"structureSteps", t.structure.size()},
                        {"action", "updated"},
                        {"message", s(QStringLiteral("Training template \"%1\" updated successfully").arg(t.title))}};
          },
          updateTemplateFailure));
    } catch (const std::exception& e) {
      return updateTemplateFailure(e);
    }
  });
}

namespace {

// The ids of a delete call: one id, or a list of them, never both.
QStringList deletionIds(const Json& arguments, const char* oneKey, const char* listKey, const QString& what,
                        const QString& noneValid) {
  // An empty list counts as not given. {"templateId": "a", "templateIds": []} is accepted as a
  // single id, while an empty list alone gets the "Either ... must be provided" error.
  const bool one = present(arguments, oneKey);
  const Json* list = optionalList(arguments, listKey);
  const bool many = list && !list->empty();
  const QString oneName = QString::fromLatin1(oneKey), listName = QString::fromLatin1(listKey);
  if (!one && !many) throw ToolArgumentError(QStringLiteral("Either %1 or %2 must be provided").arg(oneName, listName));
  if (one && many) throw ToolArgumentError(QStringLiteral("Provide either %1 or %2, not both").arg(oneName, listName));
  QStringList ids;
  // A single id may be of another type and is turned into text, but list entries have to be
  // strings. The list ["a", " ", 7] leaves just "a", without an error for the other two.
  if (one) {
    const QString id = textForm(arg(arguments, oneKey)).trimmed();
    if (!id.isEmpty()) ids << id;
  } else {
    for (const Json& v : *list)
      if (v.is_string() && !str(v).trimmed().isEmpty()) ids << str(v).trimmed();
  }
  (void)what;
  // Reached when everything given was blank or of the wrong type. Past this line the result has at
  // least one id, which the delete tools rely on when they word their message.
  if (ids.isEmpty()) throw ToolArgumentError(noneValid);
  // The ids keep the order of the call, and repeated ones are not removed, so the delete loop
  // visits an id as often as it was given.
  return ids;
}

// For a call that failed as a whole. It has the same keys as a normal delete answer, with zero
// counts and empty lists, plus the error.
Json deletionFailure(const QString& error, const QString& prefix) {
  return Json{{"success", false}, {"deletedCount", 0}, {"failedCount", 0}, {"deleted", Json::array()},
              {"failed", Json::array()}, {"error", s(error)}, {"message", s(prefix + error)}};
}

}  // namespace

namespace {
Json deleteTemplatesFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error deleting training template(s)"), errorText(e));
  return deletionFailure(errorText(e), QStringLiteral("Failed to delete training template(s): "));
}
}  // namespace

// Deletes one or more templates and reports on each id separately. The worker step settles the ids
// and reads the current templates; the deletions follow on the user-interface thread.
assistant::AsyncAgentTool deleteTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const QStringList ids = deletionIds(arguments, "templateId", "templateIds", QStringLiteral("template"),
                                          QStringLiteral("No valid template IDs provided"));
      auto repository = worker.requireTemplates();
      // This list is a snapshot taken before the first deletion. The write step uses it to tell
      // unknown ids apart and to name a template after it is gone.
      const auto all = repository->getTemplates();
      return thenOnUiThread(guarded([repository, all, ids]() -> Json {
        Json deleted = Json::array(), failed = Json::array();
        QString lastTitle;
        for (const QString& id : ids) {
          const auto it = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.id == id; });
          // An id that was not in the snapshot is reported without asking the repository to delete
          // it, and the loop goes on with the rest.
          if (it == all.end()) {
            failed.push_back(Json{{"templateId", s(id)}, {"error", "Exception: Template not found"}});
            continue;
          }
          // The try stands inside the loop so that one failing deletion does not stop the ones
          // after it or hide those already done.
          try {
            repository->deleteTemplate(id);
            deleted.push_back(Json{{"templateId", s(id)}, {"templateTitle", s(it->title)}});
            lastTitle = it->title;
            getLogger().info(QStringLiteral("Successfully deleted training template: %1 (%2)").arg(id, it->title));
          } catch (const std::exception& e) {
            getLogger().warning(QStringLiteral("Failed to delete training template: %1 - %2").arg(id, errorText(e)));
            failed.push_back(Json{{"templateId", s(id)}, {"error", s(errorText(e))}});
          }
        }
        // The ids are not empty, so with no failures at least one was deleted, and lastTitle is
        // set when d is 1. Three ids with one unknown give d 2 and f 1: "Deleted 2 template(s), 1
        // failed", with success false although two are gone.
        const auto d = deleted.size(), f = failed.size();
        QString message;
        if (f == 0) message = d == 1 ? QStringLiteral("Training template \"%1\" deleted successfully").arg(lastTitle)
                                     : QStringLiteral("Successfully deleted %1 training templates").arg(d);
        else if (d > 0) message = QStringLiteral("Deleted %1 template(s), %2 failed").arg(d).arg(f);
        else message = QStringLiteral("Failed to delete %1 template(s). Check errors for details.").arg(f);
        return Json{{"success", f == 0}, {"deletedCount", d}, {"failedCount", f}, {"deleted", deleted}, {"failed", failed}, {"message", s(message)}};
      }, deleteTemplatesFailure));
    } catch (const std::exception& e) {
      return deleteTemplatesFailure(e);
    }
  });
}

namespace {
// Shared by the argument checks on the worker and the saving step after it. Each thrown
// ToolArgumentError becomes a failure map here.
Json scheduleFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error scheduling training session"), errorText(e));
  return failureMap(errorText(e), QStringLiteral("Failed to schedule training session: ") + errorText(e));
}
}  // namespace

// Plans one template on one or several dates. All arguments, including each date, are checked
// before the first session is saved. After that the dates are saved one by one, and a failure at
// one of them does not undo the others.
assistant::AsyncAgentTool scheduleTrainingSessionTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const auto templateId = optionalText(arguments, "templateId");
      if (!templateId || templateId->trimmed().isEmpty())
        throw ToolArgumentError(QStringLiteral("templateId is required and cannot be empty"));
      const bool one = present(arguments, "scheduledDate");
      const Json* list = optionalList(arguments, "scheduledDates");
      // An empty scheduledDates list counts as not given, so it may accompany a single
      // scheduledDate, but alone it is refused.
      const bool many = list && !list->empty();
      if (!one && !many) throw ToolArgumentError(QStringLiteral("Either scheduledDate or scheduledDates must be provided"));
      if (one && many) throw ToolArgumentError(QStringLiteral("Provide either scheduledDate or scheduledDates, not both"));
      std::vector<DateTime> dates;
      if (one) {
        const auto d = readDate(arg(arguments, "scheduledDate"));
        if (!d) throw ToolArgumentError(QStringLiteral("Invalid scheduledDate format. Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")"));
        dates.push_back(*d);
      } else {
        for (const Json& element : *list) {
          // readDate accepts only strings, so an entry of another type is first turned into text.
          // The error below can then quote what was sent.
          const auto d = readDate(Json(s(textForm(element))));
          if (!d)
            throw ToolArgumentError(QStringLiteral("Invalid date format in scheduledDates: %1. Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")").arg(textForm(element)));
          dates.push_back(*d);
        }
      }
      // Read once, so that the check for past dates and the creation time of each session use the
      // same moment.
      const DateTime now = worker.currentTime();
      // A past date is logged and still scheduled. The margin is a full day: at noon on the 10th,
      // 13:00 on the 9th passes silently and 11:00 on the 9th is logged.
      for (const auto& d : dates)
        if (d.isBefore(now.plusSeconds(-24 * 3600)))
          getLogger().warning(QStringLiteral("Scheduling session for past date: ") + d.toIso8601String());
      const QString statusText = optionalText(arguments, "status").value_or(QStringLiteral("scheduled"));
      const auto status = matchStatus(statusText);
      if (!status) throw ToolArgumentError(QStringLiteral("Invalid status: %1. Valid statuses: %2").arg(statusText, statusList()));
      const auto notes = optionalText(arguments, "notes");
      // On unless the caller turns it off. With the check off the session is saved without looking
      // at the templates at all.
      if (optionalBool(arguments, "validateTemplate").value_or(true)) {
        const auto all = worker.requireTemplates()->getTemplates();
        const bool found = std::any_of(all.begin(), all.end(), [&](const auto& t) { return t.id == *templateId; });
        if (!found) {
          // An empty store gets its own text that points to the creation tool, as there would be
          // no ids to offer.
          if (all.empty())
            throw ToolArgumentError(QStringLiteral("Template with ID \"%1\" not found. No templates exist in the system. Use create_training_template to create one first.").arg(*templateId));
          // Listing the ids with their titles lets the assistant pick the right template in its
          // next call.
          QStringList listed;
          for (const auto& t : all) listed << QStringLiteral("{ id: \"%1\", name: \"%2\" }").arg(t.id, t.title);
          throw ToolArgumentError(QStringLiteral("Template with ID \"%1\" not found. Available templates: %2").arg(*templateId, listed.join(QStringLiteral(", "))));
        }
      }
      auto repository = worker.requirePlannedSessions();
      return thenOnUiThread(guarded([&worker, repository, dates, templateId, status, notes, now]() -> Json {
        planning::SavePlannedTrainingSessionUseCase save(repository);
        Json sessions = Json::array();
        QStringList notSaved;
        QStringList reasons;
        for (const auto& d : dates) {
          // Each date becomes a session of its own with a fresh id; template, status, notes and
          // creation time are the same for all of them.
          PlannedTrainingSession p(worker.uuid(), templateId->trimmed(), d.toQDateTime(), now.toQDateTime());
          p.status = *status;
          if (notes) p.notes = notes->trimmed();
          const auto saved = save.call(p);
          // The failed date and its reason are noted and the loop goes on. Both lists grow
          // together, so reasons has an entry whenever notSaved does.
          if (!saved.isSuccess()) {
            getLogger().error(QStringLiteral("Failed to save planned session: ") + saved.error().message);
            notSaved << d.toIso8601String();
            reasons << saved.error().message;
            continue;
          }
          getLogger().info(QStringLiteral("Successfully scheduled training session: %1 for %2").arg(p.id, d.toIso8601String()));
          sessions.push_back(Json{{"sessionId", s(p.id)},
                                  {"templateId", s(*templateId)},
                                  {"scheduledDate", s(d.toIso8601String())},
                                  {"status", s(planning::enumName(*status))},
                                  {"notes", notes ? Json(s(*notes)) : Json()}});
        }
        // Saving nothing, or less than asked, is not a success: the assistant hears which dates
        // are missing and which were stored.
        if (!notSaved.isEmpty()) {
          // The text gives all missing dates but only the first reason. If the second of three
          // dates fails, the answer has success false, sessionsCreated 2 and one date in notSaved,
          // so a retry can ask for that date alone.
          QString error = QStringLiteral("Could not save the sessions for %1: %2").arg(notSaved.join(QStringLiteral(", ")), reasons.first());
          QStringList savedDates;
          for (const auto& x : sessions) savedDates << str(x["scheduledDate"]);
          if (!savedDates.isEmpty()) error += QStringLiteral(". Saved: ") + savedDates.join(QStringLiteral(", "));
          Json missing = Json::array();
          for (const auto& n : notSaved) missing.push_back(s(n));
          // Taken before the move below, which empties the list.
          const auto count = sessions.size();
          return Json{{"success", false},
                      {"error", s(error)},
                      {"message", s(QStringLiteral("Failed to schedule training session: ") + error)},
                      {"sessionsCreated", count},
                      {"sessions", std::move(sessions)},
                      {"notSaved", std::move(missing)}};
        }
        // A single session is not wrapped in a list: its keys are copied to the top level beside
        // success, so sessionId can be read directly. Two or more sessions come back under
        // sessions. As nothing failed at this point, the number of sessions equals the number of
        // dates asked for.
        if (sessions.size() == 1) {
          Json out{{"success", true}};
          for (auto it = sessions[0].begin(); it != sessions[0].end(); ++it) out[it.key()] = it.value();
          return out;
        }
        const auto count = sessions.size();
        return Json{{"success", true}, {"sessionsCreated", count}, {"sessions", std::move(sessions)}, {"templateId", s(*templateId)}};
      }, scheduleFailure));
    } catch (const std::exception& e) {
      return scheduleFailure(e);
    }
  });
}

namespace {

// An empty side means that the caller gave no such bound.
struct DateArguments {
  std::optional<DateTime> start;
  std::optional<DateTime> end;
};

// Reads both bounds for the two listing tools. Text that cannot be read as a date throws, so a
// mistyped bound does not quietly widen the listing. The order of the two is not checked here;
// each caller does that.
DateArguments readRange(const Json& arguments) {
  DateArguments r;
  if (present(arguments, "startDate")) {
    r.start = readDate(arg(arguments, "startDate"));
    if (!r.start) throw ToolArgumentError(QStringLiteral("Invalid startDate format. Use ISO8601 format (e.g., \"2025-01-15T00:00:00Z\")"));
  }
  if (present(arguments, "endDate")) {
    r.end = readDate(arg(arguments, "endDate"));
    if (!r.end) throw ToolArgumentError(QStringLiteral("Invalid endDate format. Use ISO8601 format (e.g., \"2025-01-31T23:59:59Z\")"));
  }
  return r;
}

// Keeps the key in dateRange, with null for a bound that is not set.
Json isoOrNull(const std::optional<DateTime>& d) { return d ? Json(s(d->toIso8601String())) : Json(); }

}  // namespace

// Lists planned sessions with the name and tags of their template, which the sessions themselves
// hold only through templateId. Templates and tag names are loaded into maps first, so each
// session needs just lookups and no further reads.
assistant::AsyncAgentTool getPlannedSessionsTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const DateArguments given = readRange(arguments);
      // A single bound stands in for the missing one: with only startDate given, start and end are
      // the same moment. Afterwards both are set or both are empty, which is why testing start
      // alone is enough before end is used below.
      const auto start = given.start ? given.start : given.end;
      const auto end = given.end ? given.end : given.start;
      if (start && end && start->isAfter(*end)) throw ToolArgumentError(QStringLiteral("startDate cannot be after endDate"));
      auto repository = worker.requirePlannedSessions();
      const auto sessions = start ? repository->getPlannedSessionsForDateRange(start->toQDateTime(), end->toQDateTime())
                                  : repository->getPlannedSessions();
      std::map<QString, TrainingSessionTemplate> templates;
      // Keyed by id for the lookups in the loop.
      for (auto& t : worker.requireTemplates()->getTemplates()) templates.emplace(t.id, t);
      std::map<QString, QString> tagNames;
      // The database is optional here. Without it the sessions still carry their tagIds, but the
      // tags list stays empty.
      if (worker.database) {
        for (const auto& t : tags::getAbstractTags(*worker.database))
          tagNames[t.id] = t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
      }
      Json list = Json::array();
      for (const auto& p : sessions) {
        Json names = Json::array(), ids = Json::array();
        // A session whose template is not found gets empty tag lists and the fixed name from
        // templateNameOf.
        if (const auto t = templates.find(p.templateId); t != templates.end()) {
          for (const auto& id : t->second.tagIds) {
            ids.push_back(s(id));
            // An id without a known tag stays in tagIds but adds no name. The two lists can differ
            // in length, so they must not be paired by position.
            if (const auto n = tagNames.find(id); n != tagNames.end()) names.push_back(s(n->second));
          }
        }
        list.push_back(Json{{"id", s(p.id)},
                            {"templateId", s(p.templateId)},
                            {"name", s(templateNameOf(templates, p.templateId))},
                            {"tags", names},
                            {"tagIds", ids},
                            {"scheduledDate", iso(p.scheduledDate)},
                            {"status", s(planning::enumName(p.status))}});
      }
      const auto count = list.size();
      // dateRange shows the bounds as used, after one side was filled in from the other, and null
      // for both when all sessions were read.
      return Json{{"success", true},
                  {"sessions", std::move(list)},
                  {"count", count},
                  {"dateRange", {{"startDate", isoOrNull(start)}, {"endDate", isoOrNull(end)}}}};
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error getting planned sessions"), errorText(e));
      return Json{{"success", false}, {"sessions", Json::array()}, {"count", 0}, {"error", s(errorText(e))},
                  {"message", s(QStringLiteral("Failed to get planned sessions: ") + errorText(e))}};
    }
  });
}

// Lists planned sessions with optional range, status filter and sorting, and counts them by
// status. Unlike getPlannedSessionsTool it does not read templates or tags, and gives notes and
// the creation and modification dates instead.
assistant::AsyncAgentTool listScheduledSessionsTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const DateArguments range = readRange(arguments);
      if (range.start && range.end && range.start->isAfter(*range.end))
        throw ToolArgumentError(QStringLiteral("startDate cannot be after endDate"));
      const QString sortBy = optionalText(arguments, "sortBy").value_or(QStringLiteral("scheduledDate"));
      // The sort words must match exactly, including case, while the status filter ignores case.
      // Refusing unknown words here lets the comparison below treat everything else as
      // scheduledDate.
      if (sortBy != QLatin1String("scheduledDate") && sortBy != QLatin1String("createdDate") && sortBy != QLatin1String("status"))
        throw ToolArgumentError(QStringLiteral("Invalid sortBy value. Valid options: scheduledDate, createdDate, status"));
      const QString sortOrder = optionalText(arguments, "sortOrder").value_or(QStringLiteral("asc"));
      if (sortOrder != QLatin1String("asc") && sortOrder != QLatin1String("desc"))
        throw ToolArgumentError(QStringLiteral("Invalid sortOrder value. Valid options: asc, desc"));
      const auto filter = optionalText(arguments, "statusFilter");
      // Checked before the read, since an unknown status would otherwise match no session and look
      // like an empty plan.
      if (filter && !matchStatus(*filter))
        throw ToolArgumentError(QStringLiteral("Invalid statusFilter. Valid options: scheduled, completed, skipped, rescheduled"));
      auto repository = worker.requirePlannedSessions();
      // Only a range with both ends narrows the read. With one end or none all sessions are read,
      // and dateRange in the answer still shows the bound that was given.
      auto sessions = range.start && range.end
                          ? repository->getPlannedSessionsForDateRange(range.start->toQDateTime(), range.end->toQDateTime())
                          : repository->getPlannedSessions();
      if (filter) {
        std::erase_if(sessions, [&](const auto& p) { return planning::enumName(p.status).compare(*filter, Qt::CaseInsensitive) != 0; });
        getLogger().info(QStringLiteral("Filtered to %1 sessions with status: %2").arg(sessions.size()).arg(*filter));
      }
      const bool desc = sortOrder == QLatin1String("desc");
      // Equal entries must compare as false in both directions, or the sort would have no valid
      // order. Testing c > 0 for descending does that and, with the stable sort, keeps equal
      // entries in the order they were read.
      std::stable_sort(sessions.begin(), sessions.end(), [&](const PlannedTrainingSession& a, const PlannedTrainingSession& b) {
        int c = 0;
        // Statuses sort alphabetically by name, not in the order of the list in statuses.
        if (sortBy == QLatin1String("status")) c = QString::compare(planning::enumName(a.status), planning::enumName(b.status));
        else if (sortBy == QLatin1String("createdDate")) c = a.createdDate < b.createdDate ? -1 : (b.createdDate < a.createdDate ? 1 : 0);
        else c = a.scheduledDate < b.scheduledDate ? -1 : (b.scheduledDate < a.scheduledDate ? 1 : 0);
        return desc ? c > 0 : c < 0;
      });
      Json list = Json::array();
      Json counts = Json::object();
      for (const auto& p : sessions) {
        list.push_back(Json{{"id", s(p.id)},
                            {"templateId", s(p.templateId)},
                            {"scheduledDate", iso(p.scheduledDate)},
                            {"status", s(planning::enumName(p.status))},
                            {"notes", p.notes ? Json(s(*p.notes)) : Json()},
                            {"createdDate", iso(p.createdDate)},
                            {"modifiedDate", p.modifiedDate ? Json(iso(*p.modifiedDate)) : Json()}});
        const std::string key = s(planning::enumName(p.status));
        // A status starts at 0 when first met, so one without sessions has no key at all. The
        // counts are taken after filtering: with a filter set there is at most one key.
        counts[key] = counts.value(key, 0) + 1;
      }
      const auto count = list.size();
      Json out{{"success", true},
               {"sessions", std::move(list)},
               {"count", count},
               {"dateRange", {{"startDate", isoOrNull(range.start)}, {"endDate", isoOrNull(range.end)}}},
               {"statusCounts", counts},
               {"sortBy", s(sortBy)},
               {"sortOrder", s(sortOrder)},
               {"message", s(QStringLiteral("Successfully retrieved %1 scheduled sessions").arg(count))}};
      // The key is present only when a filter was given, and repeats it in the caller's own
      // spelling.
      if (filter) out["statusFilter"] = s(*filter);
      return out;
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error listing scheduled sessions"), errorText(e));
      return Json{{"success", false}, {"sessions", Json::array()}, {"count", 0}, {"error", s(errorText(e))},
                  {"message", s(QStringLiteral("Failed to list scheduled sessions: ") + errorText(e))}};
    }
  });
}

namespace {
// Serves the worker step and the write step alike, as updateTemplateFailure does for templates.
Json updatePlannedFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error updating planned session"), errorText(e));
  return failureMap(errorText(e), QStringLiteral("Failed to update planned session: ") + errorText(e));
}
}  // namespace

// Follows the same path as the template update: find the stored session, merge the given arguments
// into a copy, then write the copy on the user-interface thread.
assistant::AsyncAgentTool updatePlannedSessionTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const auto id = optionalText(arguments, "sessionId");
      if (!id || id->trimmed().isEmpty())
        return failureMap(QStringLiteral("sessionId is required"), QStringLiteral("sessionId is required to update a planned session"));
      auto repository = worker.requirePlannedSessions();
      const auto all = repository->getPlannedSessions();
      const auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.id == id->trimmed(); });
      if (it == all.end())
        return failureMap(QStringLiteral("Planned session not found: ") + *id, QStringLiteral("No planned session found with ID: ") + *id);
      // Changes go into this copy. An early return for a bad date or status therefore leaves the
      // stored session as it was.
      PlannedTrainingSession p = *it;
      if (present(arguments, "scheduledDate")) {
        const auto d = readDate(arg(arguments, "scheduledDate"));
        // Answered as a map that quotes the given text, so it does not pass through the catch and
        // is not logged as an error.
        if (!d)
          return failureMap(QStringLiteral("Invalid scheduledDate format: %1. Use ISO8601 format.").arg(textForm(arg(arguments, "scheduledDate"))),
                            QStringLiteral("Invalid date format. Use ISO8601 (e.g., \"2025-01-15T00:00:00Z\")."));
        p.scheduledDate = d->toQDateTime();
      }
      if (const auto statusText = optionalText(arguments, "status")) {
        const auto status = matchStatus(*statusText);
        if (!status) return both(QStringLiteral("Invalid status: %1. Valid statuses: %2").arg(*statusText, statusList()));
        p.status = *status;
      }
      // The new id is trimmed and taken as given; this step does not look it up among the
      // templates.
      if (present(arguments, "templateId")) p.templateId = textForm(arg(arguments, "templateId")).trimmed();
      if (present(arguments, "notes")) p.notes = textForm(arg(arguments, "notes"));
      p.modifiedDate = worker.currentTime().toQDateTime();
      // The closure owns copies of the session and the id, since the locals of the worker step are
      // gone when it runs.
      return thenOnUiThread(guarded([repository, p, id = *id]() -> Json {
        const auto stored = planning::UpdatePlannedTrainingSessionUseCase(repository).call(p);
        if (!stored.isSuccess()) {
          const QString m = stored.error().message;
          return failureMap(m, QStringLiteral("Failed to update planned session: ") + m);
        }
        getLogger().info(QStringLiteral("Successfully updated planned session: %1 (scheduled for %2)").arg(p.id, QString::fromStdString(iso(p.scheduledDate))));
        // Describes the session as it was written, so the caller also sees the values it did not
        // change.
        return Json{{"success", true},
                    {"sessionId", s(id)},
                    {"templateId", s(p.templateId)},
                    {"scheduledDate", iso(p.scheduledDate)},
                    {"status", s(planning::enumName(p.status))},
                    {"action", "updated"},
                    {"message", "Planned session updated successfully"}};
      }, updatePlannedFailure));
    } catch (const std::exception& e) {
      return updatePlannedFailure(e);
    }
  });
}

namespace {
// Gives a failed call the key set of a normal delete answer through deletionFailure.
Json deletePlannedFailure(const std::exception& e) {
  getLogger().error(QStringLiteral("Error deleting planned training session(s)"), errorText(e));
  return deletionFailure(errorText(e), QStringLiteral("Failed to delete planned training session(s): "));
}
}  // namespace

// Works like the template deletion: ids and a snapshot on the worker, then one attempt per id on
// the user-interface thread, each with its own entry in deleted or failed.
assistant::AsyncAgentTool deletePlannedSessionTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) -> WorkerStep {
    try {
      const QStringList ids = deletionIds(arguments, "sessionId", "sessionIds", QStringLiteral("session"),
                                          QStringLiteral("No valid session IDs provided"));
      auto repository = worker.requirePlannedSessions();
      // Read before anything is deleted, because the answer names each session's date and
      // template, and these are taken from here afterwards.
      const auto all = repository->getPlannedSessions();
      return thenOnUiThread(guarded([repository, all, ids]() -> Json {
        Json deleted = Json::array(), failed = Json::array();
        QDateTime lastDate;
        for (const QString& id : ids) {
          const auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.id == id; });
          if (it == all.end()) {
            // An unknown id counts as failed, so it makes success false even when the other ids
            // were deleted.
            failed.push_back(Json{{"sessionId", s(id)}, {"error", "Exception: Session not found"}});
            continue;
          }
          try {
            repository->deletePlannedSession(id);
            deleted.push_back(Json{{"sessionId", s(id)}, {"scheduledDate", iso(it->scheduledDate)}, {"templateId", s(it->templateId)}});
            // Used only in the message for a single deletion, where it is the date of that one
            // session.
            lastDate = it->scheduledDate;
            getLogger().info(QStringLiteral("Successfully deleted planned training session: %1 (scheduled for %2)").arg(id, QString::fromStdString(iso(it->scheduledDate))));
          } catch (const std::exception& e) {
            getLogger().warning(QStringLiteral("Failed to delete planned session: %1 - %2").arg(id, errorText(e)));
            failed.push_back(Json{{"sessionId", s(id)}, {"error", s(errorText(e))}});
          }
        }
        const auto d = deleted.size(), f = failed.size();
        // For one deleted session the message gives its date in the machine's local time zone,
        // while the scheduledDate in the deleted list is the ISO text from iso. Several deletions
        // give a count instead.
        QString message;
        if (f == 0)
          message = d == 1 ? QStringLiteral("Planned training session for %1 deleted successfully")
                                 .arg(lastDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                           : QStringLiteral("Successfully deleted %1 planned training sessions").arg(d);
        else if (d > 0) message = QStringLiteral("Deleted %1 session(s), %2 failed").arg(d).arg(f);
        else message = QStringLiteral("Failed to delete %1 session(s). Check errors for details.").arg(f);
        // success requires that no id failed. With two of three deleted it is false, and the
        // caller has to read deleted and failed to see what was done.
        return Json{{"success", f == 0}, {"deletedCount", d}, {"failedCount", f}, {"deleted", deleted}, {"failed", failed}, {"message", s(message)}};
      }, deletePlannedFailure));
    } catch (const std::exception& e) {
      return deletePlannedFailure(e);
    }
  });
}

}  // namespace vadavuv::assistant_tools
