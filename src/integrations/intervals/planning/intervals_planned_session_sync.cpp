#include "integrations/intervals/planning/intervals_planned_session_sync.h"

#include <QHash>

#include <cmath>
#include <stdexcept>

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "integrations/intervals/intervals_api_client.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;
using planning::WorkoutType;

namespace {

const QString kIntervalsPlanSource = QStringLiteral("intervals");

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::optional<QString> planJsonText(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// "updated" of a workout or event; an unreadable value is logged and counts as absent.
std::optional<QDateTime> intervalsUpdatedTime(const Json& item, const QString& unreadableWarning) {
  if (!item.contains("updated") || item["updated"].is_null()) return std::nullopt;
  auto parsed = IntervalsEventMapper::parseDateTime(item["updated"]);
  if (!parsed) getLogger().warning(unreadableWarning);
  return parsed;
}

// Whether the link already holds this Intervals.icu version (it was pulled or created from it):
// pulling it again would only rewrite the same content.
bool holdsVersion(const std::optional<IntegrationMetadata>& link, const QDateTime& updated) {
  return link && link->lastModifiedBySource && !(updated > *link->lastModifiedBySource);
}

qint64 replyId(const Json& reply, const char* what) {
  if (reply.is_object()) {
    const auto it = reply.find("id");
    if (it != reply.end() && it->is_number_integer()) return it->get<qint64>();
  }
  throw std::runtime_error(std::string("the reply to the new ") + what + " has no id");
}

}  // namespace

IntervalsPlannedSessionSyncService::IntervalsPlannedSessionSyncService(
    const IntervalsApiClient& client, std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions,
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates, IntervalsPlannedSyncOptions options)
    : client_(client), plannedSessions_(std::move(plannedSessions)), templates_(std::move(templates)),
      options_(std::move(options)) {
  if (!options_.now) options_.now = [] { return QDateTime::currentDateTime(); };
  if (!options_.newId) options_.newId = [] { return Uuid().v4(); };
}

WorkoutType IntervalsPlannedSessionSyncService::workoutTypeFromIntervals(const QString& type) {
  static const QHash<QString, WorkoutType> kTypes{
      {QStringLiteral("swim"), WorkoutType::swim},          {QStringLiteral("ride"), WorkoutType::bike},
      {QStringLiteral("virtualride"), WorkoutType::bike},   {QStringLiteral("run"), WorkoutType::run},
      {QStringLiteral("workout"), WorkoutType::xTrain},     {QStringLiteral("mountainbike"), WorkoutType::mtb},
      {QStringLiteral("strengthtraining"), WorkoutType::strength}, {QStringLiteral("xcski"), WorkoutType::xcSki},
      {QStringLiteral("rowing"), WorkoutType::rowing},      {QStringLiteral("walk"), WorkoutType::walk}};
  return kTypes.value(type.toLower(), WorkoutType::other);
}

QString IntervalsPlannedSessionSyncService::intervalsWorkoutType(WorkoutType type) {
  switch (type) {
    case WorkoutType::swim: return QStringLiteral("Swim");
    case WorkoutType::bike: return QStringLiteral("Ride");
    case WorkoutType::run: return QStringLiteral("Run");
    case WorkoutType::mtb: return QStringLiteral("MountainBike");
    case WorkoutType::strength: return QStringLiteral("StrengthTraining");
    case WorkoutType::xcSki: return QStringLiteral("XCSki");
    case WorkoutType::rowing: return QStringLiteral("Rowing");
    case WorkoutType::walk: return QStringLiteral("Walk");
    case WorkoutType::xTrain:
    case WorkoutType::other: break;
  }
  return QStringLiteral("Workout");
}

namespace {

TrainingSessionTemplate templateFromWorkout(const Json& workout, const QString& fallbackId,
                                            const std::optional<QDateTime>& modifiedBySource,
                                            const IntervalsPlannedSyncOptions& options) {
  const QDateTime now = options.now();
  TrainingSessionTemplate t(options.newId(), planJsonText(workout, "name").value_or(QStringLiteral("Untitled Workout")),
                            IntervalsPlannedSessionSyncService::workoutTypeFromIntervals(
                                planJsonText(workout, "type").value_or(QStringLiteral("Workout"))),
                            now);
  t.description = planJsonText(workout, "description");
  if (workout.contains("workout_doc")) t.structure = IntervalsWorkoutMapper::fromWorkoutDoc(workout["workout_doc"], options.units);
  t.structureDisplayUnit = QStringLiteral("meter");
  IntegrationMetadata link;
  link.source = kIntervalsPlanSource;
  link.externalId = intervalsIdText(workout).value_or(fallbackId);
  link.lastSynced = now;
  link.lastModifiedBySource = modifiedBySource;
  t.integration = link;
  return t;
}

void updateTemplateFromWorkout(TrainingSessionTemplate& t, const Json& workout, const QDateTime& updated,
                               const IntervalsPlannedSyncOptions& options) {
  if (auto name = planJsonText(workout, "name")) t.title = *name;
  if (auto description = planJsonText(workout, "description")) t.description = *description;
  if (auto type = planJsonText(workout, "type"))
    t.workoutType = IntervalsPlannedSessionSyncService::workoutTypeFromIntervals(*type);
  if (workout.contains("workout_doc")) t.structure = IntervalsWorkoutMapper::fromWorkoutDoc(workout["workout_doc"], options.units);
  const QDateTime now = options.now();
  t.modifiedDate = now;
  t.integration = t.integration->copyWith(updated, now);
}

}  // namespace

SyncResult IntervalsPlannedSessionSyncService::syncPlannedSessions(const QDateTime& start, const QDateTime& end) {
  auto& log = getLogger();
  log.debug(QStringLiteral("Starting planned session sync from %1 to %2")
                .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)));
  try {
    const std::optional<int> workouts = pullWorkouts();
    const std::optional<int> sessions = pullEvents(start, end);
    const std::optional<int> pushedTemplates = pushTemplates();
    const std::optional<int> pushedSessions = pushSessions(start, end);
    const int failed = int(!workouts) + int(!sessions) + int(!pushedTemplates) + int(!pushedSessions);
    constexpr int kPhases = 4;
    if (failed == kPhases) return SyncResultFailure{QStringLiteral("All sync phases failed")};
    if (failed > 0) {
      return SyncResultPartial{
          QStringLiteral("Partial sync completed: %1/%2 phases succeeded").arg(kPhases - failed).arg(kPhases),
          kPhases - failed, failed};
    }
    log.debug(QStringLiteral("Planned session sync completed successfully"));
    return SyncResultSuccess{*workouts, *sessions};
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Error during planned session sync"), errorText(e));
    return SyncResultFailure{QStringLiteral("Sync error: ") + errorText(e)};
  }
}

