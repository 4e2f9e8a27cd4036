/*
 * Runs one Intervals.icu sync and reports its progress and outcome. The public entry point wraps
 * the services in a callable, and each call builds a fresh run object whose stages share one API
 * client, the list of activities to import and the counters for the final message. Activities are
 * downloaded in parallel within a batch but parsed and saved on the run's own thread. Zones,
 * planned workouts and wellness treat most of their own errors as non-critical, so a rejected key
 * is looked for separately after each of them. The order matters: connecting creates the client,
 * listing fills the import list, and finishing reads the counters the other stages left.
 */
#include "integrations/intervals/intervals_sync.h"
#include "l10n/texts/integration_texts.h"

#include <QSemaphore>
#include <QStringList>
#include <QThreadPool>

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/training/model/session_model.h"
#include "http/cancel_token.h"
#include "integrations/intervals/intervals_streams_parser.h"
#include "integrations/intervals/intervals_wellness_sync.h"
#include "integrations/intervals/models/intervals_activity.h"
#include "integrations/intervals/planning/intervals_planned_session_sync.h"
#include "integrations/stored_sessions.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "integrations/intervals/usecases/sync_intervals_zones_use_case.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

const QString kIntervalsName = QStringLiteral("intervals");
// Serves both as the number of activities in a batch and as the thread limit of the pool, so a
// full batch can download at once.
constexpr int kIntervalsBatchSize = 5;
constexpr int kIntervalsBatchPauseMs = 2000;

// Being an IntervalsSyncFailure, it also matches handlers for that type. Where the two need
// different treatment, this one must be caught first.
class IntervalsKeyRejected : public IntervalsSyncFailure {
 public:
  IntervalsKeyRejected() : IntervalsSyncFailure(intervalsRejectedKeyText().toStdString()) {}
};

