/*
 * Gathers the series of a batch of workouts in three passes over one result map. The first reads
 * the health source once and splits the points by time and source device, the second adds routes
 * and altitude, and the third adds the bridge's own metrics. The order matters, because the third
 * pass replaces the heart rate of the first where the bridge has any. An error caught in the first
 * two passes drops the whole batch, while one caught in a workout's bridge metrics costs just
 * those metrics.
 */
#include "integrations/apple_health/workout/apple_health_workout_samples.h"

#include <algorithm>
#include <cmath>

#include "integrations/apple_health/health_kit_native_client.h"
#include "integrations/apple_health/health_platform.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {
const QString kLogTag = QStringLiteral("AppleHealthWorkoutSampleFetcher");

// Keying by time sorts the records whatever order they arrive in.
template <class Record, class F>
WorkoutSeries<double> seriesOf(const std::vector<Record>& records, F value) {
  WorkoutSeries<double> series;
  for (const Record& r : records) series[r.timestamp.toMSecsSinceEpoch()] = value(r);
  return series;
}
}  // namespace VADAVUV_UNITY_ID
}  // namespace

bool AppleHealthWorkoutSampleFetcher::isMatchingSource(const health::HealthDataPoint& point,
                                                       const WorkoutTimeRange& range) {
  // Empty or "unknown" ids prove nothing, so they do not count as a match. Differing ids do not
  // reject the point either; the names below decide.
  if (!range.sourceDeviceId.isEmpty() && !point.sourceDeviceId.isEmpty() &&
      point.sourceDeviceId != QLatin1String("unknown") && point.sourceDeviceId == range.sourceDeviceId) {
    return true;
  }
  const QString workoutName = range.sourceName.toLower();
  const QString pointName = point.sourceName.toLower();
  // Both names must hold the same keyword, so "My Watch" matches "Apple Watch" but not "iPhone".
  // Two different watches match as well.
  for (const char* keyword : {"watch", "oura", "iphone", "polar", "garmin", "whoop", "fitbit"}) {
    if (workoutName.contains(QLatin1String(keyword)) && pointName.contains(QLatin1String(keyword))) return true;
  }
  // Without a shared keyword the names must be equal apart from case; two empty names match.
  return workoutName == pointName;
}

// All or nothing: the series are gathered in a local value, and a caught exception discards those
// already read, so the caller sees either every call's result or empty series.
AppleHealthWorkoutSamples AppleHealthWorkoutSampleFetcher::fetchAdvancedMetrics(const QString& uuid) {
  AppleHealthWorkoutSamples s;
  try {
    // Heart rate has its own loop because its series holds whole numbers, while seriesOf builds
    // series of doubles.
    for (const auto& r : channel_.fetchWorkoutHeartRate(uuid)) s.heartRateSamples[r.timestamp.toMSecsSinceEpoch()] = r.bpm;
    auto power = [](const HealthKitPowerSample& r) { return r.powerWatts; };
    s.cyclingPowerSamples = VADAVUV_UNITY_ID::seriesOf(channel_.fetchCyclingPower(uuid), power);
    s.runningPowerSamples = VADAVUV_UNITY_ID::seriesOf(channel_.fetchRunningPower(uuid), power);
    s.cyclingCadenceSamples = VADAVUV_UNITY_ID::seriesOf(channel_.fetchCyclingCadence(uuid), [](const auto& r) { return r.cadenceRpm; });
    s.cyclingSpeedSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchCyclingSpeed(uuid), [](const auto& r) { return r.speedMetersPerSecond; });
    s.runningSpeedSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchRunningSpeed(uuid), [](const auto& r) { return r.speedMetersPerSecond; });
    s.effortScoreSamples = VADAVUV_UNITY_ID::seriesOf(channel_.fetchWorkoutEffortScore(uuid), [](const auto& r) { return r.effortScore; });
    s.estimatedEffortScoreSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchEstimatedWorkoutEffortScore(uuid), [](const auto& r) { return r.estimatedEffortScore; });
    s.physicalEffortSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchPhysicalEffort(uuid), [](const auto& r) { return r.physicalEffort; });
    s.runningStrideLengthSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchRunningStrideLength(uuid), [](const auto& r) { return r.strideMeters; });
    s.runningGroundContactTimeSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchRunningGroundContactTime(uuid), [](const auto& r) { return r.contactTimeMs; });
    s.runningVerticalOscillationSamples =
        VADAVUV_UNITY_ID::seriesOf(channel_.fetchRunningVerticalOscillation(uuid), [](const auto& r) { return r.oscillationMm; });
    const auto vo2 = channel_.fetchVO2Max(uuid);
    // The last record in the bridge's order wins; with no record the value stays unset, which the
    // merge below relies on.
    if (!vo2.empty()) s.vo2Max = vo2.back().vo2Max;
  } catch (const std::exception& e) {
    getLogger().error(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Failed to fetch advanced metrics for workout ") + uuid,
                      QString::fromUtf8(e.what()));
    return {};
  }
  return s;
}