std::optional<int> IntervalsPlannedSessionSyncService::pullWorkouts() {
  auto& log = getLogger();
  log.debug(QStringLiteral("Phase 1: Pulling workouts from Intervals.icu Library"));
  const IntervalsResult listed = client_.listWorkouts();
  if (listed.isFailure()) {
    log.warning(QStringLiteral("Failed to list workouts: ") + listed.error().message);
    return std::nullopt;
  }
  int count = 0;
  for (const Json& workout : listed.value()) {
    try {
      const std::optional<QString> id = intervalsIdText(workout);
      if (!id) {
        log.warning(QStringLiteral("Workout missing id, skipping"));
        continue;
      }
      const std::optional<QDateTime> updated =
          intervalsUpdatedTime(workout, QStringLiteral("Failed to parse updated date for workout ") + *id);
      if (auto linked = templates_->getTemplateByIntegrationId(*id, kIntervalsPlanSource)) {
        if (!updated) {
          log.debug(QStringLiteral("Skipping template %1 - no timestamp for comparison").arg(linked->id));
        } else if (holdsVersion(linked->integration, *updated)) {
          log.debug(QStringLiteral("Skipping template %1 - already up to date").arg(linked->id));
        } else if (!linked->modifiedDate || *linked->modifiedDate < *updated) {
          updateTemplateFromWorkout(*linked, workout, *updated, options_);
          templates_->updateTemplate(*linked);
          ++count;
          log.debug(QStringLiteral("Updated template from Intervals workout: ") + linked->id);
        } else {
          log.debug(QStringLiteral("Skipping template %1 - Vadavuv version is newer").arg(linked->id));
        }
        continue;
      }
      const TrainingSessionTemplate created = templateFromWorkout(workout, *id, updated, options_);
      templates_->saveTemplate(created);
      ++count;
      log.debug(QStringLiteral("Created template from Intervals workout: ") + created.id);
    } catch (const std::exception& e) {
      log.error(QStringLiteral("Error processing workout"), errorText(e));
    }
  }
  log.debug(QStringLiteral("Phase 1 complete: %1 workouts processed").arg(count));
  return count;
}