// Gives nullopt when the request fails, the activity has no start to count from, or an exception
// is thrown. The exception is caught here because one leaving a pool task would skip the release
// that fetchBatchStreams waits for. A rejected key also looks like a plain failure here;
// checkIntervalsKey picks it up after the batch.
std::optional<IntervalsStreamSeries> fetchStreamsForActivity(const IntervalsApiClient& client,
                                                             const IntervalsActivity& activity) {
  try {
    const IntervalsResult streams = client.getActivityStreams(activity.id);
    if (streams.isFailure()) {
      getLogger().warning(QStringLiteral("Failed to fetch streams for activity %1: %2")
                              .arg(activity.id, streams.error().message));
      return std::nullopt;
    }
    const auto reference = activity.sampleReference();
    if (!reference) return std::nullopt;
    return parseIntervalsStreams(streams.value(), *reference);
  } catch (const std::exception& error) {
    getLogger().warning(QStringLiteral("Error fetching streams for activity ") + activity.id,
                        QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

// The streams of a batch, fetched at once on the run's own threads.
QHash<QString, IntervalsStreamSeries> fetchBatchStreams(QThreadPool& pool, const IntervalsApiClient& client,
                                                        const std::vector<IntervalsActivity>& batch) {
  // One slot per activity, sized before the tasks start. Each task writes only its own slot, so no
  // lock is needed, but the vector must not be resized while they run.
  std::vector<std::optional<IntervalsStreamSeries>> answers(batch.size());
  QSemaphore done;
  // The pool's threads carry the run's cancel, as the run's own thread does.
  const std::shared_ptr<http::CancelToken> cancel = http::threadCancelToken();
  for (std::size_t i = 0; i < batch.size(); ++i) {
    // The tasks hold references to this function's locals and arguments, while i and cancel are
    // copied because i moves on with the loop. The function must therefore not leave before every
    // task has finished its work.
    pool.start([&, i, cancel] {
      const http::ScopedThreadCancel scopedCancel(cancel);
      answers[i] = fetchStreamsForActivity(client, batch[i]);
      done.release();
    });
  }
  // Blocks until each task has released once: a last batch of two activities waits for two
  // releases. It also makes the written slots visible to this thread before they are read.
  done.acquire(static_cast<int>(batch.size()));
  QHash<QString, IntervalsStreamSeries> out;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    // An activity whose streams could not be had gets no entry, so the map may be smaller than the
    // batch.
    if (answers[i]) out.insert(batch[i].id, std::move(*answers[i]));
  }
  return out;
}

// Turns an unauthorized answer noted by the client into an exception that ends the run. It is
// needed because the stream, zone and planning steps log failed requests and carry on. Call it
// only outside a handler that swallows std::exception, or rethrow it there.
void checkIntervalsKey(const IntervalsApiClient& client) {
  if (client.sawUnauthorized()) throw IntervalsKeyRejected();
}

// The athlete's FTP and pace unit, for targets relative to them.
IntervalsWorkoutUnits intervalsPlanUnits(const IntervalsSyncServices& services) {
  IntervalsWorkoutUnits units;
  const auto& athlete = services.athleteSettings;
  if (!athlete) return units;
  const athlete::AthleteSettings settings = athlete->loadAthleteSettings();
  // An FTP of zero or less counts as not set and leaves the default of units in place.
  if (settings.ftp > 0) units.ftp = static_cast<double>(settings.ftp);
  // The length of a mile in metres; with another speed unit the default stays.
  if (settings.speedUnit == athlete::SpeedUnit::miles) units.metresPerPaceUnit = 1609.344;
  return units;
}

// Templates and planned sessions both ways, when the planning settings ask for it; never fails the run.
void syncIntervalsPlannedWorkouts(const IntervalsSyncServices& services, const IntervalsApiClient& client,
                                  const DateTimeRange& range, const SyncReporter& reporter,
                                  const std::function<void(const QString&, const QString&, IntervalsToastKind)>& toast) {
  auto& log = getLogger();
  reporter.setSyncStatus(kIntervalsName, l10n::uiText(l10n::IntegrationText::syncPlannedWorkouts));
  reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, 4);
  try {
    const auto& planned = services.plannedSessions;
    const auto& templates = services.templates;
    // A missing switch counts as off, the same as one that returns false.
    const bool enabled = services.plannedSessionSyncEnabled && services.plannedSessionSyncEnabled();
    if (!enabled || !planned || !templates) {
      log.debug(QStringLiteral("Planned session sync disabled in settings"));
      // A skipped step is reported as completed, not failed, so the progress shown at the start of
      // this function does not stay open.
      reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, std::nullopt, SyncDataTypeStatus::completed);
      return;
    }
    IntervalsPlannedSyncOptions options;
    options.units = intervalsPlanUnits(services);
    IntervalsPlannedSessionSyncService service(client, planned, templates, options);
    const SyncResult result = service.syncPlannedSessions(range.start, range.end);
    if (std::holds_alternative<SyncResultSuccess>(result)) {
      log.info(QStringLiteral("Planned session sync completed successfully"));
      reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 4, 4, SyncDataTypeStatus::completed);
      toast(QStringLiteral("Planned Workouts Synced"), QStringLiteral("Successfully synced planned workouts with Intervals.icu"),
            IntervalsToastKind::success);
    } else if (const auto* partial = std::get_if<SyncResultPartial>(&result)) {
      log.warning(QStringLiteral("Planned session sync partially completed"));
      // The total is built from the phases that ran: three that succeeded and one that failed show
      // as 3 of 4.
      reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, partial->succeededPhases,
                                  partial->succeededPhases + partial->failedPhases, SyncDataTypeStatus::completed);
      toast(QStringLiteral("Partial Sync"), partial->message, IntervalsToastKind::error);
    } else {
      // Whatever is neither success nor partial is read as a failure. Should it hold something
      // else, std::get throws and the handler below takes it.
      const QString message = std::get<SyncResultFailure>(result).message;
      log.error(QStringLiteral("Planned session sync failed: ") + message);
      reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, std::nullopt, SyncDataTypeStatus::failed);
      toast(QStringLiteral("Sync Failed"), QStringLiteral("Failed to sync planned workouts: ") + message,
            IntervalsToastKind::error);
    }
  } catch (const std::exception& error) {
    // Unlike the failed result above, an exception is only logged and shown in the progress,
    // without a toast.
    log.warning(QStringLiteral("Planned session sync failed (non-critical)"), QString::fromUtf8(error.what()));
    reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, std::nullopt, SyncDataTypeStatus::failed);
  }
}

}  // namespace

QHash<QString, bool> storedIntervalsSessions(db::Database& database, duck::DuckDBService* samples) {
  return storedSessionsWithSampleFlags(database, samples, kIntervalsName);
}

QString intervalsRejectedKeyText() { return QStringLiteral("Intervals.icu rejected the API key"); }

