/*
 * Loads settings, templates and planned sessions into memory, hands changes of templates and
 * sessions to use cases, and queues the Garmin and FIT work that follows. The lists are filled by
 * direct loads and by repository subscriptions, whose pushes are moved onto this object's thread;
 * changed() then tells views to read again. A session's export job may first sync its template to
 * get a workout id, then schedules the session, and writes the ids it gets back straight to the
 * repositories. Lists, flags and queue are shared without a lock, so the methods must run on this
 * object's thread.
 */
#include "features/planning/state/planning_state.h"

#include "features/planning/export/garmin_api_service.h"
#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/planning/usecases/session_linking_service.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <QTimer>

#include <exception>

namespace vadavuv::planning {

using l10n::PlanningText;
using l10n::uiText;

namespace {

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Garmin ids are stored as text, but the schedule delete call takes a number. "12345" gives 12345;
// a missing, empty or non-numeric id such as "12a" gives nothing, and callers then skip the
// delete.
std::optional<std::int64_t> parsedId(const std::optional<QString>& id) {
  if (!id || id->isEmpty()) return std::nullopt;
  bool ok = false;
  const qint64 v = id->toLongLong(&ok);
  return ok ? std::optional<std::int64_t>(v) : std::nullopt;
}

}  // namespace

// Only the default case shows the caller's text; the listed codes replace it with a fixed message.
// A missing status becomes 0 and so lands in the default case, as does 500, for example.
std::pair<QString, QString> garminApiErrorText(const QString& text, std::optional<int> status) {
  switch (status.value_or(0)) {
    case 400:
      return {uiText(PlanningText::garminInvalidWorkoutTitle), uiText(PlanningText::garminInvalidWorkout)};
    case 401:
      return {uiText(PlanningText::garminAuthErrorTitle), uiText(PlanningText::garminAuthError)};
    case 403:
      return {uiText(PlanningText::garminAccessDeniedTitle), uiText(PlanningText::garminAccessDenied)};
    case 412:
      return {uiText(PlanningText::garminMissingPermissionsTitle), uiText(PlanningText::garminMissingPermissions)};
    case 429:
      return {uiText(PlanningText::garminTooManyRequestsTitle), uiText(PlanningText::garminTooManyRequests)};
    default:
      return {uiText(PlanningText::garminSyncFailedTitle), text};
  }
}

// The first loads run before the subscriptions are made, so the lists are filled by the time the
// constructor returns. The changed() signals sent during these loads reach nobody, as nothing can
// be connected yet.
PlanningState::PlanningState(PlanningStateServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  reloadSettings();
  loadTemplates();
  loadPlannedSessions();
  checkGarminIntegration();
  if (services_.templates) {
    // A change may come from another thread (the local API's workers): the state follows it on its own.
    templateSubscription_ = services_.templates->subscribeTemplates([this](const std::vector<TrainingSessionTemplate>& list) {
      // With this object as context, a push from another thread is queued to this object's thread,
      // while one from the same thread runs at once. The list is captured by value because the
      // reference may be gone when a queued call runs, and Qt drops the queued call if the object
      // is destroyed first.
      QMetaObject::invokeMethod(this, [this, list] {
        // A list pushed after a write is one the file gives again.
        templatesProblem_.clear();
        setTemplates(list);
        Q_EMIT changed();
      });
    });
  }
  if (services_.plannedSessions) {
    plannedSubscription_ =
        services_.plannedSessions->subscribePlannedSessions([this](const std::vector<PlannedTrainingSession>& list) {
          // Takes the same thread hop as the template list, but leaves templatesRevision_ alone,
          // so a view can see that only sessions changed.
          QMetaObject::invokeMethod(this, [this, list] {
            plannedSessions_ = list;
            Q_EMIT changed();
          });
        });
  }
}

PlanningState::~PlanningState() {
  // The callbacks hold a bare pointer to this object, so they must be removed before it goes. An
  // id of -1 means the subscription was never made.
  if (services_.templates && templateSubscription_ >= 0) services_.templates->unsubscribeTemplates(templateSubscription_);
  if (services_.plannedSessions && plannedSubscription_ >= 0)
    services_.plannedSessions->unsubscribePlannedSessions(plannedSubscription_);
}

QDateTime PlanningState::now() const { return services_.now ? services_.now() : QDateTime::currentDateTime(); }

// Does nothing without a notify function, which is also how releaseAfterExports() silences jobs
// that are still queued.
void PlanningState::notice(const QString& title, const QString& message, PlanningNoticeType type) {
  if (services_.notify) services_.notify(title, message, type);
}

std::optional<TrainingSessionTemplate> PlanningState::templateById(const QString& id) const {
  for (const auto& t : templates_)
    if (t.id == id) return t;
  return std::nullopt;
}

// If loading throws, settings_ keeps its earlier values and the reason goes to settingsProblem_.
// changed() is sent either way, but not when there is no settings repository.
void PlanningState::reloadSettings() {
  if (!services_.settings) return;
  try {
    settingsProblem_ = services_.settings->problem();
    settings_ = services_.settings->loadPlanningSettings();
  } catch (const std::exception& e) {
    settingsProblem_ = errorText(e);
    getLogger().error(QStringLiteral("Failed to load planning settings: ") + settingsProblem_);
  }
  Q_EMIT changed();
}

// Every replacement of templates_ must go through here, or the revision would stand still and
// views would miss the change. The new list is not compared with the old one, so an equal list
// also raises the revision.
void PlanningState::setTemplates(std::vector<TrainingSessionTemplate> list) {
  templates_ = std::move(list);
  ++templatesRevision_;
}

// If reading throws, the previous list and its revision stay, and templatesProblem_ holds the
// reason. The first changed() lets a view show the loading flag, the second shows the outcome.
void PlanningState::loadTemplates() {
  loading_ = true;
  Q_EMIT changed();
  try {
    if (services_.templates) {
      setTemplates(services_.templates->getTemplates());
      templatesProblem_ = services_.templates->problem();
    }
  } catch (const std::exception& e) {
    templatesProblem_ = errorText(e);
    getLogger().error(QStringLiteral("Failed to load templates: ") + templatesProblem_);
  }
  loading_ = false;
  Q_EMIT changed();
}

// Sends no changed() itself; the constructor and refresh() both send one after calling it. On
// failure the previous sessions stay.
void PlanningState::loadPlannedSessions() {
  try {
    if (services_.plannedSessions) plannedSessions_ = services_.plannedSessions->getPlannedSessions();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load planned sessions: ") + errorText(e));
  }
}

// Covers only what is stored locally. The Garmin integration flag and the Garmin workout list have
// their own reloads.
void PlanningState::refresh() {
  loading_ = true;
  Q_EMIT changed();
  reloadSettings();
  loadTemplates();
  loadPlannedSessions();
  loading_ = false;
  Q_EMIT changed();
}

// No value means signed out, while an empty list means signed in without integrations; both leave
// hasGarmin_ false, and so does a failed lookup. The name must match "garmin" exactly, including
// case. loadGarminWorkouts() refuses to run while the flag is false.
void PlanningState::checkGarminIntegration() {
  try {
    const auto names = services_.userIntegrations ? services_.userIntegrations() : std::nullopt;
    if (!names) {
      getLogger().debug(QStringLiteral("User not authenticated, skipping Garmin integration check"));
      hasGarmin_ = false;
    } else {
      hasGarmin_ = names->contains(QStringLiteral("garmin"));
      getLogger().debug(QStringLiteral("Garmin integration: ") + (hasGarmin_ ? QStringLiteral("true") : QStringLiteral("false")));
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking Garmin integration: ") + errorText(e));
    hasGarmin_ = false;
  }
  Q_EMIT changed();
}

// Computes the status afresh from plannedSessions_ and keeps no copy; a failure gives an empty
// map. It sends changed() on every call, so a handler of changed() that calls it directly would
// recurse.
QHash<QString, SessionLinkStatus> PlanningState::getSessionLinkStatus() {
  QHash<QString, SessionLinkStatus> status;
  try {
    if (services_.linking) status = services_.linking->getSessionLinkingStatus(plannedSessions_);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to get session link status"), errorText(e));
  }
  Q_EMIT changed();
  return status;
}

// ---- exports queue ----

void PlanningState::enqueue(std::function<void()> job) {
  queue_.push_back(std::move(job));
  // The zero timer lets the caller return before the job starts. Only a job entering an empty,
  // idle queue starts the timer: adding A makes the size 1 and starts it, adding B makes the size
  // 2 and relies on runNextExport() to go on after A. Starting a timer for each job would only add
  // redundant wake-ups.
  if (!exportRunning_ && queue_.size() == 1) QTimer::singleShot(0, this, [this] { runNextExport(); });
}

void PlanningState::runNextExport() {
  // Guards against being entered again while a job is running, which keeps exports strictly one at
  // a time and in the order they were queued.
  if (exportRunning_ || queue_.empty()) return;
  // The job is moved out and popped before it runs, so anything enqueued meanwhile can change the
  // queue without touching the running job.
  auto job = std::move(queue_.front());
  queue_.pop_front();
  exportRunning_ = true;
  try {
    job();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Planning export failed: ") + errorText(e));
  }
  exportRunning_ = false;
  // Each job gets its own turn of the event loop, so other events are handled in between.
  // exportsFinished() is sent only once the queue is empty, which releaseAfterExports() relies on.
  if (!queue_.empty()) {
    QTimer::singleShot(0, this, [this] { runNextExport(); });
  } else {
    Q_EMIT exportsFinished();
  }
}

void PlanningState::releaseAfterExports() {
  // Cleared first, because waiting jobs would otherwise call back into a page that is going away.
  services_.notify = nullptr;
  // With nothing pending, a parent will delete this object itself, so only an object without a
  // parent needs deleteLater().
  if (!exportsPending()) {
    if (!parent()) deleteLater();
    return;
  }
  // Detached so that the parent's destruction does not take the waiting jobs with it. From here
  // on, the object lives until exportsFinished() arrives.
  setParent(nullptr);
  quitHold_ = std::make_unique<QuitHold>();
  // That signal is sent from inside runNextExport() on this same object, so the deletion must be
  // deferred with deleteLater() rather than done on the spot.
  connect(this, &PlanningState::exportsFinished, this, [this] {
    quitHold_.reset();
    deleteLater();
  });
}

// ---- planned sessions ----

bool PlanningState::savePlannedSession(const PlannedTrainingSession& session) {
  try {
    const auto result = services_.savePlannedSession->call(session);
    if (!result.isSuccess()) {
      getLogger().error(QStringLiteral("Failed to save planned session: ") + result.error().message);
      return false;
    }
    // The job takes a copy of the session, as the caller's reference may be gone when it runs. An
    // empty "before" marks a new session, which has no earlier schedule to compare or replace.
    enqueue([this, session] { exportSession(session, std::nullopt); });
    if (settings_.appleWatchAutoExportEnabled)
      getLogger().debug(QStringLiteral("AppleWorkoutKitNotifier not available - skipping watch sync"));
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save planned session: ") + errorText(e));
    return false;
  }
}

bool PlanningState::updatePlannedSession(const PlannedTrainingSession& session) {
  try {
    // The old version is copied before the write, since a list pushed by the repository may
    // already hold the new one afterwards. exportSession() needs the old day, template and
    // schedule id to decide whether Garmin must change.
    std::optional<PlannedTrainingSession> before;
    for (const auto& s : plannedSessions_)
      if (s.id == session.id) {
        before = s;
        break;
      }
    const auto result = services_.updatePlannedSession->call(session);
    if (!result.isSuccess()) {
      getLogger().error(QStringLiteral("Failed to update planned session: ") + result.error().message);
      return false;
    }
    enqueue([this, session, before] { exportSession(session, before); });
    if (before && (before->scheduledDate != session.scheduledDate || before->templateId != session.templateId) &&
        settings_.appleWatchAutoExportEnabled)
      getLogger().debug(QStringLiteral("AppleWorkoutKitNotifier not available - skipping watch sync"));
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to update planned session: ") + errorText(e));
    return false;
  }
}

bool PlanningState::deletePlannedSession(const QString& id) {
  try {
    std::optional<PlannedTrainingSession> found;
    for (const auto& s : plannedSessions_)
      if (s.id == id) {
        found = s;
        break;
      }
    if (found && services_.garmin) {
      if (const auto scheduleId = parsedId(found->garminScheduleId)) {
        // Queued ahead of nothing else of this session: the backend may be slow, the file is not.
        enqueue([this, id, scheduleId, raw = *found->garminScheduleId] {
          // Errors end here as a warning, so the backend's answer has no effect on the result
          // already given to the caller. The raw id can be read without a check because parsedId()
          // only answers for an id that is present.
          try {
            services_.garmin->deleteWorkoutSchedule(*scheduleId);
            getLogger().info(QStringLiteral("Successfully deleted Garmin schedule ") + raw + QStringLiteral(" for session ") + id);
          } catch (const std::exception& e) {
            getLogger().warning(QStringLiteral("Error deleting Garmin schedule for session ") + id + QStringLiteral(": ") +
                                errorText(e));
          }
        });
      }
    }
    const auto result = services_.deletePlannedSession->call(id);
    if (!result.isSuccess()) {
      getLogger().error(QStringLiteral("Failed to delete planned session: ") + result.error().message);
      return false;
    }
    // Removes the session from the list at once instead of waiting for the repository's push. If
    // the push came first, nothing is left to erase.
    std::erase_if(plannedSessions_, [&](const PlannedTrainingSession& s) { return s.id == id; });
    Q_EMIT changed();
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to delete planned session: ") + errorText(e));
    return false;
  }
}

// Needs services_.garmin, which both callers check first. Returns nothing when the backend gives
// no id, and skips the write when the id is the one the template already has. If the template was
// deleted meanwhile, nothing is stored but the id is still returned.
std::optional<QString> PlanningState::syncTemplateAndStoreId(const TrainingSessionTemplate& t) {
  GarminTemplateExportService exporter(*services_.garmin);
  const auto workoutId = exporter.syncTemplateToGarmin(t);
  if (!workoutId || workoutId->isEmpty()) return std::nullopt;
  if (t.garminWorkoutId == workoutId) return workoutId;
  // The record as stored now: a move or edit made while the backend answered stays.
  for (auto stored : services_.templates->getTemplates()) {
    if (stored.id != t.id) continue;
    stored.garminWorkoutId = workoutId;
    stored.modifiedDate = now();
    // Writes through the repository, not through this class's updateTemplate(), which would queue
    // another sync of the same template.
    services_.templates->updateTemplate(stored);
    break;
  }
  return workoutId;
}

// Also goes straight to the repository, because updatePlannedSession() would queue another export.
// A session deleted in the meantime is not found, so nothing is written.
void PlanningState::storeScheduleId(const QString& sessionId, const QString& scheduleId) {
  for (auto stored : services_.plannedSessions->getPlannedSessions()) {
    if (stored.id != sessionId) continue;
    stored.garminScheduleId = scheduleId;
    services_.plannedSessions->updatePlannedSession(stored);
    getLogger().debug(QStringLiteral("Updated session ") + sessionId + QStringLiteral(" with Garmin schedule ID: ") + scheduleId);
    return;
  }
}

void PlanningState::exportSession(const PlannedTrainingSession& session, const std::optional<PlannedTrainingSession>& before) {
  const QString& id = session.id;
  try {
    // Looked up when the job runs, not when it was queued, so later template changes that have
    // reached templates_ are used. It is a copy, which the steps below may alter or reset.
    std::optional<TrainingSessionTemplate> t = templateById(session.templateId);
    if (!t) getLogger().warning(QStringLiteral("Template not found for session ") + id);
    if (settings_.garminApiExportEnabled && t && services_.garmin) {
      getLogger().debug(QStringLiteral("Exporting session ") + id + QStringLiteral(" via Garmin API"));
      if (!t->garminWorkoutId || t->garminWorkoutId->isEmpty()) {
        getLogger().debug(QStringLiteral("Template ") + quoted(t->title) + QStringLiteral(" not synced to Garmin. Syncing on the fly..."));
        try {
          if (auto workoutId = syncTemplateAndStoreId(*t)) {
            // The id is set on the local copy too, because exportPlannedSession() is given this
            // copy and not the stored record.
            t->garminWorkoutId = workoutId;
            getLogger().info(QStringLiteral("Successfully synced template ") + quoted(t->title) +
                             QStringLiteral(" to Garmin - ID: ") + *workoutId);
          } else {
            getLogger().warning(QStringLiteral("Failed to sync template ") + quoted(t->title) +
                                QStringLiteral(" to Garmin - skipping API export silently"));
            t.reset();
          }
        } catch (const std::exception& e) {
          getLogger().error(QStringLiteral("Error syncing template ") + quoted(t->title) + QStringLiteral(" to Garmin: ") + errorText(e));
          t.reset();
        }
      }
      if (t) {
        // A schedule already made for this day and workout stands; a changed one is replaced,
        // never doubled.
        const auto keptSchedule = before ? before->garminScheduleId : session.garminScheduleId;
        // Suppose the old version has schedule "77" on 3 May at 10:00. Moving it to 18:00 that day
        // with the same template counts as unchanged and leaves 77 alone; moving it to 4 May
        // deletes 77 and exports again. Days are compared in local time, so a time late in the UTC
        // day may belong to the next day. A new session has no "before" and is always exported.
        const bool unchanged = before && keptSchedule && !keptSchedule->isEmpty() &&
                               before->scheduledDate.toLocalTime().date() == session.scheduledDate.toLocalTime().date() &&
                               before->templateId == session.templateId;
        if (!unchanged) {
          if (before) {
            if (const auto old = parsedId(before->garminScheduleId)) {
              try {
                services_.garmin->deleteWorkoutSchedule(*old);
              } catch (const std::exception& e) {
                getLogger().warning(QStringLiteral("Error deleting Garmin schedule for session ") + id + QStringLiteral(": ") +
                                    errorText(e));
              }
            }
          }
          const GarminApiExportResult result = services_.garmin->exportPlannedSession(session, *t);
          if (result.success) {
            getLogger().info(QStringLiteral("Successfully exported session ") + id + QStringLiteral(" via Garmin API - Workout ID: ") +
                             result.workoutId.value_or(QString()) + QStringLiteral(", Schedule ID: ") +
                             result.scheduleId.value_or(QString()));
            // A later update or delete needs this id to find the schedule on the backend.
            if (result.scheduleId) storeScheduleId(id, *result.scheduleId);
            notice(uiText(PlanningText::garminWorkoutSyncedTitle), uiText(PlanningText::garminWorkoutSynced).arg(t->title),
                   PlanningNoticeType::success);
          } else {
            // The log gets a fixed English fallback, while the notice below uses the translated
            // one.
            const QString text = result.errorMessage.value_or(QStringLiteral("Unknown error"));
            getLogger().warning(QStringLiteral("Failed to export session ") + id + QStringLiteral(" via Garmin API: ") + text);
            showGarminApiError(result.errorMessage.value_or(uiText(PlanningText::garminUnknownError)), result.statusCode);
          }
        }
      }
    }
    // Separate from the API switch: the file is also written when the Garmin schedule was left
    // unchanged or the backend refused the export.
    if (settings_.garminExportEnabled) writeFitFile(session, t);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error during export for session ") + id + QStringLiteral(": ") + errorText(e));
  }
}

void PlanningState::writeFitFile(const PlannedTrainingSession& session, const std::optional<TrainingSessionTemplate>& t) {
  const QString dir = services_.appDirectory ? services_.appDirectory() : QString();
  if (dir.isEmpty()) {
    getLogger().warning(QStringLiteral("App directory not available for Garmin export"));
    return;
  }
  GarminFitWorkoutExporter::Options options;
  if (services_.pacePerMile) options.pacePerMile = services_.pacePerMile();
  std::vector<TrainingSessionTemplate> list;
  // Without a template, the exporter gets the session with an empty template list.
  if (t) list.push_back(*t);
  const auto written =
      GarminFitWorkoutExporter::exportPlannedSessions(PlanningSettings::getGarminExportPath(dir), {session}, list, options);
  const bool temporary = session.id.startsWith(QStringLiteral("temp-"));
  const QString what = temporary ? QStringLiteral("template ") + session.templateId : QStringLiteral("session ") + session.id;
  // The exporter answers with paths keyed by session id, so a missing key means no file was
  // written for this session.
  if (written.contains(session.id)) {
    getLogger().info(QStringLiteral("Successfully exported ") + what + QStringLiteral(" to FIT file: ") + written.value(session.id));
  } else {
    getLogger().warning(QStringLiteral("Failed to export ") + what + QStringLiteral(" to FIT file"));
  }
}

void PlanningState::showGarminApiError(const QString& text, std::optional<int> status) {
  const auto [title, message] = garminApiErrorText(text, status);
  notice(title, message, PlanningNoticeType::error);
}

// ---- templates ----

void PlanningState::syncAndExportTemplate(const TrainingSessionTemplate& t) {
  try {
    if (settings_.garminApiExportEnabled && services_.garmin) {
      getLogger().debug(QStringLiteral("Syncing template ") + t.id + QStringLiteral(" to Garmin API"));
      // The id has already been stored by the call; comparing it with the old one only decides
      // whether to log a change.
      if (auto workoutId = syncTemplateAndStoreId(t); workoutId && workoutId != t.garminWorkoutId)
        getLogger().info(QStringLiteral("Updated template ") + t.id + QStringLiteral(" with Garmin workout ID: ") + *workoutId);
    }
    if (settings_.garminExportEnabled) {
      // The FIT exporter works on planned sessions, so the template is wrapped in a made-up one
      // dated now. Template "7" becomes session "temp-7", which is never stored; writeFitFile()
      // uses the prefix to word its log lines.
      const PlannedTrainingSession temporary(QStringLiteral("temp-") + t.id, t.id, now(), now());
      writeFitFile(temporary, t);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error during template sync/export for template ") + t.id + QStringLiteral(": ") + errorText(e));
  }
}

bool PlanningState::saveTemplate(const TrainingSessionTemplate& t) {
  try {
    const auto result = services_.saveTemplate->call(t);
    if (!result.isSuccess()) {
      getLogger().error(QStringLiteral("Failed to save template: ") + result.error().message);
      return false;
    }
    // Queued only after the use case succeeded, so a template that could not be saved is never
    // synced. The new list reaches templates_ through the subscription, not from here.
    enqueue([this, t] { syncAndExportTemplate(t); });
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save template: ") + errorText(e));
    return false;
  }
}

bool PlanningState::updateTemplate(const TrainingSessionTemplate& t) {
  try {
    const auto result = services_.updateTemplate->call(t);
    if (!result.isSuccess()) {
      getLogger().error(QStringLiteral("Failed to update template: ") + result.error().message);
      return false;
    }
    enqueue([this, t] { syncAndExportTemplate(t); });
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to update template: ") + errorText(e));
    return false;
  }
}

// Queues no export and leaves templates_ to the subscription, unlike deletePlannedSession(), which
// edits its list directly.
bool PlanningState::deleteTemplate(const QString& id) {
  try {
    const auto result = services_.deleteTemplate->call(id);
    if (!result.isSuccess()) {
      getLogger().error(QStringLiteral("Failed to delete template: ") + result.error().message);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to delete template: ") + errorText(e));
    return false;
  }
}

// ---- Garmin workouts ----

void PlanningState::loadGarminWorkouts() {
  // Relies on the flag from the last checkGarminIntegration(), so that check must have succeeded
  // before workouts can load.
  if (!hasGarmin_ || !services_.garmin) {
    getLogger().warning(QStringLiteral("Cannot load Garmin workouts - no Garmin integration"));
    return;
  }
  loadingGarminWorkouts_ = true;
  Q_EMIT changed();
  try {
    garminWorkouts_ = services_.garmin->getWorkouts();
    getLogger().info(QStringLiteral("Loaded %1 Garmin workouts").arg(garminWorkouts_.size()));
  } catch (const std::exception& e) {
    // The list loaded earlier stays in place after a failure.
    getLogger().error(QStringLiteral("Failed to load Garmin workouts: ") + errorText(e));
    notice(uiText(PlanningText::garminWorkoutsLoadFailedTitle), uiText(PlanningText::garminWorkoutsLoadFailed),
           PlanningNoticeType::error);
  }
  loadingGarminWorkouts_ = false;
  Q_EMIT changed();
}

void PlanningState::refreshGarminWorkouts() {
  // Emptied first, so a failed reload leaves no workouts instead of outdated ones.
  garminWorkouts_.clear();
  loadGarminWorkouts();
}

bool PlanningState::deleteGarminWorkoutById(std::int64_t workoutId) {
  try {
    // Throwing here sends a missing client down the same path as a backend error: log, notice and
    // false.
    if (!services_.garmin) throw std::runtime_error("no Garmin client");
    services_.garmin->deleteWorkout(workoutId);
    // Reached only once the backend delete has returned without throwing, so a failed delete keeps
    // the workout in the list.
    std::erase_if(garminWorkouts_, [&](const GarminWorkout& w) { return w.workoutId == workoutId; });
    Q_EMIT changed();
    notice(uiText(PlanningText::garminWorkoutDeletedTitle), uiText(PlanningText::garminWorkoutDeleted),
           PlanningNoticeType::success);
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to delete Garmin workout: ") + errorText(e));
    notice(uiText(PlanningText::garminWorkoutDeleteFailedTitle), uiText(PlanningText::garminWorkoutDeleteFailed),
           PlanningNoticeType::error);
    return false;
  }
}

// ---- links ----

bool PlanningState::createManualLink(const std::optional<QString>& notes, const QString& plannedSessionId,
                                     const QString& trainingSessionId) {
  try {
    const bool ok = services_.linking && services_.linking->createManualLink(plannedSessionId, trainingSessionId, notes);
    // Called for its changed() signal, which makes views read the links again; the returned map is
    // not used. Without a linking service, ok is false and no signal is sent.
    if (ok) getSessionLinkStatus();
    return ok;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to create manual link"), errorText(e));
    return false;
  }
}

bool PlanningState::removeSessionLink(const QString& linkId) {
  try {
    const bool ok = services_.linking && services_.linking->removeLink(linkId);
    if (ok) getSessionLinkStatus();
    return ok;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to remove session link"), errorText(e));
    return false;
  }
}

}  // namespace vadavuv::planning

#include "moc_planning_state.cpp"