std::optional<int> IntervalsPlannedSessionSyncService::pullEvents(const QDateTime& start, const QDateTime& end) {
  auto& log = getLogger();
  log.debug(QStringLiteral("Phase 2: Pulling events from Intervals.icu Calendar"));
  const IntervalsResult listed = client_.listEvents(start, end);
  if (listed.isFailure()) {
    log.warning(QStringLiteral("Failed to list events: ") + listed.error().message);
    return std::nullopt;
  }
  QHash<qint64, QString> templateOfWorkout;
  int count = 0;
  for (const Json& event : listed.value()) {
    try {
      const std::optional<QString> id = intervalsIdText(event);
      if (!id) {
        log.warning(QStringLiteral("Event missing id, skipping"));
        continue;
      }
      if (!event.contains("plan_workout_id") || !event["plan_workout_id"].is_number_integer()) {
        log.warning(QStringLiteral("Event %1 has no plan_workout_id, skipping").arg(*id));
        continue;
      }
      const qint64 workoutId = event["plan_workout_id"].get<qint64>();
      const std::optional<QDateTime> startLocal =
          event.contains("start_date_local") ? IntervalsEventMapper::parseDateTime(event["start_date_local"]) : std::nullopt;
      if (!startLocal) {
        // Never put on the day of the sync instead.
        log.warning(QStringLiteral("Event %1 has no start date, skipping").arg(*id));
        continue;
      }
      QString templateId = templateOfWorkout.value(workoutId);
      if (templateId.isEmpty()) {
        const QString workoutText = QString::number(workoutId);
        if (auto linked = templates_->getTemplateByIntegrationId(workoutText, kIntervalsPlanSource)) {
          templateId = linked->id;
        } else {
          log.debug(QStringLiteral("Template for workout %1 not found locally, fetching from Intervals").arg(workoutId));
          const IntervalsResult fetched = client_.getWorkout(workoutId);
          if (fetched.isFailure()) {
            log.warning(QStringLiteral("Failed to fetch workout %1: %2, skipping event")
                            .arg(workoutText, fetched.error().message));
            continue;
          }
          const TrainingSessionTemplate created = templateFromWorkout(fetched.value(), workoutText, std::nullopt, options_);
          templates_->saveTemplate(created);
          templateId = created.id;
          log.debug(QStringLiteral("Created template from fetched workout: ") + created.id);
        }
        templateOfWorkout.insert(workoutId, templateId);
      }
      const std::optional<QDateTime> updated =
          intervalsUpdatedTime(event, QStringLiteral("Failed to parse updated date for event ") + *id);
      if (auto linked = plannedSessions_->getSessionByIntegrationId(*id, kIntervalsPlanSource)) {
        if (!updated) {
          log.debug(QStringLiteral("Skipping session %1 - no timestamp for comparison").arg(linked->id));
        } else if (holdsVersion(linked->integration, *updated)) {
          log.debug(QStringLiteral("Skipping session %1 - already up to date").arg(linked->id));
        } else if (!linked->modifiedDate || *linked->modifiedDate < *updated) {
          linked->scheduledDate = startLocal->toLocalTime();
          linked->templateId = templateId;
          const QDateTime now = options_.now();
          linked->modifiedDate = now;
          linked->integration = linked->integration->copyWith(updated, now);
          plannedSessions_->updatePlannedSession(*linked);
          ++count;
          log.debug(QStringLiteral("Updated session from Intervals event: ") + linked->id);
        } else {
          log.debug(QStringLiteral("Skipping session %1 - Vadavuv version is newer").arg(linked->id));
        }
        continue;
      }
      const PlannedTrainingSession created =
          IntervalsEventMapper::intervalsEventToPlannedSession(event, templateId, options_.now());
      plannedSessions_->savePlannedSession(created);
      ++count;
      log.debug(QStringLiteral("Created session from Intervals event: ") + created.id);
    } catch (const std::exception& e) {
      log.error(QStringLiteral("Error processing event"), errorText(e));
    }
  }
  log.debug(QStringLiteral("Phase 2 complete: %1 events processed").arg(count));
  return count;
}