namespace {

// One run of the sync, in its stages: connect with the stored key, list the activities still to
// import, import them in batches, then the zones, the planned workouts and the wellness days,
// and tell the outcome. A failure in any stage ends the run in run()'s handlers.
class IntervalsSyncRun {
 public:
  IntervalsSyncRun(const IntervalsSyncServices& services, const DateTimeRange& range, ProviderRunContext& context)
      : services(services), range(range), context(context), reporter(context.reporter) {}

  // Every exception is passed on to the caller after the handlers have done their part. The
  // handlers differ in how much reporting is left to do, since some stages have already told the
  // user and finished the sync before they throw.
  void run() {
    log.debug(QStringLiteral("Starting Intervals.icu sync for range: %1 to %2")
                  .arg(range.start.toString(Qt::ISODate), range.end.toString(Qt::ISODate)));
    reporter.startSync(intervals);
    try {
      connect();
      listActivitiesToImport();
      importActivities();
      syncZones();
      syncIntervalsPlannedWorkouts(services, *client, range, reporter,
                                   [this](const QString& title, const QString& message, IntervalsToastKind kind) { toast(title, message, kind); });
      // The planning step swallows its exceptions, so a key rejected during it comes to light
      // here, before wellness sends further requests with it.
      checkIntervalsKey(*client);
      syncWellness();
      finish();
    } catch (const IntervalsKeyRejected&) {
      if (client) client->dispose();
      log.warning(QStringLiteral("Intervals.icu rejected the API key; runs wait for a new key"));
      // A client exists only if connect() got through, so the rejection came from a request in
      // this run and must be remembered and reported. Without a client, connect() found the key
      // already marked and has done the reporting itself.
      if (client) {
        try {
          // Once marked, later runs stop in connect() without a request. A failure to store the
          // mark must not hide the rejection, so it is only logged.
          services.credentials->markKeyRejected();
        } catch (const std::exception& error) {
          log.warning(QStringLiteral("Could not remember the rejected key"), QString::fromUtf8(error.what()));
        }
        reporter.setSyncStatus(kIntervalsName, intervalsRejectedKeyText());
        failTraining();
        toast(QStringLiteral("Sync Failed"), intervalsRejectedKeyText(), IntervalsToastKind::error);
        reporter.finishSync(intervals, false);
      }
      throw;
    } catch (const IntervalsSyncFailure&) {
      // The stage that threw has already shown the toast and finished the sync, so reporting here
      // would tell the user twice. This handler must stay below the one for IntervalsKeyRejected,
      // which derives from this type and would otherwise end up here.
      throw;
    } catch (const SyncStoppedError&) {
      // A stopped run closes its progress and is finished as unsuccessful, but shows no toast.
      if (client) client->dispose();
      reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, std::nullopt, SyncDataTypeStatus::failed);
      reporter.finishSync(intervals, false);
      throw;
    } catch (const std::exception& error) {
      // Takes what no stage has reported yet, such as the missing credential store in connect(),
      // and does all the reporting for it.
      if (client) client->dispose();
      log.error(QStringLiteral("Intervals.icu sync failed"), QString::fromUtf8(error.what()));
      failTraining();
      toast(QStringLiteral("Sync Error"),
            QStringLiteral("Failed to sync with Intervals.icu: ") + QString::fromUtf8(error.what()),
            IntervalsToastKind::error);
      reporter.finishSync(intervals, false);
      throw;
    }
  }

