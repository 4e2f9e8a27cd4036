/*
 * Runs one chunk from read to stored rows: `call` reads the points, cleans them, sorts them by
 * type and passes each group to the use case that writes it. Vitals go first, then the merged
 * sleep points, then the merged activity points, and last whatever is left, such as workouts. A
 * step that fails is logged and recorded with a count of 0, and the steps after it still run. Only
 * an exception that reaches `call` itself, for example from the read or the progress callback,
 * turns the whole chunk into a `Failure`.
 */
#include "integrations/apple_health/usecases/sync_apple_health_orchestrator_usecase.h"
#include "l10n/texts/integration_texts.h"

#include "integrations/apple_health/health_platform.h"
#include "integrations/apple_health/usecases/sync_apple_health_daily_usecases.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {
const QString kLogPrefix = QStringLiteral("SyncAppleHealthOrchestratorUseCase: ");

// The match is exact and case-sensitive, so a type spelled differently from the lists below falls
// through to the unknown branch.
bool oneOf(const QString& type, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (type == QLatin1String(n)) return true;
  }
  return false;
}
}  // namespace VADAVUV_UNITY_ID
}  // namespace

// Adds up counts of different things: with HEART_RATE 120, SLEEP_ALL 2 and ACTIVITY_ALL 7 the
// total is 129.
int SyncAppleHealthOrchestratorResult::getTotalCount() const {
  int total = 0;
  for (const auto& [key, count] : recordCounts) total += count;
  return total;
}

// A missing key and a step that saved nothing both give 0. Sleep and activity are recorded under
// SLEEP_ALL and ACTIVITY_ALL, so asking for "STEPS" also gives 0.
int SyncAppleHealthOrchestratorResult::countOf(const QString& key) const {
  for (const auto& [k, count] : recordCounts) {
    if (k == key) return count;
  }
  return 0;
}

// Besides routing the points, this decides which types `call` reads with the widened time span.
bool SyncAppleHealthOrchestratorUseCase::isSleepDataType(const QString& type) {
  return VADAVUV_UNITY_ID::oneOf(type, {"SLEEP_ASLEEP", "SLEEP_AWAKE", "SLEEP_DEEP", "SLEEP_LIGHT", "SLEEP_REM", "SLEEP_IN_BED",
                                        "SLEEP_UNKNOWN", "SLEEP_SESSION", "SLEEP_AWAKE_IN_BED", "SLEEP_OUT_OF_BED"});
}
bool SyncAppleHealthOrchestratorUseCase::isActivityDataType(const QString& type) {
  return VADAVUV_UNITY_ID::oneOf(
      type, {"STEPS", "ACTIVE_ENERGY_BURNED", "BASAL_ENERGY_BURNED", "DISTANCE_WALKING_RUNNING", "FLIGHTS_CLIMBED", "EXERCISE_TIME"});
}
bool SyncAppleHealthOrchestratorUseCase::isVitalsDataType(const QString& type) {
  return VADAVUV_UNITY_ID::oneOf(type,
                                 {"HEART_RATE", "RESTING_HEART_RATE", "HEART_RATE_VARIABILITY_SDNN", "RESPIRATORY_RATE", "BLOOD_OXYGEN"});
}

// The services are held by reference and must outlive this object. An empty `now` falls back to
// the system clock; passing one fixes the time that validation compares against.
SyncAppleHealthOrchestratorUseCase::SyncAppleHealthOrchestratorUseCase(
    HealthDataSource& source, devices::DeviceService& deviceService, SyncAppleHealthSleepUseCase& sleep,
    SyncAppleHealthActivityUseCase& activity, SyncAppleHealthVitalsUseCase& vitals, AppleHealthWorkoutStep workouts,
    std::function<QDateTime()> now)
    : source_(source),
      deviceService_(deviceService),
      sleep_(sleep),
      activity_(activity),
      vitals_(vitals),
      workouts_(std::move(workouts)),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {}

