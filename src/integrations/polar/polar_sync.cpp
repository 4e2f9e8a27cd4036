/*
 * Builds the function that runs one Polar sync over a date range and reports its progress domain
 * by domain. The range is cut into chunks from the newest to the oldest, and in each chunk the
 * nights, the recent exercises and the wellness steps follow in that order. Failures collect in
 * locals that live for one run: some mark a domain as failed, others are kept as exceptions and
 * thrown after the loop. One catch block closes the run as failed and passes the exception on. The
 * sleep and wellness steps exist just when both a database and a backend are given.
 */
#include "integrations/polar/polar_sync.h"

#include "l10n/texts/integration_texts.h"
#include <algorithm>
#include <optional>

#include "data/table/database.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "features/devices/device_service.h"
#include "features/sensing/sync/sensing_sync.h"
#include "features/stress/sync/stress_sync.h"
#include "features/sleep/sync/polar_sleep_sync.h"
#include "features/training/model/session_model.h"
#include "integrations/polar/polar_exercise_import.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

const QString kPolarName = QStringLiteral("polar");

// Callers pass the total of the run so far, so the failure test comes before the count: chunk 3 of
// 3 is completed if nothing failed, chunk 1 of 3 is in progress, and a failed total wins over
// both.
SyncDataTypeStatus polarStepStatus(const SyncStepResult& result, int done, int total) {
  if (!result.ok()) return SyncDataTypeStatus::failed;
  return done == total ? SyncDataTypeStatus::completed : SyncDataTypeStatus::inProgress;
}

// The wellness steps of one chunk: cardio load, bio-sensing (once per run: its requests carry no
// dates), daily activity, then the 24/7 heart rate whose figures go into the activity rows.
struct PolarWellnessSteps {
  stress::PolarCardioLoadSync cardioLoad;
  sensing::SensingSaver sensingSaver;
  activity::PolarActivitySync activity;
  activity::PolarHr247Sync heartRate;
  // Running results, not those of one chunk: they decide the domain status, the count of failed
  // saves, the refusal that ends the run and its final success.
  SyncStepResult stress;
  SyncStepResult sensing;
  SyncStepResult activityDays;
  bool sensingDone = false;
};

// A qint64 because std::min needs two arguments of one type and QDate::daysTo returns qint64.
constexpr qint64 kPolarChunkDays = 28;

}  // namespace

// Walks back from the end, so the short remainder is the oldest chunk. 1 January to 1 March 2023
// is 59 days and gives 1 February to 1 March, 4 January to 1 February, then 1 to 4 January. The
// time of day is dropped, so a start and an end on the same date give no chunk at all.
std::vector<SyncChunk> syncChunks(const QDateTime& start, const QDateTime& end) {
  // Calendar days, not seconds: a day of a daylight-saving change is 23 or 25 hours long.
  std::vector<SyncChunk> chunks;
  const QDate first = start.date();
  QDate cursor = end.date();
  while (first < cursor) {
    const QDate chunkStart = cursor.addDays(-std::min(kPolarChunkDays, first.daysTo(cursor)));
    chunks.push_back({chunkStart, cursor});
    cursor = chunkStart;
  }
  return chunks;
}

// The index counts from 0 and is shown from 1. Chained arg() calls fill the lowest remaining place
// marker, so the localized text has to number its six markers in this order, whatever order it
// shows them in.
QString syncChunkStatusText(int index, int total, const SyncChunk& chunk) {
  return l10n::uiText(l10n::IntegrationText::syncChunkDays)
      .arg(index + 1)
      .arg(total)
      .arg(chunk.start.day())
      .arg(chunk.start.month())
      .arg(chunk.end.day())
      .arg(chunk.end.month());
}