QHash<QString, AppleHealthWorkoutSamples> AppleHealthWorkoutSampleFetcher::fetchSamplesForWorkouts(
    const std::vector<WorkoutTimeRange>& ranges) {
  QHash<QString, AppleHealthWorkoutSamples> result;
  // With no ranges, front() below would have no element to refer to.
  if (ranges.empty()) return result;
  try {
    // The read covers the earliest start to the latest end. Workouts at 08:00 to 09:00 and 18:00
    // to 19:00 also bring in the hours between, which the window of each workout then leaves out.
    QDateTime first = ranges.front().startTime, last = ranges.front().endTime;
    for (const auto& r : ranges) {
      first = std::min(first, r.startTime);
      last = std::max(last, r.endTime);
    }
    const auto points = source_.read({QStringLiteral("HEART_RATE"), QStringLiteral("DISTANCE_WALKING_RUNNING"),
                                      QStringLiteral("STEPS"), QStringLiteral("ACTIVE_ENERGY_BURNED")},
                                     first.addSecs(-1), last.addSecs(1));
    for (const auto& range : ranges) {
      // The same margin of one second as in the read, with both ends excluded: for a start at
      // 10:00:00, a point at 09:59:59.000 is out and one at 09:59:59.001 is in. Each range scans
      // all points, so overlapping workouts can share one.
      const qint64 from = range.startTime.toMSecsSinceEpoch() - 1000;
      const qint64 to = range.endTime.toMSecsSinceEpoch() + 1000;
      int kept = 0, outside = 0, filtered = 0;
      AppleHealthWorkoutSamples s;
      for (const auto& p : points) {
        // The start of a point decides alone; one that began before the window is left out even if
        // it ends inside it.
        const qint64 t = p.dateFrom.toMSecsSinceEpoch();
        if (!(t > from && t < to)) {
          ++outside;
          continue;
        }
        if (!isMatchingSource(p, range)) {
          ++filtered;
          continue;
        }
        // Counted before the numeric test, so the logged number can exceed the number of stored
        // samples.
        ++kept;
        if (!p.isNumeric()) continue;
        const double v = p.numericValue();
        // The casts for heart rate and steps cut off the fraction: 72.8 becomes 72.
        if (p.type == QLatin1String("HEART_RATE")) s.heartRateSamples[t] = static_cast<qint64>(v);
        else if (p.type == QLatin1String("DISTANCE_WALKING_RUNNING")) s.distanceSamples[t] = v;
        else if (p.type == QLatin1String("STEPS")) s.stepSamples[t] = static_cast<qint64>(v);
        else if (p.type == QLatin1String("ACTIVE_ENERGY_BURNED")) s.activeEnergySamples[t] = v;
      }
      getLogger().debug(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Workout \"%1\" filter result: %2 kept, %3 outside time range, "
                                                                   "%4 filtered by source device")
                                                        .arg(range.id)
                                                        .arg(kept)
                                                        .arg(outside)
                                                        .arg(filtered));
      // A workout without points still gets an entry, so no data differs from a failed fetch,
      // which returns no entries at all.
      result.insert(range.id, std::move(s));
    }
    for (const auto& range : ranges) {
      // The first pass inserted every id, so this lookup finds an entry and the position and
      // altitude series join the ones already there.
      AppleHealthWorkoutSamples& s = result[range.id];
      for (const auto& l : channel_.fetchRouteForWorkout(range.uuid)) {
        const qint64 t = l.timestamp.toMSecsSinceEpoch();
        s.positionSamples[t] = {l.latitude, l.longitude};
        // A missing, NaN or negative altitude is left out while its position stays, so the
        // altitude series can be shorter than the route.
        if (l.altitude && !std::isnan(*l.altitude) && *l.altitude >= 0) s.altitudeSamples[t] = *l.altitude;
      }
    }
    for (const auto& range : ranges) {
      AppleHealthWorkoutSamples advanced = fetchAdvancedMetrics(range.uuid);
      AppleHealthWorkoutSamples& s = result[range.id];
      // The bridge's heart rate replaces the source's series as a whole, without merging. When it
      // is empty, because there was none or the fetch failed, the source's series stays.
      if (!advanced.heartRateSamples.empty()) s.heartRateSamples = std::move(advanced.heartRateSamples);
      if (advanced.vo2Max) s.vo2Max = advanced.vo2Max;
      // From here on the first two passes set nothing, so plain assignment loses no data, even
      // when the metrics came back empty.
      s.cyclingPowerSamples = std::move(advanced.cyclingPowerSamples);
      s.runningPowerSamples = std::move(advanced.runningPowerSamples);
      s.cyclingCadenceSamples = std::move(advanced.cyclingCadenceSamples);
      s.cyclingSpeedSamples = std::move(advanced.cyclingSpeedSamples);
      s.runningSpeedSamples = std::move(advanced.runningSpeedSamples);
      s.effortScoreSamples = std::move(advanced.effortScoreSamples);
      s.estimatedEffortScoreSamples = std::move(advanced.estimatedEffortScoreSamples);
      s.physicalEffortSamples = std::move(advanced.physicalEffortSamples);
      s.runningStrideLengthSamples = std::move(advanced.runningStrideLengthSamples);
      s.runningGroundContactTimeSamples = std::move(advanced.runningGroundContactTimeSamples);
      s.runningVerticalOscillationSamples = std::move(advanced.runningVerticalOscillationSamples);
    }
  } catch (const std::exception& e) {
    getLogger().error(VADAVUV_UNITY_ID::kLogTag + QStringLiteral(": Failed to fetch samples for workouts"), QString::fromUtf8(e.what()));
    // Entries already filled are dropped too, so a caller does not take a half-read batch for a
    // complete one.
    return {};
  }
  return result;
}

}  // namespace vadavuv::integrations