// Returns the number of records saved. An empty group, an absent workout step, a failed step, an
// unknown type and an exception all give 0, so one bad type cannot end the chunk and the caller
// cannot tell these cases apart.
int SyncAppleHealthOrchestratorUseCase::processDataType(const QString& type,
                                                        const std::vector<health::HealthDataPoint>& points) {
  try {
    if (points.empty()) return 0;
    if (type == QLatin1String("WORKOUT")) {
      if (!workouts_) return 0;
      const auto result = workouts_(points);
      return result.isSuccess() ? result.value() : 0;
    }
    if (isVitalsDataType(type)) {
      const auto result = vitals_.call({points, deviceService_});
      return result.isSuccess() ? result.value() : 0;
    }
    getLogger().warning(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Unknown data type: ") + type);
    return 0;
  } catch (const std::exception& e) {
    getLogger().error(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Failed to process data type ") + type, QString::fromUtf8(e.what()));
    return 0;
  }
}

AppleHealthOrchestratorOutcome SyncAppleHealthOrchestratorUseCase::call(const SyncAppleHealthOrchestratorParams& params) {
  try {
    // Thrown inside the try block, so a missing callback comes back as a `Failure` instead of
    // escaping to the caller.
    if (!params.onProgress) throw std::invalid_argument("no progress callback");
    // Steps 0 and 1 are fetching and validating, and data steps start at 2. With STEPS, HEART_RATE
    // and SLEEP_DEEP the total is 4: vitals is step 2, sleep 3, activity 4. Several sleep or
    // activity types share one step, so the last step reported can stay below the total.
    const int total = static_cast<int>(params.dataTypes.size()) + 1;
    auto progress = [&](int step, const QString& message) { params.onProgress(QStringLiteral("apple_health"), step, total, message); };
    getLogger().info(VADAVUV_UNITY_ID::kLogPrefix +
                     QStringLiteral("Starting Apple Health sync from %1 to %2")
                         .arg(params.startDate.toString(Qt::ISODateWithMs), params.endDate.toString(Qt::ISODateWithMs)));
    progress(0, l10n::uiText(l10n::IntegrationText::syncFetchingHealthData));
    // Sleep is read 12 hours past both ends, so that a night cut by a chunk boundary is formed
    // whole in both chunks (it is then stored once, under one id).
    QStringList sleepTypes, otherTypes;
    for (const QString& type : params.dataTypes) (isSleepDataType(type) ? sleepTypes : otherTypes) << type;
    auto points = source_.read(otherTypes, params.startDate, params.endDate);
    if (!sleepTypes.isEmpty()) {
      // A chunk from Monday 00:00 to Tuesday 00:00 reads sleep from Sunday 12:00 to Tuesday 12:00,
      // while the other types keep the exact span.
      auto nights = source_.read(sleepTypes, params.startDate.addSecs(-12 * 3600), params.endDate.addSecs(12 * 3600));
      points.insert(points.end(), std::make_move_iterator(nights.begin()), std::make_move_iterator(nights.end()));
    }
    getLogger().info(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Fetched %1 total data points").arg(points.size()));
    progress(1, QStringLiteral("Validating data..."));
    points = health::AppleHealthDataProcessor::removeDuplicates(
        health::AppleHealthDataProcessor::validateDataPoints(points, now_()));
    getLogger().info(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("After validation: %1 data points").arg(points.size()));

    std::vector<health::HealthDataPoint> sleepPoints, activityPoints;
    health::HealthDataGroups remaining;
    // Sleep and activity types are merged across groups because their use cases combine several
    // types into one session or one daily row. The other groups stay separate and are moved, which
    // needs the non-const reference.
    for (auto& [type, group] : health::AppleHealthDataProcessor::groupDataPointsByType(points)) {
      if (isSleepDataType(type)) {
        sleepPoints.insert(sleepPoints.end(), group.begin(), group.end());
      } else if (isActivityDataType(type)) {
        activityPoints.insert(activityPoints.end(), group.begin(), group.end());
      } else {
        remaining.emplace_back(type, std::move(group));
      }
    }
    points.clear();

    SyncAppleHealthOrchestratorResult result;
    int step = 2;
    health::HealthDataGroups later;
    // Vitals are written in this pass; the other groups are moved to `later` and keep their
    // relative order.
    for (auto& [type, group] : remaining) {
      if (!isVitalsDataType(type)) {
        later.emplace_back(type, std::move(group));
        continue;
      }
      progress(step, QStringLiteral("Processing %1...").arg(type));
      const int count = processDataType(type, group);
      result.recordCounts.emplace_back(type, count);
      getLogger().info(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Processed %1 %2 records").arg(count).arg(type));
      ++step;
    }
    // Without sleep points no step number is used up and no SLEEP_ALL entry is added.
    if (!sleepPoints.empty()) {
      progress(step, l10n::uiText(l10n::IntegrationText::syncProcessingSleep));
      const auto outcome = sleep_.call({sleepPoints, deviceService_});
      if (outcome.isSuccess()) {
        result.recordCounts.emplace_back(QStringLiteral("SLEEP_ALL"), outcome.value());
        getLogger().info(VADAVUV_UNITY_ID::kLogPrefix +
                         QStringLiteral("Processed %1 sleep sessions from %2 data points").arg(outcome.value()).arg(sleepPoints.size()));
      } else {
        getLogger().error(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Failed to process sleep data: ") + outcome.error().message);
        // The zero keeps the key present in the result, and the activity and workout steps still
        // run.
        result.recordCounts.emplace_back(QStringLiteral("SLEEP_ALL"), 0);
      }
      ++step;
    }
    if (!activityPoints.empty()) {
      progress(step, l10n::uiText(l10n::IntegrationText::syncProcessingActivity));
      const auto outcome = activity_.call({activityPoints, deviceService_});
      if (outcome.isSuccess()) {
        result.recordCounts.emplace_back(QStringLiteral("ACTIVITY_ALL"), outcome.value());
        getLogger().info(
            VADAVUV_UNITY_ID::kLogPrefix +
            QStringLiteral("Processed %1 activity records from %2 data points").arg(outcome.value()).arg(activityPoints.size()));
      } else {
        getLogger().error(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Failed to process activity data: ") + outcome.error().message);
        result.recordCounts.emplace_back(QStringLiteral("ACTIVITY_ALL"), 0);
      }
      ++step;
    }
    // Workouts are handled here, and so are unknown types, which `processDataType` logs and counts
    // as 0.
    for (auto& [type, group] : later) {
      progress(step, QStringLiteral("Processing %1...").arg(type));
      const int count = processDataType(type, group);
      result.recordCounts.emplace_back(type, count);
      getLogger().info(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Processed %1 %2 records").arg(count).arg(type));
      ++step;
    }
    getLogger().info(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Apple Health sync completed successfully"));
    // Success means the chunk ran to its end, not that each step saved its data; a failed step
    // shows only as a zero count.
    return Success{std::move(result)};
  } catch (const std::exception& e) {
    // The counts gathered so far are dropped with the result, but nothing that earlier steps
    // stored is undone here.
    getLogger().error(VADAVUV_UNITY_ID::kLogPrefix + QStringLiteral("Sync failed"), QString::fromUtf8(e.what()));
    return Failure{dataFetchFailure(QStringLiteral("Sync failed: ") + QString::fromUtf8(e.what()))};
  }
}

}  // namespace vadavuv::integrations