 private:
  void toast(const QString& title, const QString& message, IntervalsToastKind kind) const {
    // The toast callback is optional; without it messages reach only the log and the reporter.
    if (services.toast) services.toast(title, message, kind);
  }
  void failTraining() const {
    reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, std::nullopt, SyncDataTypeStatus::failed);
  }

  // Creates the client as its last step, after checking that credentials exist and that their key
  // is not marked as rejected. The two early exits finish the sync themselves, because run() only
  // passes their exceptions on.
  void connect() {
    // A plain runtime_error, so the general handler in run() does the toast and finishes the sync.
    if (!services.credentials) throw std::runtime_error("No credential store for Intervals.icu");
    const std::optional<IntervalsCredentials> credentials = services.credentials->getCredentials();
    if (!credentials) {
      log.warning(QStringLiteral("Intervals.icu credentials not found"));
      failTraining();
      toast(QStringLiteral("Not Connected"), QStringLiteral("Please connect your Intervals.icu account first"),
            IntervalsToastKind::error);
      reporter.finishSync(intervals, false);
      throw IntervalsSyncFailure("Intervals.icu is not connected");
    }
    if (services.credentials->isKeyRejected()) {
      // Until a new key is saved no run asks Intervals.icu again.
      log.warning(QStringLiteral("Intervals.icu sync skipped: the stored key was rejected"));
      reporter.setSyncStatus(kIntervalsName, intervalsRejectedKeyText());
      failTraining();
      toast(QStringLiteral("Sync Failed"), intervalsRejectedKeyText(), IntervalsToastKind::error);
      reporter.finishSync(intervals, false);
      // Thrown while client is still null, which tells the handler in run() that nothing is left
      // to report.
      throw IntervalsKeyRejected();
    }
    reporter.setSyncStatus(kIntervalsName, l10n::uiText(l10n::IntegrationText::syncInitializing).arg(QStringLiteral("Intervals.icu")));
    client = IntervalsApiClient::withCredentials(credentials->apiKey, credentials->athleteId, services.clientOptions);
  }

  void listActivitiesToImport() {
    reporter.setSyncStatus(kIntervalsName, l10n::uiText(l10n::IntegrationText::syncFetchingIntervalsActivities));
    const IntervalsResult listed = client->listActivities(range.start, range.end);
    if (listed.isFailure()) {
      log.error(QStringLiteral("Failed to fetch activities: ") + listed.error().message);
      // A 401 leaves before any reporting, because the handler for a rejected key does all of it.
      // Other errors are reported here, and their exception is merely passed on.
      if (listed.error().status == 401) throw IntervalsKeyRejected();
      failTraining();
      toast(QStringLiteral("Sync Failed"), listed.error().message, IntervalsToastKind::error);
      client->dispose();
      reporter.finishSync(intervals, false);
      throw IntervalsSyncFailure(listed.error().message.toStdString());
    }
    std::vector<IntervalsActivity> activities;
    activities.reserve(listed.value().size());
    for (const Json& item : listed.value()) {
      // One unreadable item costs only that activity, not the whole list.
      try {
        activities.push_back(IntervalsActivity::fromJson(item));
      } catch (const std::exception& error) {
        log.warning(QStringLiteral("Skipped an Intervals.icu activity that could not be read"),
                    QString::fromUtf8(error.what()));
      }
    }
    log.debug(QStringLiteral("Fetched %1 activities from Intervals.icu").arg(activities.size()));
    // Duplicates go before the comparison with the stored sessions, so one activity is not queued
    // twice.
    const std::vector<IntervalsActivity> unique = deduplicateActivities(activities);
    activities.clear();
    log.debug(QStringLiteral("After deduplication: %1 unique activities").arg(unique.size()));

    // A stored session keeps its notes, tags and trims: only new ones, and ones stored without
    // samples, are imported.
    const QHash<QString, bool> stored = services.storedSessions ? services.storedSessions() : QHash<QString, bool>();
    for (const IntervalsActivity& a : unique) {
      if (!a.sampleReference()) {
        // Never stored at the time of the sync.
        log.warning(QStringLiteral("Skipped Intervals.icu activity %1: it has no start date").arg(a.id));
        continue;
      }
      auto it = stored.constFind(intervalsSessionId(a.id));
      // Only a stored session flagged as having samples is left out. With A stored with samples, B
      // stored without and C unknown, B and C are queued. When no storedSessions callback is set
      // the map is empty, and every activity with a start date is queued.
      if (it != stored.constEnd() && *it) continue;
      toImport.push_back(a);
    }
  }

  // Works through toImport batch by batch: download streams in parallel, check the key, parse,
  // save. Each batch is saved before the next one starts, so an interrupted run keeps the batches
  // it has finished.
  void importActivities() {
    total = static_cast<int>(toImport.size());
    reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, 0, total);

    int processed = 0;
    {
      // The pool lives in its own block: its destructor waits for the threads, so they are gone
      // before the later stages start.
      QThreadPool pool;
      pool.setMaxThreadCount(kIntervalsBatchSize);
      // A negative timeout keeps idle threads alive, so the same threads serve all batches across
      // the pauses.
      pool.setExpiryTimeout(-1);
      // With 12 activities i takes the values 0, 5 and 10, giving the batches 1 to 5, 6 to 10 and
      // 11 to 12; std::min cuts the last one short.
      for (int i = 0; i < total; i += kIntervalsBatchSize) {
        context.checkStop();
        // The first batch starts at once; the pause falls only between batches.
        if (i > 0) context.pause(kIntervalsBatchPauseMs);
        const int last = std::min(i + kIntervalsBatchSize, total);
        const std::vector<IntervalsActivity> batch(toImport.begin() + i, toImport.begin() + last);
        reporter.setSyncStatus(kIntervalsName, l10n::uiText(l10n::IntegrationText::syncImportingActivities)
                                                   .arg(i + 1)
                                                   .arg(last)
                                                   .arg(total));
        const QHash<QString, IntervalsStreamSeries> series = fetchBatchStreams(pool, *client, batch);
        // Must come before parsing and saving: after a rejected key the streams are missing from
        // the map, and the batch would be saved without them.
        checkIntervalsKey(*client);
        const std::vector<training::TrainingSession> sessions =
            parseIntervalsActivitiesToTrainingSessions(batch, series);
        saveBatch(sessions);
        // Counts activities handled, not saved: a batch of five with one failed save moves this by
        // 5 but saved by 4. finish() later reports the saved number.
        processed = last;
        reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, processed, total);
      }
    }
    log.debug(QStringLiteral("Parsed and saved %1 training sessions").arg(saved));
  }

  // The batch in one save: a store's commit and its journal cost as much for one session as for
  // five.
  void saveBatch(const std::vector<training::TrainingSession>& sessions) {
    // The errors run parallel to the sessions: entry k belongs to session k, and a null pointer
    // means it was saved. One failed session therefore does not stop the others from being
    // counted.
    const std::vector<std::exception_ptr> errors = saveSessionsTogether(services.saveSessions, sessions);
    for (std::size_t k = 0; k < sessions.size(); ++k) {
      if (!errors[k]) {
        ++saved;
        continue;
      }
      log.error(QStringLiteral("Error saving activity ") + sessions[k].id, syncErrorText(errors[k]));
      ++failedSaves;
    }
  }

  void syncZones() {
    reporter.setSyncStatus(kIntervalsName, l10n::uiText(l10n::IntegrationText::syncTrainingZones));
    try {
      const SyncIntervalsZonesUseCase zones(*client, services.athleteSettings);
      const auto result = zones.call(SyncIntervalsZonesParams{});
      if (result.isFailure()) {
        log.warning(QStringLiteral("Zone sync failed (non-critical): ") + syncZonesFailureMessage(result.error()));
        // Only zones that were fetched but could not be stored count against the outcome. Another
        // failure, or an exception, is just logged and leaves the flag false.
        zonesNotSaved = std::holds_alternative<SaveFailure>(result.error());
      } else {
        log.info(QStringLiteral("Intervals.icu zone sync completed successfully"));
      }
    } catch (const std::exception& error) {
      log.warning(QStringLiteral("Zone sync failed (non-critical)"), QString::fromUtf8(error.what()));
    }
    // Stands outside the try block on purpose: the handler above would catch the exception as a
    // std::exception and the run would go on with a rejected key.
    checkIntervalsKey(*client);
  }

  void syncWellness() {
    reporter.setSyncStatus(kIntervalsName, l10n::uiText(l10n::IntegrationText::syncWellnessData));
    db::Database* database = services.database.get();
    if (!database) {
      // Without a database the four wellness domains are marked as skipped, so none of them is
      // left waiting for a result.
      for (SyncDomain d : {SyncDomain::sleep, SyncDomain::activity, SyncDomain::sensing, SyncDomain::stress})
        reporter.updateSyncProgress(kIntervalsName, d, 0, std::nullopt, SyncDataTypeStatus::skipped);
    } else {
      try {
        const WellnessSyncResult wellness =
            IntervalsWellnessSyncService(*client).syncWellness(*database, range.start, range.end);
        checkIntervalsKey(*client);
        log.info(QStringLiteral("Wellness sync complete: %1 stress, %2 sensing, %3 sleep records")
                     .arg(wellness.stress)
                     .arg(wellness.sensing)
                     .arg(wellness.sleep));
        // Errors of a run whose fetch failed are not records that failed to be saved, so they stay
        // out of the final count.
        if (!wellness.fetchFailed) wellnessNotSaved = wellness.errors;
        // Failed means errors and nothing processed. Two errors with five processed still count as
        // completed, and so does a range with no records and no errors. All four domains share
        // this one status.
        const SyncDataTypeStatus status =
            wellness.errors > 0 && wellness.processed == 0 ? SyncDataTypeStatus::failed : SyncDataTypeStatus::completed;
        reporter.updateSyncProgress(kIntervalsName, SyncDomain::stress, wellness.stress, std::nullopt, status);
        reporter.updateSyncProgress(kIntervalsName, SyncDomain::sensing, wellness.sensing, std::nullopt, status);
        reporter.updateSyncProgress(kIntervalsName, SyncDomain::sleep, wellness.sleep, std::nullopt, status);
        reporter.updateSyncProgress(kIntervalsName, SyncDomain::activity, wellness.activityMetrics, std::nullopt,
                                    status);
      } catch (const IntervalsSyncFailure&) {
        // Lets the rejected key from the check above reach run(); the next handler would otherwise
        // log it as non-critical.
        throw;
      } catch (const std::exception& error) {
        log.warning(QStringLiteral("Wellness sync failed (non-critical)"), QString::fromUtf8(error.what()));
      }
    }
  }

  // Reached only when no stage ended the run. It sums up the saves that failed along the way,
  // chooses the closing toast by that sum and releases the client before the sync is marked as
  // finished.
  void finish() {
    reporter.updateSyncProgress(kIntervalsName, SyncDomain::training, saved, total, SyncDataTypeStatus::completed);
    log.info(QStringLiteral("Intervals.icu sync completed: %1 activities saved").arg(saved));
    if (services.refreshMetrics) {
      // The imported data is already stored at this point, so a failed refresh is logged and does
      // not change the outcome.
      try {
        services.refreshMetrics();
        log.info(QStringLiteral("Queryable metrics provider refreshed after Intervals sync"));
      } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to refresh queryable metrics provider after Intervals sync"),
                    QString::fromUtf8(error.what()));
      }
    }
    // Zones count as one item however many there are: two sessions, three wellness records and the
    // zones give 6.
    const int notSaved = failedSaves + wellnessNotSaved + (zonesNotSaved ? 1 : 0);
    if (notSaved > 0) {
      // Only the kinds that failed are named, joined by semicolons, as in "2 could not be saved; 1
      // wellness record could not be saved".
      QStringList parts;
      if (failedSaves > 0) parts << QStringLiteral("%1 could not be saved").arg(failedSaves);
      if (wellnessNotSaved > 0) {
        parts << (wellnessNotSaved == 1 ? QStringLiteral("1 wellness record could not be saved")
                                        : QStringLiteral("%1 wellness records could not be saved").arg(wellnessNotSaved));
      }
      if (zonesNotSaved) parts << QStringLiteral("the training zones could not be saved");
      toast(QStringLiteral("Sync Finished With Errors"),
            QStringLiteral("Imported %1 activities from Intervals.icu; ").arg(saved) + parts.join(QStringLiteral("; ")),
            IntervalsToastKind::error);
    } else {
      toast(QStringLiteral("Sync Complete"),
            QStringLiteral("Successfully imported %1 activities from Intervals.icu").arg(saved),
            IntervalsToastKind::success);
    }
    client->dispose();
    // The toast above told the count already (when there is a toast).
    context.reportFailedSaves(notSaved, static_cast<bool>(services.toast));
    // A run with failed saves is finished as unsuccessful, yet run() returns normally and throws
    // nothing for it.
    reporter.finishSync(intervals, notSaved == 0);
  }

  // The services, range, context and reporter are held by reference, so the object must not
  // outlive the call that built it.
  const IntervalsSyncServices& services;
  const DateTimeRange& range;
  ProviderRunContext& context;
  const SyncReporter& reporter;
  const IntervalsIntegration intervals;
  Logger& log = getLogger();
  // Null until connect() succeeds; the handlers in run() rely on this to tell how far the run got.
  std::unique_ptr<IntervalsApiClient> client;
  // Filled by listActivitiesToImport() and only read afterwards; its size becomes total.
  std::vector<IntervalsActivity> toImport;
  int total = 0;
  int saved = 0;
  int failedSaves = 0;
  // Zones fetched but not stored, and wellness days not stored, are no "Sync Complete".
  bool zonesNotSaved = false;
  // Stays 0 when the wellness step is skipped, throws or could not fetch its data.
  int wellnessNotSaved = 0;
};

}  // namespace

ProviderSync intervalsBaseSync(IntervalsSyncServices services) {
  // The callable keeps its own copy of the services, which the run object then refers to. The run
  // object is a temporary that lives until run() returns, so counters and client start afresh on
  // each call.
  return [services](const DateTimeRange& range, ProviderRunContext& context) { IntervalsSyncRun(services, range, context).run(); };
}

}  // namespace vadavuv::integrations