// The returned function holds its own copy of the services, which keeps the shared backend alive
// for the raw references taken during a run. The rest of the state is created anew at each call.
ProviderSync polarBaseSync(PolarSyncServices services) {
  return [services](const DateTimeRange& range, ProviderRunContext& context) {
    const PolarIntegration polar;
    context.reporter.startSync(polar);
    context.reporter.setSyncStatus(kPolarName, l10n::uiText(l10n::IntegrationText::syncInitializing).arg(QStringLiteral("Polar")));
    try {
      const std::vector<SyncChunk> chunks = syncChunks(range.start, range.end);
      const int total = static_cast<int>(chunks.size());
      const QDateTime now = services.now ? services.now() : QDateTime::currentDateTime();
      // 2,419,200 seconds are 28 days. With a run at noon on 30 March the cutoff is 2 March, so a
      // chunk from 2 to 30 March still qualifies for the exercise import and the one before it
      // does not.
      const QDate cutoff = now.addSecs(-2'419'200).date();
      std::exception_ptr trainingFailure;
      int trainingNotStored = 0;
      db::Database* database = services.stores.database.get();
      std::optional<devices::DeviceService> devices;
      std::optional<sleep::PolarSleepSync> sleepSync;
      // The device service, the sleep step and the wellness steps are set under this same
      // condition, which is why the loop may dereference devices after testing just sleepSync or
      // wellness.
      if (database && services.backend) {
        devices.emplace(*database);
        const sleep::SleepStores stores{*database, services.stores.samples.get()};
        sleepSync = sleep::syncPolarSleepForRange(*services.backend, sleep::PolarSleepClock{services.now, context.pause},
                                                  sleep::savePolarSleepNights(stores));
      }
      // Starts as failed when there is no sleep step and is never set back, so one bad chunk keeps
      // the domain failed through the later ones.
      bool sleepFailed = !sleepSync;
      // The nights' refusal to act on (an expired connection): the run ends with it.
      std::exception_ptr sleepRefusal;
      std::optional<PolarWellnessSteps> wellness;
      if (database && services.backend) {
        duck::DuckDBService* samples = services.stores.samples.get();
        wellness.emplace(PolarWellnessSteps{
            stress::syncPolarCardioLoadForRange(*services.backend, stress::savePolarCardioLoadEntityJson(*database),
                                                services.now),
            sensing::savePolarSensingJson(*database),
            activity::syncPolarActivityForRange(*services.backend, activity::savePolarActivitySummaryJson(*database),
                                                samples),
            activity::syncPolarHr247ForRange(*services.backend, activity::saveContinuousHrData(samples),
                                             activity::setPolarHrDataAverages(*database)),
            {}, {}, {}, false});
      }
      for (int k = 0; k < total; ++k) {
        context.checkStop();
        const SyncChunk& chunk = chunks[static_cast<std::size_t>(k)];
        context.reporter.setSyncStatus(kPolarName, syncChunkStatusText(k, total, chunk));
        context.reporter.updateSyncProgress(kPolarName, SyncDomain::sleep, k, total);
        if (sleepSync) {
          // Local midnights on both sides: neighbouring chunks share a date and so meet at the
          // same instant, leaving no gap between them.
          const sleep::PolarSleepSyncResult nights =
              (*sleepSync)(chunk.start.startOfDay(), chunk.end.startOfDay(), *devices);
          if (nights.fetchFailure || nights.failed > 0) sleepFailed = true;
          // The first refusal is kept; the loop goes on so that later steps can still store their
          // data.
          if (nights.userAction && !sleepRefusal) sleepRefusal = nights.userAction;
          // Failed nights are reported chunk by chunk, whereas training and wellness failures are
          // summed and reported once after the loop. Reporting those here too would pass them on
          // twice.
          context.reportFailedSaves(nights.failed);
        }
        context.reporter.updateSyncProgress(kPolarName, SyncDomain::sleep, k + 1, total,
                                            sleepFailed      ? SyncDataTypeStatus::failed
                                            : k + 1 == total ? SyncDataTypeStatus::completed
                                                             : SyncDataTypeStatus::inProgress);
        context.checkStop();
        context.reporter.updateSyncProgress(kPolarName, SyncDomain::training, k, total);
        // The exercise list covers recent training only, so asking for it again in an older chunk
        // would bring nothing for those dates.
        if (chunk.start >= cutoff) {
          if (!services.backend) throw std::runtime_error("The backend client is not available");
          // The stored ids are read just before the import, so they include what was saved until
          // now. Without a storedIds function the set is empty and no exercise is skipped as
          // stored.
          const PolarExerciseImportResult imported = syncRecentPolarJson(
              *services.backend, services.storedIds ? services.storedIds() : QSet<QString>(), services.save,
              context.stopRequested);
          if (imported.failure) trainingFailure = imported.failure;
          // Skipped exercises are left out of the sum, since they are stored already and are no
          // failure.
          trainingNotStored += imported.malformed + imported.failedSaves;
        } else {
          getLogger().info(QStringLiteral("Polar training data can be fetched only from the past 28 days..."));
        }
        // A failed exercise list marks training failed; the other domains and chunks still run.
        context.reporter.updateSyncProgress(kPolarName, SyncDomain::training, k + 1, total,
                                            trainingFailure || trainingNotStored > 0 ? SyncDataTypeStatus::failed
                                            : k + 1 == total                         ? SyncDataTypeStatus::completed
                                                                                     : SyncDataTypeStatus::inProgress);
        if (wellness) {
          const QDateTime from = chunk.start.startOfDay();
          const QDateTime to = chunk.end.startOfDay();
          context.checkStop();
          context.reporter.updateSyncProgress(kPolarName, SyncDomain::stress, k, total);
          // A failed cardio-load or heart-rate fetch ends the run (raised); a refused day is counted,
          // and a refusal to act on is kept for the run's end.
          wellness->stress += wellness->cardioLoad(from, to, *devices);
          context.reporter.updateSyncProgress(kPolarName, SyncDomain::stress, k + 1, total,
                                              polarStepStatus(wellness->stress, k + 1, total));
          // The flag is set once the call has returned, so later chunks pass over the step; a
          // failure reported in its result is not tried again in this run.
          if (!wellness->sensingDone) {
            context.checkStop();
            wellness->sensing = sensing::syncPolarSensing(*services.backend, wellness->sensingSaver);
            wellness->sensingDone = true;
            context.reporter.updateSyncProgress(kPolarName, SyncDomain::sensing, wellness->sensing.saved, std::nullopt,
                                                wellness->sensing.ok() ? SyncDataTypeStatus::completed
                                                                       : SyncDataTypeStatus::failed);
          }
          context.checkStop();
          context.reporter.updateSyncProgress(kPolarName, SyncDomain::activity, k, total);
          wellness->activityDays += wellness->activity(from, to, *devices);
          // Runs after the daily activity because its averages go into the activity rows. Both add
          // to one result, and the chunk counts as done for the domain after the second.
          wellness->activityDays += wellness->heartRate(from, to);
          context.reporter.updateSyncProgress(kPolarName, SyncDomain::activity, k + 1, total,
                                              polarStepStatus(wellness->activityDays, k + 1, total));
        }
      }
      if (total == 0) {
        context.reporter.updateSyncProgress(kPolarName, SyncDomain::sleep, 0, 0,
                                            sleepFailed ? SyncDataTypeStatus::failed : SyncDataTypeStatus::completed);
      }
      if (!wellness) {
        // Without the database nothing of these can be stored.
        for (SyncDomain domain : {SyncDomain::sensing, SyncDomain::activity, SyncDomain::stress}) {
          context.reporter.updateSyncProgress(kPolarName, domain, 0, std::nullopt, SyncDataTypeStatus::failed);
        }
      } else if (total == 0) {
        // An empty range leaves nothing to fetch, so these domains close as completed with 0 of 0
        // instead of staying open.
        for (SyncDomain domain : {SyncDomain::sensing, SyncDomain::activity, SyncDomain::stress}) {
          context.reporter.updateSyncProgress(kPolarName, domain, 0, 0, SyncDataTypeStatus::completed);
        }
      }
      context.reportFailedSaves(trainingNotStored);
      if (wellness) {
        context.reportFailedSaves(wellness->stress.failed + wellness->sensing.failed + wellness->activityDays.failed);
      }
      // A refusal the user must act on, met by any step, ends the run with it, so that the user
      // is asked to reconnect; what the other steps stored stays.
      std::exception_ptr refusal = sleepRefusal;
      if (wellness) {
        // The first refusal wins, in the order sleep, stress, sensing, activity.
        for (const SyncStepResult* step : {&wellness->stress, &wellness->sensing, &wellness->activityDays}) {
          if (!refusal) refusal = step->userAction;
        }
      }
      // Comes before the training failure, because an exception that asks the user to reconnect
      // must not be hidden by a list error. Both are thrown inside the try block, so the catch
      // below closes the run for them as well.
      if (refusal) std::rethrow_exception(refusal);
      if (trainingFailure) std::rethrow_exception(trainingFailure);
      // A night, a day or an exercise that was not stored is no successful sync.
      const bool wellnessOk =
          wellness && wellness->stress.ok() && wellness->sensing.ok() && wellness->activityDays.ok();
      context.reporter.finishSync(polar, !sleepFailed && wellnessOk && trainingNotStored == 0);
    } catch (const std::exception& error) {
      getLogger().error(QStringLiteral("Error syncing Polar data: ") + QString::fromUtf8(error.what()));
      context.reporter.updateSyncProgress(kPolarName, SyncDomain::training, 0, std::nullopt,
                                          SyncDataTypeStatus::failed);
      context.reporter.finishSync(polar, false);
      // A bare throw keeps the exception's own type, so the caller can still recognise an ApiError
      // that needs the user.
      throw;
    }
  };
}

}  // namespace vadavuv::integrations
