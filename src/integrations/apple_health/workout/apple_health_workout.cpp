/*
 * Turns one workout and its sample series into a training session built from the inside out: lap,
 * sub-session, session. The series are put on one-second grids first, and the heart rate, speed,
 * pace and altitude figures come from those grids. One speed series is chosen, and pace is derived
 * from it. The lap alone carries the series, while all three levels repeat the summary figures.
 * Times stay instants until the last statement of the build turns the finished session into
 * wall-clock time.
 */
#include "integrations/apple_health/workout/apple_health_workout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "features/training/model/session_lap_model_mapper.h"
#include "features/training/model/session_model.h"
#include "features/training/util/training_utils.h"
#include "integrations/apple_health/workout/workout_resampling.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {

DateTime instantOf(qint64 ms) { return DateTime::fromMicroseconds(ms * 1000, false); }
DateTime instantOf(const QDateTime& t) { return DateTime::fromMicroseconds(t.toMSecsSinceEpoch() * 1000, false); }

// The map yields its entries in ascending time, so the target is filled in time order.
template <class In, class Out>
void fill(const WorkoutSeries<In>& series, training::SampleSeries<Out>& out) {
  out.reserve(series.size());
  for (const auto& [ms, v] : series) out.insert(instantOf(ms), static_cast<Out>(v));
}

struct Summary {
  double avg = 0.0, max = 0.0, min = 0.0;
};

template <class T>
Summary summaryOf(const WorkoutSeries<T>& series) {
  Summary s;
  // An empty series gives zeros; going on would divide by zero and leave infinities as max and
  // min.
  if (series.empty()) return s;
  double sum = 0.0;
  // Starting from the infinities lets the first sample set both ends. Starting at 0 would give
  // altitudes of 120 and 130 a minimum of 0.
  s.max = -INFINITY, s.min = INFINITY;
  for (const auto& [ms, v] : series) {
    sum += static_cast<double>(v);
    s.max = std::max(s.max, static_cast<double>(v));
    s.min = std::min(s.min, static_cast<double>(v));
  }
  s.avg = sum / static_cast<double>(series.size());
  return s;
}

// The figures the session, sub-session and lap share.
void putFigures(training::TrainingFigures& f, const AppleHealthWorkoutData& w, qint64 hrAvg, qint64 hrMax, qint64 steps,
                const Summary& speed, const Summary& pace, const Summary& altitude, bool session) {
  // Speed is not set here because the lap uses another unit than the other two levels; the caller
  // fills speedAvg and speedMax after this call.
  f.startTime = instantOf(w.startTime);
  f.endTime = instantOf(w.endTime);
  f.duration = seconds(w.durationSeconds);
  f.durationUnits = session ? QString() : QStringLiteral("s");
  // A missing distance becomes 0, as do missing calories below, so afterwards unknown and zero
  // look the same.
  f.totalDistance = static_cast<double>(w.totalDistance.value_or(0));
  f.distanceUnits = session ? QString() : QStringLiteral("m");
  f.caloriesTotal = w.totalEnergyBurned.value_or(0);
  f.hrAverage = hrAvg;
  f.hrMax = hrMax;
  f.paceAverage = pace.avg;
  // Pace is time per distance, so the largest value belongs to the slowest moment: 12 km/h is 5
  // and 6 km/h is 10, which makes the maximum 10.
  f.paceMax = pace.max;
  f.altitudeAverage = altitude.avg;
  f.altitudeMax = altitude.max;
  f.altitudeMin = altitude.min;
  f.stepsTotal = steps;
  f.triggerMethod = w.recordingMethod;
  (void)speed;
}

// The lap's series; running power over cycling power at the same instant.
void fillLap(training::Lap& lap, const ResampledWorkoutSamples& r, const AppleHealthWorkoutSamples& samples,
             const WorkoutSeries<double>& speedKmh, const WorkoutSeries<double>& pace) {
  fill(r.heartRateSamples, lap.hrSamples);
  fill(r.distanceSamples, lap.distanceSamples);
  fill(speedKmh, lap.speedSamples);
  fill(pace, lap.paceSamples);
  fill(r.stepSamples, lap.stepSamples);
  fill(r.activeEnergySamples, lap.activeEnergySamples);
  // Positions have no resampled form, so they come from the raw samples and keep their own times,
  // which need not fall on the grid of another series.
  for (const auto& [ms, p] : samples.positionSamples) lap.positionSamples.insert(instantOf(ms), training::Position{p.first, p.second});
  fill(r.altitudeSamples, lap.altitudeSamples);
  fill(r.cyclingCadenceSamples, lap.cadenceSamples);
  WorkoutSeries<double> power = r.cyclingPowerSamples;
  // The override needs the same millisecond. Two grids that start 400 ms apart share no key, so
  // the points of both stay in the merged series.
  for (const auto& [ms, v] : r.runningPowerSamples) power[ms] = v;
  fill(power, lap.powerSamples);
  fill(r.effortScoreSamples, lap.effortScoreSamples);
  fill(r.estimatedEffortScoreSamples, lap.estimatedEffortScoreSamples);
  fill(r.physicalEffortSamples, lap.physicalEffortSamples);
  fill(r.runningStrideLengthSamples, lap.runningStrideLengthSamples);
  fill(r.runningGroundContactTimeSamples, lap.runningGroundContactTimeSamples);
  fill(r.runningVerticalOscillationSamples, lap.runningVerticalOscillationSamples);
}

}  // namespace VADAVUV_UNITY_ID
}  // namespace