std::optional<int> IntervalsPlannedSessionSyncService::pushTemplates() {
  auto& log = getLogger();
  log.debug(QStringLiteral("Phase 3: Pushing templates to Intervals.icu Library"));
  try {
    int count = 0;
    for (TrainingSessionTemplate t : templates_->getTemplates()) {
      if (t.integration) continue;
      const std::optional<Json> doc = IntervalsWorkoutMapper::toWorkoutDoc(t.structure, options_.units);
      const IntervalsResult created =
          client_.createWorkout(t.title, intervalsWorkoutType(t.workoutType), t.id, t.description, doc);
      if (created.isFailure()) {
        log.warning(QStringLiteral("Failed to create workout: ") + created.error().message);
        continue;
      }
      const qint64 workoutId = replyId(created.value(), "workout");
      log.debug(QStringLiteral("Created workout in Intervals.icu: %1").arg(workoutId));
      const QDateTime now = options_.now();
      t.integration = IntegrationMetadata{kIntervalsPlanSource, QString::number(workoutId), now, now};
      templates_->updateTemplate(t);
      log.debug(QStringLiteral("Saved integration metadata to template: ") + t.id);
      ++count;
    }
    return count;
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Error pushing templates"), errorText(e));
    return std::nullopt;
  }
}

std::optional<int> IntervalsPlannedSessionSyncService::pushSessions(const QDateTime& start, const QDateTime& end) {
  auto& log = getLogger();
  log.debug(QStringLiteral("Phase 4: Pushing sessions to Intervals.icu Calendar"));
  try {
    int count = 0;
    const std::vector<TrainingSessionTemplate> templates = templates_->getTemplates();
    for (PlannedTrainingSession s : plannedSessions_->getPlannedSessionsForDateRange(start, end)) {
      if (s.integration) continue;
      const auto t = std::find_if(templates.begin(), templates.end(),
                                  [&](const TrainingSessionTemplate& x) { return x.id == s.templateId; });
      if (t == templates.end() || !t->integration) {
        log.warning(QStringLiteral("Session %1 references unsynced template, skipping").arg(s.id));
        continue;
      }
      const double hours = t->totalTimePlanned.value_or(1.0);
      if (!std::isfinite(hours) || hours < 0 || hours > 1e6) throw std::runtime_error("the template's planned time is out of range");
      const qint64 duration = static_cast<qint64>(std::trunc(hours * 3600.0));
      bool numeric = false;
      const qint64 workoutId = t->integration->externalId ? t->integration->externalId->toLongLong(&numeric) : 0;
      if (!numeric) throw std::runtime_error("the template's Intervals.icu workout id is not a number");
      const Json event = IntervalsEventMapper::plannedSessionToIntervalsEvent(workoutId, s, duration);
      const IntervalsResult created =
          client_.createEvent(QString::fromStdString(event["start_date_local"].get<std::string>()),
                              QString::fromStdString(event["end_date_local"].get<std::string>()),
                              QString::fromStdString(event["external_id"].get<std::string>()), workoutId);
      if (created.isFailure()) {
        log.warning(QStringLiteral("Failed to create event: ") + created.error().message);
        continue;
      }
      const qint64 eventId = replyId(created.value(), "event");
      log.debug(QStringLiteral("Created event in Intervals.icu: %1").arg(eventId));
      const QDateTime now = options_.now();
      s.integration = IntegrationMetadata{kIntervalsPlanSource, QString::number(eventId), now, now};
      plannedSessions_->updatePlannedSession(s);
      log.debug(QStringLiteral("Saved integration metadata to session: ") + s.id);
      ++count;
    }
    return count;
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Error pushing sessions"), errorText(e));
    return std::nullopt;
  }
}

}  // namespace vadavuv::integrations
