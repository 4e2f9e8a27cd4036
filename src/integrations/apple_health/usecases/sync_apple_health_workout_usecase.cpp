/*
 * Turns the WORKOUT points of a chunk into training sessions with their samples. The processor
 * first converts points to workout records with stable ids; `call` then skips those already stored
 * and, one workout at a time, finds the device, fetches the samples and saves the session. Most
 * errors cost a single workout, while a missing analytical store ends the call. The factory at the
 * end builds the channel, fetcher and use case once and shares them between calls, so refusals
 * noted by the channel are cleared at the start of each run.
 */
#include "integrations/apple_health/usecases/sync_apple_health_workout_usecase.h"

#include <algorithm>

#include "data/duckdb/duckdb_value.h"
#include "features/devices/device_service.h"
#include "features/training/model/session_model.h"
#include "integrations/apple_health/health_kit_native_client.h"
#include "integrations/apple_health/workout/apple_health_workout_samples.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {
const QString kLogTag = QStringLiteral("SyncAppleHealthWorkoutUseCase");

// The analytical store is missing: the run stops instead of saving sessions without series.
class SamplesStoreMissing : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
}  // namespace VADAVUV_UNITY_ID
}  // namespace

// Folds the treadmill and swimming variants into one type each; any other name passes through
// unchanged.
QString appleHealthWorkoutType(const QString& name) {
  if (name == QLatin1String("RUNNING_TREADMILL")) return QStringLiteral("RUNNING");
  if (name == QLatin1String("SWIMMING_OPEN_WATER") || name == QLatin1String("SWIMMING_POOL")) {
    return QStringLiteral("SWIMMING");
  }
  return name;
}

// Points of other types are skipped without being counted. `unreadable` may be null and is only
// added to, so the caller sets its starting value.
std::vector<AppleHealthWorkoutData> AppleHealthWorkoutProcessor::processWorkoutData(
    const std::vector<health::HealthDataPoint>& points, HealthKitNativeClient& channel, int* unreadable) {
  getLogger().debug(QStringLiteral("AppleHealthWorkoutProcessor: Processing %1 workout data points").arg(points.size()));
  std::vector<AppleHealthWorkoutData> workouts;
  for (const auto& p : points) {
    if (p.type != QLatin1String("WORKOUT")) continue;
    const health::WorkoutHealthValue* value = p.workout();
    if (!value) {
      // One unreadable point costs only itself, not every workout of its chunk on every run.
      getLogger().warning(QStringLiteral("AppleHealthWorkoutProcessor: Skipped workout point %1: it has no workout value")
                              .arg(p.uuid));
      if (unreadable) ++*unreadable;
      continue;
    }
    AppleHealthWorkoutData w;
    w.uuid = p.uuid;
    // The same source and uuid give the same id on each run, which is what lets `call` recognise a
    // stored workout.
    w.id = health::AppleHealthDataProcessor::sanitizeSourceId(p.sourceId) + QLatin1Char('_') + p.uuid;
    w.startTime = p.dateFrom;
    w.endTime = p.dateTo;
    // Whole seconds, with the rest cut off: 90,999 ms becomes 90.
    w.durationSeconds = (p.dateTo.toMSecsSinceEpoch() - p.dateFrom.toMSecsSinceEpoch()) / 1000;
    w.type = appleHealthWorkoutType(value->activityTypeName);
    if (value->summary) {
      if (value->summary->totalEnergyBurned) w.totalEnergyBurned = static_cast<qint64>(*value->summary->totalEnergyBurned);
      if (value->summary->totalDistance) w.totalDistance = static_cast<qint64>(*value->summary->totalDistance);
    }
    w.sourceDeviceId = p.sourceDeviceId;
    w.sourceName = p.sourceName;
    w.recordingMethod = p.recordingMethod;
    // Asked once per workout. An exception here is not caught in this loop, so it ends the whole
    // conversion and reaches the outer handler of `call`.
    w.deviceInfo = channel.fetchWorkoutDeviceInfo(p.uuid);
    workouts.push_back(std::move(w));
  }
  return workouts;
}