// The serial number falls back from product type to local identifier to the source name with a
// suffix. Presence is tested, not content, so an empty product type still wins. Two devices with
// the same product type get the same serial number.
training::Device createDeviceFromAppleHealthWorkout(const AppleHealthWorkoutData& w) {
  training::Device d;
  const auto& info = w.deviceInfo;
  d.serialNumber = info && info->productType       ? *info->productType
                   : info && info->localIdentifier ? *info->localIdentifier
                                                   : w.sourceName + QStringLiteral("_unknown");
  d.manufacturer = info && info->deviceManufacturer ? *info->deviceManufacturer : QStringLiteral("Apple");
  d.product = info && info->sourceName ? *info->sourceName : w.sourceName;
  const QString name = w.sourceName.toLower();
  // The watch test comes first, so a name holding both words gives "watch". A renamed device with
  // neither word ends as "unknown".
  d.deviceType = name.contains(QLatin1String("watch"))    ? QStringLiteral("watch")
                 : name.contains(QLatin1String("iphone")) ? QStringLiteral("phone")
                                                          : QStringLiteral("unknown");
  return d;
}

WorkoutSeries<double> calculateSpeedSamplesFromDistance(const WorkoutSeries<double>& distance) {
  WorkoutSeries<double> speed;
  // One sample makes no pair, and on an empty map the std::next below would step past the end.
  if (distance.size() < 2) {
    getLogger().debug(QStringLiteral("AppleHealthWorkout: Cannot calculate speed from distance - need at least 2 "
                                     "distance samples, got %1")
                          .arg(distance.size()));
    return speed;
  }
  getLogger().debug(
      QStringLiteral("AppleHealthWorkout: Calculating speed from distance samples (FALLBACK) - %1 distance samples")
          .arg(distance.size()));
  int invalid = 0;
  for (auto it = std::next(distance.begin()); it != distance.end(); ++it) {
    const auto prev = std::prev(it);
    // Whole seconds, rounded down: 1900 ms counts as 1 and 999 ms as 0. The check below then keeps
    // the division from running on zero. Pairs dropped there are not counted as invalid.
    const qint64 dt = (it->first - prev->first) / 1000;
    if (dt <= 0) continue;
    const double v = (it->second - prev->second) / static_cast<double>(dt);
    // NaN fails both comparisons, so it needs its own test.
    if (std::isnan(v) || v < 0 || v >= 20.0) {
      ++invalid;
      continue;
    }
    // The speed is stored at the later sample of the pair, so the first time has none. Values 100
    // and 130 taken 10 s apart give 3 m/s at the second.
    speed[it->first] = v;
  }
  getLogger().debug(QStringLiteral("AppleHealthWorkout: Speed calculation complete - %1 valid samples, %2 skipped "
                                   "(invalid values)")
                        .arg(speed.size())
                        .arg(invalid));
  return speed;
}

