/*
 * Builds a lap from its stored row and the session's samples, and moves whole sessions between
 * true instants and local wall-clock time. fromEntityLap cuts the lap's samples, derives paces,
 * shares time out to zones, then fills in figures the row lacks. That work runs on UTC instants,
 * and the shift by the offset comes after it, so that windows and samples stay comparable.
 * toStoredInstants and fromInstantsToWallClock apply such a shift to a finished session.
 */
#include "features/training/model/session_lap_model_mapper.h"

#include "features/training/model/row_figures.h"
#include "features/training/model/sample_statistics.h"
#include "features/training/model/sport_key.h"
#include "features/training/util/training_utils.h"
#include "features/training/util/zone_calculator/zone_calculator.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <algorithm>

namespace vadavuv::training {

DateTime rowInstant(const QDateTime& rowTime) { return DateTime::fromQDateTime(rowTime).toUtc(); }

// Moves the time itself, so that it reads as local time: 06:00 with an offset of 7200 seconds
// becomes 08:00. The result is no longer the true instant and must not be compared with one.
DateTime toLocalSessionTime(const DateTime& time, qint64 offsetSeconds) { return time.plusSeconds(offsetSeconds); }

namespace {

// Every time of the session, its sub-sessions, laps and samples moved by the same seconds.
TrainingSession shiftedSession(const TrainingSession& session, qint64 by, bool toUtcBase) {
  TrainingSession out = session;
  auto move = [&](DateTime& t) {
    t = t.plusSeconds(by);
    if (toUtcBase) t = t.toUtc();
  };
  move(out.startTime);
  move(out.endTime);
  for (auto& sub : out.sessions) {
    move(sub.startTime);
    move(sub.endTime);
    for (auto& lap : sub.laps) {
      move(lap.startTime);
      move(lap.endTime);
      // With no shift the series can stay as they are, but the times above still had to pass
      // through move for the change to the UTC base.
      if (by == 0) continue;
      // The series are grouped by value type, since one braced list holds a single pointer type. A
      // series added to Lap must be listed here too, or its samples stay at the old times while
      // the lap moves.
      for (auto* series : {&lap.altitudeSamples, &lap.distanceSamples, &lap.speedSamples, &lap.activeEnergySamples,
                           &lap.cadenceSamples, &lap.powerSamples, &lap.paceSamples, &lap.effortScoreSamples,
                           &lap.estimatedEffortScoreSamples, &lap.physicalEffortSamples, &lap.runningStrideLengthSamples,
                           &lap.runningGroundContactTimeSamples, &lap.runningVerticalOscillationSamples,
                           &lap.stanceTimeBalanceSamples, &lap.leftRightBalanceSamples,
                           &lap.leftTorqueEffectivenessSamples, &lap.rightTorqueEffectivenessSamples,
                           &lap.leftPedalSmoothnessSamples, &lap.rightPedalSmoothnessSamples})
        *series = convertSamplesToLocalTime(*series, by);
      for (auto* series : {&lap.hrSamples, &lap.stepSamples, &lap.timeSamples})
        *series = convertSamplesToLocalTime(*series, by);
      lap.positionSamples = convertSamplesToLocalTime(lap.positionSamples, by);
    }
  }
  return out;
}

}  // namespace

// Takes the offset off again: a start of 10:00 with an offset of 3600 becomes 09:00.
// startTimeUtcOffset keeps its value in the result, so a second call would subtract it once more.
TrainingSession toStoredInstants(const TrainingSession& session) {
  const qint64 offset = session.startTimeUtcOffset;
  if (offset == 0) return session;
  return shiftedSession(session, -offset, false);
}

TrainingSession fromInstantsToWallClock(const TrainingSession& session, qint64 offsetSeconds) {
  TrainingSession out = shiftedSession(session, offsetSeconds, true);
  out.startTimeUtcOffset = offsetSeconds;
  // Taken after the shift, since the local day can differ: 23:30 UTC with an offset of 3600 starts
  // at 00:30 on the next day.
  out.date = out.startTime.dateOnly();
  return out;
}

namespace {

// Zones and times are paired by index, so both must be in the same order; the longer list's
// surplus is ignored. Zones that share a name add up in one entry.
template <class Zone>
void addZoneTimes(ZoneDurations& into, const std::vector<Zone>& zones, const std::vector<Duration>& times) {
  for (std::size_t i = 0; i < zones.size() && i < times.size(); ++i) into.add(zones[i].name, times[i]);
}

// A stored 0 counts as no figure, which lets the samples supply one.
bool absentOrZero(const std::optional<double>& v) { return !v || *v == 0.0; }

void warnFilteredOut(const training::SessionLap& row, const TrainingSamplesData& all, const TrainingSamplesData& cut,
                     const DateTime& start, const DateTime& end) {
  // The earliest and latest instant over the three series, so the log shows how far the samples
  // lie from the lap's window.
  std::optional<qint64> lo, hi;
  auto widen = [&](auto const& series) {
    if (series.isEmpty()) return;
    lo = lo ? std::min(*lo, series.firstTime().microseconds()) : series.firstTime().microseconds();
    hi = hi ? std::max(*hi, series.lastTime().microseconds()) : series.lastTime().microseconds();
  };
  widen(all.positionSamples);
  widen(all.hrSamples);
  widen(all.distanceSamples);
  auto when = [](const std::optional<qint64>& us) {
    return us ? DateTime::fromMicroseconds(*us, true).toString() : QStringLiteral("null");
  };
  getLogger().warning(QStringLiteral("\u26A0\uFE0F [fromEntityLap] Samples filtered out by time range. lapId=") + row.id +
                      QStringLiteral(", sessionId=") + row.sessionId + QStringLiteral(", lapStartUtc=") +
                      start.toUtc().toString() + QStringLiteral(", lapEndUtc=") + end.toUtc().toString() +
                      QStringLiteral(", samplesMinUtc=") + when(lo) + QStringLiteral(", samplesMaxUtc=") + when(hi) +
                      QStringLiteral(", counts(before): pos=") + QString::number(all.positionSamples.size()) +
                      QStringLiteral(", hr=") + QString::number(all.hrSamples.size()) + QStringLiteral(", dist=") +
                      QString::number(all.distanceSamples.size()) + QStringLiteral(" counts(after): pos=") +
                      QString::number(cut.positionSamples.size()) + QStringLiteral(", hr=") +
                      QString::number(cut.hrSamples.size()) + QStringLiteral(", dist=") +
                      QString::number(cut.distanceSamples.size()));
}

// Keeps each microsecond value and changes the base alone. Series with different bases compare
// unequal even when their samples match. Entries come in ascending time, so each insert is a plain
// append.
template <class T>
SampleSeries<T> utcBase(const SampleSeries<T>& s) {
  if (s.isEmpty() || s.isUtc()) return s;
  SampleSeries<T> out;
  for (const auto& e : s) out.insert(DateTime::fromMicroseconds(e.us, true), e.value);
  return out;
}

}  // namespace

Lap fromEntityLap(const training::SessionLap& row, const std::vector<HeartRateZoneBounds>& hrZones,
                  const std::vector<PaceZoneBounds>& paceZones, const TrainingSamplesData* samples, bool milePaceZones,
                  qint64 offset, const LapOwnership::Owned* owned) {
  Lap lap;
  // Each zone starts at zero, so zones without any time still appear, in the order of the
  // settings.
  for (const auto& z : hrZones) lap.hrDurationInZones.set(z.name, Duration(0));
  for (const auto& z : paceZones) lap.paceDurationInZones.set(z.name, Duration(0));
  double paceMax = 0.0;

  // A row without both times gives no window to cut by; the lap's series then stay empty and its
  // figures rest on the row.
  if (samples && !samples->isEmpty() && row.startTime && row.endTime) {
    const DateTime start = rowInstant(*row.startTime);
    const DateTime end = rowInstant(*row.endTime);
    // The owned times [from, to), far enough inside the time scale to be instants.
    constexpr qint64 kFar = qint64{1} << 60;
    // An owned span replaces the row's own times for the cut, so a lap can hold samples from
    // outside its start and end.
    const qint64 from = owned ? std::max(owned->fromUs, -kFar) : start.microseconds();
    const qint64 to = owned ? std::min(owned->toUs, kFar) : end.microseconds();
    // The span is half-open, hence to - 1 as the last microsecond. With laps of 0 to 60 s and 60
    // to 120 s, a sample at exactly 60 s goes to the second lap and is not counted twice. An empty
    // or reversed span yields no samples.
    const TrainingSamplesData cut = to > from ? samples->filterByTimeRange(DateTime::fromMicroseconds(from, true),
                                                                           DateTime::fromMicroseconds(to - 1, true))
                                              : TrainingSamplesData{};
    if (cut.positionSamples.isEmpty() &&
        (!samples->positionSamples.isEmpty() || !samples->hrSamples.isEmpty() || !samples->distanceSamples.isEmpty()))
      warnFilteredOut(row, *samples, cut, start, end);
    // One time base per session: the lap window's.
    lap.hrSamples = utcBase(cut.hrSamples);
    lap.altitudeSamples = utcBase(cut.altitudeSamples);
    lap.positionSamples = utcBase(cut.positionSamples);
    lap.distanceSamples = utcBase(cut.distanceSamples);
    lap.speedSamples = utcBase(cut.speedSamples);
    lap.stepSamples = utcBase(cut.stepSamples);
    lap.activeEnergySamples = utcBase(cut.activeEnergySamples);
    lap.cadenceSamples = utcBase(cut.cadenceSamples);
    lap.powerSamples = utcBase(cut.powerSamples);
    lap.effortScoreSamples = utcBase(cut.effortScoreSamples);
    lap.runningStrideLengthSamples = utcBase(cut.runningStrideLengthSamples);
    lap.runningGroundContactTimeSamples = utcBase(cut.runningGroundContactTimeSamples);
    lap.runningVerticalOscillationSamples = utcBase(cut.runningVerticalOscillationSamples);
    lap.stanceTimeBalanceSamples = utcBase(cut.stanceTimeBalanceSamples);
    lap.leftRightBalanceSamples = utcBase(cut.leftRightBalanceSamples);
    lap.leftTorqueEffectivenessSamples = utcBase(cut.leftTorqueEffectivenessSamples);
    lap.rightTorqueEffectivenessSamples = utcBase(cut.rightTorqueEffectivenessSamples);
    lap.leftPedalSmoothnessSamples = utcBase(cut.leftPedalSmoothnessSamples);
    lap.rightPedalSmoothnessSamples = utcBase(cut.rightPedalSmoothnessSamples);

    // Minutes per kilometre from km/h: 12 km/h gives 5. A stand gives 0 instead of a division by
    // zero.
    lap.paceSamples = lap.speedSamples.transformed([](double v) { return v > 0 ? 60.0 / v : 0.0; });
    // The greatest number wins, which is the slowest moving sample: speeds of 12 and 6 km/h give
    // paces of 5 and 10, so 10.
    for (const auto& e : lap.paceSamples) paceMax = std::max(paceMax, e.value);
  }

  // The lap's whole window is shared out while the timer runs, the records either side of its
  // bounds holding across them, so the laps' zone times add up to the session's timer time.
  ZoneWindow window;
  // Follows the row's times even where an owned span moved the cut. It stays unset when either
  // time is missing, and the helper below then falls back to the lap's own series.
  if (row.startTime && row.endTime)
    window = ZoneWindow{rowInstant(*row.startTime).microseconds(), rowInstant(*row.endTime).microseconds()};
  // Reads from the whole session's series, because the lap's cut has already lost the neighbouring
  // records. Both sides are in UTC instants here, which the window needs.
  const auto around = [&](const auto& lapSeries, auto TrainingSamplesData::*sessionSeries) {
    return samples && window.startUs ? utcBase(stats::heldAround(samples->*sessionSeries, *window.startUs, *window.endUs))
                                     : lapSeries;
  };
  // The lap must have heart rate samples of its own; neighbouring records alone do not give it
  // zone times.
  if (!lap.hrSamples.isEmpty() && !hrZones.empty())
    addZoneTimes(lap.hrDurationInZones, hrZones,
                 hrZoneTimes(around(lap.hrSamples, &TrainingSamplesData::hrSamples), zoneBoundsOf(hrZones), window));
  // Per-mile zones are compared with per-mile speeds; the lap keeps its paces per kilometre.
  if (!lap.speedSamples.isEmpty() && !paceZones.empty())
    addZoneTimes(lap.paceDurationInZones, paceZones,
                 paceZoneTimes(around(lap.speedSamples, &TrainingSamplesData::speedSamples), zoneBoundsOf(paceZones), milePaceZones,
                               window));

  // Figures: from the row unless the row lacks them and the samples have them.
  readRowFigures(lap, row);
  // The same window bounds the averages, so a neighbouring record weighs by the time it holds
  // inside the lap.
  const HoldWindow held{window.startUs, window.endUs};
  // The stored average decides for both figures. The average uses the neighbouring records, but
  // the maximum takes the lap's own samples, so that a peak from the next lap is not credited to
  // this one.
  if (absentOrZero(row.cadenceAverage) && !lap.cadenceSamples.isEmpty()) {
    lap.cadenceAverage = stats::heldAverage(around(lap.cadenceSamples, &TrainingSamplesData::cadenceSamples), held);
    lap.cadenceMax = stats::maximum(lap.cadenceSamples.values());
  }
  if (absentOrZero(row.powerAverage) && !lap.powerSamples.isEmpty()) {
    lap.powerAverage = stats::heldAverage(around(lap.powerSamples, &TrainingSamplesData::powerSamples), held);
    lap.powerMax = stats::maximum(lap.powerSamples.values());
  }
  // A stored pace is kept; without one, the lap's time over its distance (a mean of the
  // samples' paces counts a stand as pace 0).
  if (absentOrZero(row.paceAverage)) {
    lap.paceAverage = paceOverTimeAndDistance(lap.duration, lap.totalDistance);
    // Reached when time and distance give no positive pace, for example without a distance.
    // Written as a negated comparison, the test also catches a value that is not a number.
    if (!(lap.paceAverage > 0) && !lap.paceSamples.isEmpty()) lap.paceAverage = stats::average(lap.paceSamples.values());
  }
  // A lap's own speeds are m/s, as its row stores them; the samples are km/h.
  lap.speedMax = row.speedMax.value_or(0.0);
  // From km/h back to m/s: a fastest sample of 36 km/h is kept as 10.
  if (absentOrZero(row.speedMax) && !lap.speedSamples.isEmpty())
    lap.speedMax = stats::maximum(lap.speedSamples.values()) / kKmhPerMetrePerSecond;
  // Set after the row's figures are read, so the value from the samples stands; without samples it
  // is 0.
  lap.paceMax = paceMax;
  lap.paceMin = 0.0;
  lap.speedAvg = row.speedAvg.value_or(0.0);
  lap.distanceUnits = QStringLiteral("m");

  // The shift has to wait until here, because the zone times and averages above compare samples
  // with a window in true instants. The pace series was derived before the shift, so it is moved
  // along with the others.
  if (offset != 0) {
    lap.hrSamples = convertSamplesToLocalTime(lap.hrSamples, offset);
    lap.altitudeSamples = convertSamplesToLocalTime(lap.altitudeSamples, offset);
    lap.distanceSamples = convertSamplesToLocalTime(lap.distanceSamples, offset);
    lap.speedSamples = convertSamplesToLocalTime(lap.speedSamples, offset);
    lap.stepSamples = convertSamplesToLocalTime(lap.stepSamples, offset);
    lap.activeEnergySamples = convertSamplesToLocalTime(lap.activeEnergySamples, offset);
    lap.cadenceSamples = convertSamplesToLocalTime(lap.cadenceSamples, offset);
    lap.powerSamples = convertSamplesToLocalTime(lap.powerSamples, offset);
    lap.effortScoreSamples = convertSamplesToLocalTime(lap.effortScoreSamples, offset);
    lap.paceSamples = convertSamplesToLocalTime(lap.paceSamples, offset);
    lap.positionSamples = convertSamplesToLocalTime(lap.positionSamples, offset);
    for (auto* series : {&lap.runningStrideLengthSamples, &lap.runningGroundContactTimeSamples,
                         &lap.runningVerticalOscillationSamples, &lap.stanceTimeBalanceSamples, &lap.leftRightBalanceSamples,
                         &lap.leftTorqueEffectivenessSamples, &lap.rightTorqueEffectivenessSamples,
                         &lap.leftPedalSmoothnessSamples, &lap.rightPedalSmoothnessSamples})
      *series = convertSamplesToLocalTime(*series, offset);
  }

  lap.id = row.id;
  lap.sessionId = row.sessionId;
  lap.subSessionId = row.subSessionId;
  // The lap's bounds get the same offset as its samples, which keeps the two aligned. A missing
  // row time leaves the lap's default in place.
  if (row.startTime) lap.startTime = toLocalSessionTime(rowInstant(*row.startTime), offset);
  if (row.endTime) lap.endTime = toLocalSessionTime(rowInstant(*row.endTime), offset);
  lap.type = sportKey(row.type.value_or(QString()));
  return lap;
}

}  // namespace vadavuv::training