// Returns the number of newly saved sessions; workouts that were already stored are not included.
AppleHealthSaveResult SyncAppleHealthWorkoutUseCase::call(const SyncAppleHealthWorkoutParams& params) {
  // Workouts this call means to save and those saved; what is left when it stops is counted as
  // not saved.
  int toSave = static_cast<int>(params.dataPoints.size());
  int saved = 0;
  // Reads both counters at the moment it runs: 5 to save and 2 saved adds 3. The minimum of 1
  // makes a stopped run show up even when nothing was left to save.
  auto countUnsaved = [&] {
    if (services_.failedSaves) services_.failedSaves->add(std::max(toSave - saved, 1));
  };
  try {
    if (params.dataPoints.empty()) return Success{0};
    // An unset callback counts as not ready. The exception goes to the outer handler, where
    // `toSave` still holds the number of points, so all of them are counted as not saved.
    if (!services_.samplesStoreReady || !services_.samplesStoreReady()) {
      getLogger().error(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": DuckDB is required for Apple Health workout samples"));
      throw VADAVUV_UNITY_ID::SamplesStoreMissing("DuckDB initialization skipped or failed");
    }
    // Must come before the channel is used for this chunk, or a refusal from an earlier call could
    // reject a workout here.
    params.channel.clearRefusals();
    int unreadable = 0;
    const auto workouts = AppleHealthWorkoutProcessor::processWorkoutData(params.dataPoints, params.channel, &unreadable);
    if (unreadable > 0 && services_.failedSaves) services_.failedSaves->add(unreadable);
    if (workouts.empty()) return Success{0};
    // Without the callback the set is empty and each workout is treated as new.
    const QSet<QString> stored = services_.storedWithSamples ? services_.storedWithSamples() : QSet<QString>();
    toSave = 0;
    // From here only new, readable workouts count: 10 points with 1 unreadable and 6 stored leave
    // 3.
    for (const auto& w : workouts) toSave += stored.contains(w.id) ? 0 : 1;
    for (const auto& w : workouts) {
      if (stored.contains(w.id)) continue;
      try {
        const QString deviceName = w.deviceInfo && w.deviceInfo->sourceName ? *w.deviceInfo->sourceName : w.sourceName;
        const qint64 deviceId = params.deviceService.getOrCreateAppleHealthDevice(w.sourceDeviceId, deviceName);
        const WorkoutTimeRange range{w.id, w.uuid, w.startTime, w.endTime, w.sourceDeviceId, w.sourceName};
        // Fetched for one workout at a time, so a failed fetch affects that workout alone.
        const auto samples = params.sampleFetcher.fetchSamplesForWorkouts({range});
        if (const auto refused = params.channel.refusal(w.uuid)) {
          // Its replies can never be read: not stored as if whole, and not a successful sync.
          getLogger().error(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Workout %1 was refused").arg(w.id), *refused);
          if (services_.failedSaves) services_.failedSaves->add(1);
          // Already added to `failedSaves` above, so it leaves `toSave` to keep `countUnsaved`
          // from counting it twice.
          --toSave;
          continue;
        }
        const auto it = samples.constFind(w.id);
        // No entry means the read failed, whereas an entry without samples is still saved. The
        // workout is not stored, so a later run tries it again, and it is not counted as a failed
        // save.
        if (it == samples.constEnd()) {
          getLogger().warning(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": The samples of workout %1 could not be read; it "
                                                                         "waits for the next sync")
                                                              .arg(w.id));
          --toSave;
          continue;
        }
        services_.save(trainingSessionFromAppleHealthWorkoutWithSamples(w, *it, deviceId));
        ++saved;
      } catch (const std::exception& e) {
        getLogger().error(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Failed to save workout ") + w.id, QString::fromUtf8(e.what()));
        const QString text = QString::fromUtf8(e.what());
        // Without the store the remaining workouts would fail too, so the call stops here. With 3
        // to save and 1 saved, an error on the second counts 2. Sessions saved earlier stay.
        if (dynamic_cast<const duck::DuckDBStateError*>(&e) || dynamic_cast<const VADAVUV_UNITY_ID::SamplesStoreMissing*>(&e)) {
          countUnsaved();
          return Failure{databaseSaveFailure(
              QStringLiteral("Apple Health workout samples require DuckDB but it was not available: ") + text)};
        }
        // Any other error costs just this workout, and the loop goes on.
        if (services_.failedSaves) services_.failedSaves->add(1);
        --toSave;
      }
    }
    getLogger().info(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Successfully saved %1 workouts to training_sessions").arg(saved));
    return Success{saved};
  } catch (const std::exception& e) {
    getLogger().error(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Failed to process workout data"), QString::fromUtf8(e.what()));
    countUnsaved();
    return Failure{databaseSaveFailure(QStringLiteral("Failed to process workout data: ") + QString::fromUtf8(e.what()))};
  }
}

// The returned function shares ownership of the three objects, so they live as long as any copy of
// it; the fetcher refers to the channel and needs it alive. `source`, `bridge` and `devices` are
// not owned and must outlive the function.
std::function<AppleHealthSaveResult(const std::vector<health::HealthDataPoint>&)> makeAppleHealthWorkoutStep(
    HealthDataSource& source, HealthKitBridge* bridge, devices::DeviceService& devices,
    AppleHealthWorkoutServices services) {
  auto channel = std::make_shared<HealthKitNativeClient>(bridge);
  auto fetcher = std::make_shared<AppleHealthWorkoutSampleFetcher>(source, *channel);
  auto useCase = std::make_shared<SyncAppleHealthWorkoutUseCase>(std::move(services));
  return [channel, fetcher, useCase, &devices](const std::vector<health::HealthDataPoint>& points) {
    return useCase->call({points, *fetcher, *channel, devices});
  };
}

}  // namespace vadavuv::integrations