training::TrainingSession trainingSessionFromAppleHealthWorkoutWithSamples(const AppleHealthWorkoutData& w,
                                                                           const AppleHealthWorkoutSamples& samples,
                                                                           qint64 deviceId) {
  const ResampledWorkoutSamples r = resampleAllWorkoutSamples(samples);
  qint64 hrAvg = 0, hrMax = 0, steps = 0;
  if (!r.heartRateSamples.empty()) {
    qint64 sum = 0;
    for (const auto& [ms, v] : r.heartRateSamples) sum += v, hrMax = std::max(hrMax, v);
    // Integer division drops the fraction: 150 and 151 average to 150.
    hrAvg = sum / static_cast<qint64>(r.heartRateSamples.size());
  }
  for (const auto& [ms, v] : r.stepSamples) steps += v;

  WorkoutSeries<double> chosen;
  bool fromDistance = false;
  // One source supplies the whole series, with running before cycling; the two are not merged.
  // Distance is used when both are empty.
  if (!r.runningSpeedSamples.empty() || !r.cyclingSpeedSamples.empty()) {
    chosen = !r.runningSpeedSamples.empty() ? r.runningSpeedSamples : r.cyclingSpeedSamples;
  } else if (!samples.distanceSamples.empty()) {
    // Speeds are worked out on the raw samples and gridded afterwards, so gaps left by rejected
    // pairs are interpolated: 3 m/s at 10 s and 5 m/s at 20 s give 4 at 15 s. If every pair was
    // rejected, the series stays empty and the speed and pace figures are 0.
    chosen = resampleTimeSeries(calculateSpeedSamplesFromDistance(samples.distanceSamples));
    fromDistance = true;
  }
  WorkoutSeries<double> speedKmh, pace;
  for (const auto& [ms, v] : chosen) {
    const double kmh = v * 3.6;
    speedKmh.emplace_hint(speedKmh.end(), ms, kmh);
    // Standing still has no pace and would divide by zero, so pace can have fewer points than
    // speed. For 3 m/s, 10.8 km/h gives about 5.56 min/km.
    if (kmh > 0) pace.emplace_hint(pace.end(), ms, 60.0 / kmh);
  }
  auto countText = [](std::size_t n) { return n ? QStringLiteral("%1 samples").arg(n) : QStringLiteral("none"); };
  // The four texts go into one arg call, which replaces all places in a single pass, so a percent
  // sign and digit inside the workout id is not taken for a place.
  getLogger().debug(QStringLiteral("AppleHealthWorkout: Speed data sources for workout %1\n  - Native cycling speed: %2\n"
                                   "  - Native running speed: %3\n  - Calculated from distance: %4")
                        .arg(w.id, countText(r.cyclingSpeedSamples.size()), countText(r.runningSpeedSamples.size()),
                             fromDistance    ? QStringLiteral("%1 samples (FALLBACK)").arg(chosen.size())
                             : chosen.empty() ? QStringLiteral("none")
                                              : QStringLiteral("skipped (native data available)")));
  const VADAVUV_UNITY_ID::Summary speed = VADAVUV_UNITY_ID::summaryOf(speedKmh);
  // This is the mean of the paces, not the pace of the mean speed: 6 and 12 km/h give 7.5 min/km,
  // while their mean of 9 km/h would give 6.67.
  const VADAVUV_UNITY_ID::Summary paceSummary = VADAVUV_UNITY_ID::summaryOf(pace);
  const VADAVUV_UNITY_ID::Summary altitude = VADAVUV_UNITY_ID::summaryOf(r.altitudeSamples);

  training::Lap lap;
  VADAVUV_UNITY_ID::putFigures(lap, w, hrAvg, hrMax, steps, speed, paceSummary, altitude, false);
  // The session and sub-session share the workout's id, and the lap adds a suffix. The lap's two
  // parent ids must stay equal to the ids set below.
  lap.id = w.id + QStringLiteral("_lap");
  lap.sessionId = w.id;
  lap.subSessionId = w.id;
  lap.type = w.type;
  // The summary is in km/h, as the sub-session and session keep it; a lap keeps m/s, as every
  // other source's laps.
  lap.speedAvg = speed.avg / training::kKmhPerMetrePerSecond;
  lap.speedMax = speed.max / training::kKmhPerMetrePerSecond;
  // The speed series goes in as km/h, unlike the lap's average and maximum just above.
  VADAVUV_UNITY_ID::fillLap(lap, r, samples, speedKmh, pace);

  training::TrainingSubSession sub;
  VADAVUV_UNITY_ID::putFigures(sub, w, hrAvg, hrMax, steps, speed, paceSummary, altitude, false);
  sub.id = w.id;
  sub.sessionId = w.id;
  sub.type = w.type;
  sub.speedAvg = speed.avg;
  sub.speedMax = speed.max;
  sub.vo2Max = samples.vo2Max;
  // The lap is moved, so it must be complete by now; later changes to the local variable would not
  // reach the session.
  sub.laps.push_back(std::move(lap));

  training::TrainingSession session;
  VADAVUV_UNITY_ID::putFigures(session, w, hrAvg, hrMax, steps, speed, paceSummary, altitude, true);
  session.id = w.id;
  session.type = w.type;
  session.integration = QStringLiteral("apple_health");
  // Midnight of the local start day: a workout begun at 23:50 local time belongs to that day even
  // where UTC has already moved on.
  session.date = VADAVUV_UNITY_ID::instantOf(QDateTime(w.startTime.toLocalTime().date(), QTime(0, 0)));
  session.speedAvg = speed.avg;
  session.speedMax = speed.max;
  session.vo2Max = samples.vo2Max;
  training::Device device = createDeviceFromAppleHealthWorkout(w).copyWith(deviceId);
  // The session refers to its device by serial number, while the session device below carries the
  // numeric id passed in by the caller.
  session.deviceId = device.serialNumber;
  training::SessionDevice sessionDevice;
  sessionDevice.sessionId = w.id;
  sessionDevice.deviceId = deviceId;
  sessionDevice.role = training::SessionDeviceRole::recording;
  sessionDevice.device = device;
  sessionDevice.sourceDeviceName = w.sourceName;
  sessionDevice.sourceDeviceSerial = w.sourceDeviceId;
  session.device = device;
  session.sessionDevices = std::vector<training::SessionDevice>{sessionDevice};
  session.sessions.push_back(std::move(sub));
  // Instants so far; the session keeps the machine's wall clock at its start and that offset.
  return training::fromInstantsToWallClock(session, w.startTime.toLocalTime().offsetFromUtc());
}

}  // namespace vadavuv::integrations
