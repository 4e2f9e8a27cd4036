/*
 * Splits the asked range into chunks and returns a function that walks them, fetching and saving
 * one kind of data after another. Sleep is handled in the loop itself, because its records are
 * counted and logged singly; the other kinds go through a step wrapper that turns a raised error
 * into a count. The totals run across all chunks, and the final statuses are set from them only
 * after the last one. An error that leaves the loop marks the run as failed and is passed on to
 * the caller.
 */
#include "integrations/oura/oura_sync.h"

#include "l10n/texts/integration_texts.h"
#include "features/tags/oura/oura_tag_sync.h"

#include "data/table/database.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/daily_activity_sync.h"
#include "features/devices/device_service.h"
#include "features/sensing/sync/sensing_sync.h"
#include "features/sleep/sync/oura_sleep_sync.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "features/stress/sync/stress_sync.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

const QString kOuraName = QStringLiteral("oura");

// Bytes that are not valid UTF-8 are replaced, because the default dump would throw on them. This
// text is made while a refused record is being logged, and a throw there would end the whole run.
QString ouraRunRecordJson(const Json& record) {
  return QString::fromStdString(record.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString ouraPeriodText(const OuraChunk& chunk) {
  return chunk.start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ") +
         chunk.end.toString(QStringLiteral("yyyy-MM-dd"));
}

// One domain step of a chunk: a raised error is logged with the chunk's period and counted as a
// failure; the other steps go on.
void ouraRunStep(SyncStepResult& total, const QString& failureText, const std::function<SyncStepResult()>& step) {
  try {
    total += step();
  } catch (const SyncStoppedError&) {
    // A stop has to leave the step: counted as a failure, it would let the run go on with the next
    // step.
    throw;
  } catch (const std::exception& error) {
    getLogger().warning(failureText, QString::fromUtf8(error.what()));
    ++total.failed;
  }
}

SyncDataTypeStatus ouraStepStatus(const SyncStepResult& result) {
  return result.ok() ? SyncDataTypeStatus::completed : SyncDataTypeStatus::failed;
}

}  // namespace

// Works back from the end in steps of 2,419,200 seconds (28 days of 86,400). For 1 to 31 March it
// gives 3 to 31 March, then 3 February to 3 March, as 3 March still lies after the start.
// Neighbouring chunks share their boundary instant, and an end at or before the start gives no
// chunks.
std::vector<OuraChunk> ouraChunks(const QDateTime& start, const QDateTime& end) {
  std::vector<OuraChunk> chunks;
  QDateTime cursor = end;
  while (cursor > start) {
    const QDateTime chunkStart = cursor.addSecs(-2'419'200);
    chunks.push_back({chunkStart, cursor});
    cursor = chunkStart;
  }
  return chunks;
}

// The returned function keeps its own copy of the services, so the backend and the stores it
// shares stay alive until it runs, however long after this call.
ProviderSync ouraBaseSync(OuraSyncServices services) {
  return [services](const DateTimeRange& range, ProviderRunContext& context) {
    const OuraIntegration oura;
    context.reporter.startSync(oura);
    try {
      // Checked inside the try block and after startSync, so that a missing backend or database
      // still ends the started sync as failed.
      if (!services.backend) throw std::runtime_error("The backend client is not available");
      db::Database* database = services.stores.database.get();
      if (!database) throw std::runtime_error("The database is not open");
      const sleep::SleepStores stores{*database, services.stores.samples.get()};
      devices::DeviceService devices(*database);
      context.reporter.setSyncStatus(kOuraName, l10n::uiText(l10n::IntegrationText::syncInitializing).arg(QStringLiteral("Oura")));
      const std::vector<OuraChunk> chunks = ouraChunks(range.start, range.end);
      const int total = static_cast<int>(chunks.size());
      int saved = 0;
      int failed = 0;
      bool fetchFailed = false;
      const activity::ActivityStores activityStores{*database, stores.samples};
      // A refused connection is told once for the run, not once per chunk and step (and not again
      // as the sleep step's own error).
      bool userActionShown = false;
      bool sleepFetchNoticed = false;
      // Two flags, because they last differently: userActionShown holds for the run,
      // sleepFetchNoticed is cleared before each sleep fetch. If chunks 1 and 2 are both refused,
      // chunk 1 gives the notice; chunk 2 returns early, but has set sleepFetchNoticed first, so
      // the sleep branch shows no snack bar either. The lambda refers to locals of this run and
      // must not be kept beyond it.
      const auto onOuraError = [&services, &userActionShown, &sleepFetchNoticed](const http::ApiError& error) {
        if (http::needsUserAction(error)) {
          sleepFetchNoticed = true;
          if (userActionShown) return;
          userActionShown = true;
        }
        if (services.onOuraError) services.onOuraError(error);
      };
      // The range functions for heart rate, vital signs and stress are built once here and called
      // with the dates of each chunk.
      const activity::OuraContinuousHrSync heartRate = activity::syncOuraContinuousHrForRange(
          *services.backend, activity::saveContinuousHrData(stores.samples), onOuraError);
      const sensing::SensingRangeSync vitals =
          sensing::syncOuraSensingForRange(*services.backend, sensing::saveOuraSensingEntityJson(*database));
      const stress::StressRangeSync stressDays = stress::syncOuraStressForRange(
          *services.backend, stress::saveOuraStressEntityJson(*database, devices), onOuraError);
      SyncStepResult activityResult;
      SyncStepResult tagResult;
      SyncStepResult sensingResult;
      SyncStepResult stressResult;
      for (int n = 1; n <= total; ++n) {
        context.checkStop();
        const OuraChunk& chunk = chunks[static_cast<std::size_t>(n - 1)];
        // Each chained arg fills the lowest-numbered placeholder left, so the order is fixed:
        // chunk 1 of 2, from 3 to 31 March, passes 1, 2, 3, 3, 31, 3.
        context.reporter.setSyncStatus(kOuraName, l10n::uiText(l10n::IntegrationText::syncChunkDays)
                                                      .arg(n)
                                                      .arg(total)
                                                      .arg(chunk.start.date().day())
                                                      .arg(chunk.start.date().month())
                                                      .arg(chunk.end.date().day())
                                                      .arg(chunk.end.date().month()));
        context.reporter.updateSyncProgress(kOuraName, SyncDomain::sleep, saved);
        sleepFetchNoticed = false;
        auto fetched = sleep::fetchOuraSleepForRange(*services.backend, chunk.start, chunk.end, onOuraError);
        if (fetched.isSuccess()) {
          const std::vector<Json>& records = fetched.value();
          getLogger().debug(QStringLiteral("Oura sleep data list len: %1").arg(records.size()));
          // The chunk's nights in one batch; a stop rolls the whole batch back.
          const auto errors =
              sleep::saveOuraSleepNights(stores, records, devices, [&context] { context.checkStop(); });
          // Errors and records run in parallel: errors[i] belongs to records[i], and an empty one
          // means the night was saved. A stop during the batch throws before this loop, so nights
          // that were rolled back are never counted as saved.
          for (std::size_t i = 0; i < errors.size(); ++i) {
            if (!errors[i]) {
              ++saved;
              continue;
            }
            ++failed;
            getLogger().error(QStringLiteral("Failed to save Oura sleep record at chunk %1/%2 index=%3 payload=")
                                      .arg(n)
                                      .arg(total)
                                      .arg(i) +
                                  ouraRunRecordJson(records[i]),
                              sleep::sleepErrorText(errors[i]));
          }
          context.reporter.updateSyncProgress(kOuraName, SyncDomain::sleep, saved);
        } else {
          // Stays set for the rest of the run: one chunk without its sleep data makes the final
          // sleep status failed, even if later chunks succeed. The chunk's other steps still run.
          fetchFailed = true;
          getLogger().error(QStringLiteral("Failed to fetch sleep data"), fetched.error());
          context.reporter.updateSyncProgress(kOuraName, SyncDomain::sleep, saved, std::nullopt,
                                              SyncDataTypeStatus::failed);
          if (services.showError && !sleepFetchNoticed) services.showError(l10n::uiText(l10n::CommonText::errorTitle), fetched.error());
        }
        // The chunk's heart rate, activity and vital signs, then its stress.
        context.checkStop();
        // Heart rate and activity summaries add to the same result, so the activity count is their
        // sum and a failure in either one fails the activity status.
        ouraRunStep(activityResult, QStringLiteral("Failed to sync continuous HR data for period ") + ouraPeriodText(chunk),
                    [&] { return heartRate(chunk.start, chunk.end); });
        ouraRunStep(activityResult, QStringLiteral("Failed to sync activity summaries for period ") + ouraPeriodText(chunk),
                    [&] {
                      return activity::syncOuraActivitySummaries(*services.backend, activityStores, chunk.start,
                                                                 chunk.end, devices);
                    });
        context.reporter.updateSyncProgress(kOuraName, SyncDomain::activity, activityResult.saved);
        ouraRunStep(tagResult, QStringLiteral("Failed to sync tags for period ") + ouraPeriodText(chunk),
                    [&] { return tags::syncOuraTagsForRange(*services.backend, *database, chunk.start, chunk.end, onOuraError); });
        ouraRunStep(sensingResult, QStringLiteral("Failed to sync sensing data for period ") + ouraPeriodText(chunk),
                    [&] { return vitals(chunk.start, chunk.end); });
        context.reporter.updateSyncProgress(kOuraName, SyncDomain::sensing, sensingResult.saved);
        context.checkStop();
        ouraRunStep(stressResult, QStringLiteral("Failed to sync stress data"),
                    [&] { return stressDays(chunk.start, chunk.end); });
        context.reporter.updateSyncProgress(kOuraName, SyncDomain::stress, stressResult.saved);
      }
      // The updates inside the loop passed only counts for these three kinds; whether they
      // completed is known only now, since a later chunk can still fail.
      context.reporter.updateSyncProgress(kOuraName, SyncDomain::activity, activityResult.saved, std::nullopt,
                                          ouraStepStatus(activityResult));
      context.reporter.updateSyncProgress(kOuraName, SyncDomain::sensing, sensingResult.saved, std::nullopt,
                                          ouraStepStatus(sensingResult));
      context.reporter.updateSyncProgress(kOuraName, SyncDomain::stress, stressResult.saved, std::nullopt,
                                          ouraStepStatus(stressResult));
      // A night that was not stored is no completed step.
      const bool sleepOk = !fetchFailed && failed == 0;
      // Adds refused nights to the failures of the steps, where a step that raised counts as one:
      // two refused nights and one raised heart rate step give 3. A failed sleep fetch is not in
      // this number; it shows through sleepOk.
      context.reportFailedSaves(failed + activityResult.failed + sensingResult.failed + stressResult.failed);
      context.reporter.updateSyncProgress(kOuraName, SyncDomain::sleep, saved, std::nullopt,
                                          sleepOk ? SyncDataTypeStatus::completed : SyncDataTypeStatus::failed);
      context.reporter.finishSync(oura, sleepOk && activityResult.ok() && sensingResult.ok() && stressResult.ok());
    } catch (const std::exception& error) {
      getLogger().error(QStringLiteral("Error syncing Oura data: ") + QString::fromUtf8(error.what()));
      context.reporter.updateSyncProgress(kOuraName, SyncDomain::sleep, 0, std::nullopt, SyncDataTypeStatus::failed);
      context.reporter.finishSync(oura, false);
      // Passed on after the reporter has closed the sync, so the caller learns of the error too.
      throw;
    }
  };
}

}  // namespace vadavuv::integrations
