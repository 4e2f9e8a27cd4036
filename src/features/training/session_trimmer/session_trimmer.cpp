/*
 * Cuts a session down to a time range and recomputes its figures from the bottom up.
 * trimTrainingSession picks the sub-sessions and laps that touch the range, and cutLap slices each
 * lap's series and works out the lap's own figures. rebaseDistances then rewrites the distances
 * over all kept laps together, using CoveredDistance, which turns raw distance samples into a
 * running total. Only after that are the sub-session and session figures built, because they sum
 * the lap distances that the rebase has just changed. Speeds need care throughout: laps store m/s,
 * while speed samples and the upper levels use km/h.
 */
#include "features/training/session_trimmer/session_trimmer.h"

#include "features/training/model/session_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vadavuv::training {

namespace {

// Multiplying takes m/s to km/h and dividing goes back: a sample average of 36 km/h is stored on a
// lap as 10 m/s.
constexpr double kKmhPerMs = 3.6;

// Closed intervals: an item that touches the range at one instant is in it.
bool overlaps(const DateTime& itemStart, const DateTime& itemEnd, const DateTime& start, const DateTime& end) {
  // Equality counts on both sides, so an item from 10:00 to 10:10 overlaps a range from 10:10 to
  // 10:20. Such a lap is kept with a duration of zero.
  return !itemEnd.isBefore(start) && !end.isBefore(itemStart);
}

DateTime later(const DateTime& a, const DateTime& b) { return a.isBefore(b) ? b : a; }
DateTime earlier(const DateTime& a, const DateTime& b) { return b.isBefore(a) ? b : a; }

// One variable's figures, in whatever unit the caller works in. Only altitude has its minimum
// read; for the other variables a fallback to lap figures fills it with 0.
struct SeriesFigures {
  double average = 0.0;
  double maximum = 0.0;
  double minimum = 0.0;
};

// Figures over the finite values of the parts merged by time (a time in two laps counts once);
// none when there is no finite value.
template <class T>
std::optional<SeriesFigures> fromSamples(const std::vector<const SampleSeries<T>*>& parts) {
  // Values are gathered part by part, in lap order, which decides below which lap wins a shared
  // time.
  std::vector<std::pair<qint64, double>> entries;
  for (const auto* part : parts)
    for (const auto& e : *part) entries.emplace_back(e.us, static_cast<double>(e.value));
  if (parts.size() > 1) {
    // The sort must be stable: entries at the same time stay in lap order, so the earlier lap's
    // value is the one std::unique keeps. If one lap ends with 120 and the next starts with 124 at
    // the same instant, 120 counts.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                  entries.end());
  }
  double sum = 0.0;
  std::size_t n = 0;
  SeriesFigures f;
  for (const auto& [us, v] : entries) {
    if (!std::isfinite(v)) continue;
    // The first finite value seeds both extremes. Starting from 0 instead would give altitudes of
    // -5 and -3 a maximum of 0 rather than -3.
    f.maximum = n == 0 ? v : std::max(f.maximum, v);
    f.minimum = n == 0 ? v : std::min(f.minimum, v);
    sum += v;
    ++n;
  }
  if (n == 0) return std::nullopt;
  // A plain mean over samples, not weighted by the time between them.
  f.average = sum / double(n);
  return f;
}

// The laps' own figures when they carry no samples of a variable: averages weighted by the laps'
// durations, the largest maximum and the smallest minimum.
template <class Get>
SeriesFigures fromLaps(const std::vector<const Lap*>& laps, Get get) {
  SeriesFigures f;
  double weighted = 0.0, weights = 0.0, plain = 0.0;
  bool first = true;
  for (const Lap* lap : laps) {
    const SeriesFigures l = get(*lap);
    // A negative duration weighs nothing instead of pulling the average the wrong way.
    const double w = std::max(0.0, double(lap->duration.count()));
    weighted += l.average * w;
    weights += w;
    plain += l.average;
    f.maximum = first ? l.maximum : std::max(f.maximum, l.maximum);
    f.minimum = first ? l.minimum : std::min(f.minimum, l.minimum);
    first = false;
  }
  // A 10-minute lap at 140 and a 30-minute lap at 160 give (1400 + 4800) / 40 = 155. When no lap
  // has a duration, the laps count equally, and with no laps the figures stay 0.
  if (!laps.empty()) f.average = weights > 0.0 ? weighted / weights : plain / double(laps.size());
  return f;
}

// The figures of a sub-session or of the session, over the kept laps under it.
struct LevelFigures {
  SeriesFigures hr, power, cadence, altitude, speedKmh;
  double distance = 0.0;
  qint64 calories = 0;
  double ascent = 0.0, descent = 0.0;
  qint64 steps = 0, strides = 0;
};

// Samples take precedence for the whole level: one finite value in any of the laps is enough for
// the figures to come from samples alone, and laps without samples of that variable then have no
// say in them. Only when there is none at all do the laps' stored figures step in.
template <class T, class Get>
SeriesFigures level(const std::vector<const Lap*>& laps, SampleSeries<T> Lap::*series, Get lapFigures) {
  std::vector<const SampleSeries<T>*> parts;
  for (const Lap* lap : laps) parts.push_back(&(lap->*series));
  if (auto f = fromSamples(parts)) return *f;
  return fromLaps(laps, lapFigures);
}

// Expects laps that have been cut and rebased already, since it adds up their totals as they
// stand. With no laps every figure is 0.
LevelFigures levelFigures(const std::vector<const Lap*>& laps) {
  LevelFigures f;
  f.hr = level(laps, &Lap::hrSamples, [](const Lap& l) {
    return SeriesFigures{double(l.hrAverage), double(l.hrMax), 0.0};
  });
  f.power = level(laps, &Lap::powerSamples, [](const Lap& l) { return SeriesFigures{l.powerAverage, l.powerMax, 0.0}; });
  f.cadence =
      level(laps, &Lap::cadenceSamples, [](const Lap& l) { return SeriesFigures{l.cadenceAverage, l.cadenceMax, 0.0}; });
  f.altitude = level(laps, &Lap::altitudeSamples,
                     [](const Lap& l) { return SeriesFigures{l.altitudeAverage, l.altitudeMax, l.altitudeMin}; });
  // Lap speeds are m/s, speed samples km/h.
  f.speedKmh = level(laps, &Lap::speedSamples, [](const Lap& l) {
    // Converted here so that both sources give km/h and the result needs no record of which one
    // was used.
    return SeriesFigures{l.speedAvg * kKmhPerMs, l.speedMax * kKmhPerMs, 0.0};
  });
  for (const Lap* lap : laps) {
    f.distance += lap->totalDistance;
    f.calories += lap->caloriesTotal;
    f.ascent += lap->ascentTotal;
    f.descent += lap->descentTotal;
    f.steps += lap->stepsTotal;
    f.strides += lap->stridesTotal;
  }
  return f;
}

// Works on sub-sessions and sessions alike, which share these field names. It overwrites the
// totals even when the laps carry none, so keepUnsplitTotals has to run after it, not before.
template <class Record>
void applyLevel(Record& r, const LevelFigures& f) {
  // Truncated, not rounded: an average of 152.9 is stored as 152.
  r.hrAverage = static_cast<qint64>(std::trunc(f.hr.average));
  r.hrMax = static_cast<qint64>(std::trunc(f.hr.maximum));
  r.powerAverage = f.power.average;
  r.powerMax = f.power.maximum;
  r.cadenceAverage = f.cadence.average;
  r.cadenceMax = f.cadence.maximum;
  r.altitudeAverage = f.altitude.average;
  r.altitudeMax = f.altitude.maximum;
  r.altitudeMin = f.altitude.minimum;
  // Stored in km/h at this level, unlike the m/s of a lap.
  r.speedAvg = f.speedKmh.average;
  r.speedMax = f.speedKmh.maximum;
  r.totalDistance = f.distance;
  r.caloriesTotal = f.calories;
  r.ascentTotal = f.ascent;
  r.descentTotal = f.descent;
  r.stepsTotal = f.steps;
  r.stridesTotal = f.strides;
}

// Where the laps carry no total of their own (calories only on the session row, say), the
// record's own total stands, in proportion to the time kept.
template <class Record>
void keepUnsplitTotals(Record& r, const Record& original, const std::vector<const Lap*>& originalLaps) {
  // The new start and end must already be set on the record, because the kept fraction is read
  // from them. A 60-minute record with 600 calories cut to 15 minutes keeps 150. A record without
  // a span of its own gets a fraction of 0, which also avoids dividing by zero.
  const double own = double(original.endTime.difference(original.startTime).count());
  const double fraction = own > 0.0 ? std::clamp(double(r.endTime.difference(r.startTime).count()) / own, 0.0, 1.0) : 0.0;
  // Each total is decided separately, and by the original laps instead of the kept ones. One
  // original lap with a non-zero value proves that the laps carry this total, so a sum of 0 over
  // the kept laps is then a real 0 and is left alone.
  auto fallback = [&](auto& field, auto originalField, auto lapField) {
    for (const Lap* lap : originalLaps)
      if (lap->*lapField != 0) return;
    using T = std::decay_t<decltype(field)>;
    // Whole-number fields are rounded to the nearest; the others keep their fraction.
    if constexpr (std::is_integral_v<T>)
      field = static_cast<T>(std::llround(double(originalField) * fraction));
    else
      field = originalField * fraction;
  };
  fallback(r.caloriesTotal, original.caloriesTotal, &Lap::caloriesTotal);
  fallback(r.ascentTotal, original.ascentTotal, &Lap::ascentTotal);
  fallback(r.descentTotal, original.descentTotal, &Lap::descentTotal);
  fallback(r.stepsTotal, original.stepsTotal, &Lap::stepsTotal);
  fallback(r.stridesTotal, original.stridesTotal, &Lap::stridesTotal);
}

// The climb and drop along altitude samples.
std::pair<double, double> climbs(const RealSeries& altitude) {
  // Each step between neighbouring finite values goes to one side, without smoothing: 100, 103,
  // 101, 106 gives 8 up and 2 down. A non-finite value is skipped and the next step is measured
  // from the last finite one.
  double up = 0.0, down = 0.0;
  std::optional<double> previous;
  for (const auto& e : altitude) {
    if (!std::isfinite(e.value)) continue;
    if (previous) (e.value > *previous ? up : down) += std::abs(e.value - *previous);
    previous = e.value;
  }
  return {up, down};
}

// A partly kept lap's totals: calories, steps and strides in proportion to the time kept; ascent
// and descent in proportion to the climb of the kept altitude samples (to the time kept when the
// lap has none), so the lap's own measured totals stay the scale.
void partialTotals(Lap& out, const Lap& original) {
  // Reads the duration and the altitude samples of the cut lap, so both must be set before this is
  // called.
  const double own = double(original.endTime.difference(original.startTime).count());
  const double fraction = own > 0.0 ? std::clamp(double(out.duration.count()) / own, 0.0, 1.0) : 0.0;
  out.caloriesTotal = std::llround(double(original.caloriesTotal) * fraction);
  out.stepsTotal = std::llround(double(original.stepsTotal) * fraction);
  out.stridesTotal = std::llround(double(original.stridesTotal) * fraction);
  const auto [fullUp, fullDown] = climbs(original.altitudeSamples);
  if (original.altitudeSamples.isEmpty()) {
    out.ascentTotal = original.ascentTotal * fraction;
    out.descentTotal = original.descentTotal * fraction;
    return;
  }
  // With a stored ascent of 50, a climb of 80 along all samples and 20 along the kept ones, the
  // lap keeps 50 * 20 / 80 = 12.5. A lap whose samples never rise has nothing to scale by and gets
  // 0, and the same goes for descent.
  const auto [keptUp, keptDown] = climbs(out.altitudeSamples);
  out.ascentTotal = fullUp > 0.0 ? original.ascentTotal * keptUp / fullUp : 0.0;
  out.descentTotal = fullDown > 0.0 ? original.descentTotal * keptDown / fullDown : 0.0;
}

// A lap's figures from its kept samples. A variable without kept samples keeps the lap's own
// figures when the whole lap lies in the range, else reads 0.
void lapFigures(Lap& out, const Lap& original, bool whole) {
  // A stored average says nothing about a part of the lap, so it is used only for a lap kept in
  // full.
  const auto pick = [whole](auto samples, auto own) -> SeriesFigures {
    if (samples) return *samples;
    return whole ? own : SeriesFigures{};
  };
  const auto hr = pick(fromSamples<qint64>({&out.hrSamples}),
                       SeriesFigures{double(original.hrAverage), double(original.hrMax), 0.0});
  out.hrAverage = static_cast<qint64>(std::trunc(hr.average));
  out.hrMax = static_cast<qint64>(std::trunc(hr.maximum));
  const auto power =
      pick(fromSamples<double>({&out.powerSamples}), SeriesFigures{original.powerAverage, original.powerMax, 0.0});
  out.powerAverage = power.average;
  out.powerMax = power.maximum;
  const auto cadence =
      pick(fromSamples<double>({&out.cadenceSamples}), SeriesFigures{original.cadenceAverage, original.cadenceMax, 0.0});
  out.cadenceAverage = cadence.average;
  out.cadenceMax = cadence.maximum;
  const auto altitude = pick(fromSamples<double>({&out.altitudeSamples}),
                             SeriesFigures{original.altitudeAverage, original.altitudeMax, original.altitudeMin});
  out.altitudeAverage = altitude.average;
  out.altitudeMax = altitude.maximum;
  out.altitudeMin = altitude.minimum;
  // Speed does not go through pick because its two sources differ in unit: samples are divided
  // down to m/s, while the stored figures are m/s already. A whole lap without speed samples needs
  // no branch, as the copy made by cutLap still holds them.
  auto speed = fromSamples<double>({&out.speedSamples});
  if (speed) {
    out.speedAvg = speed->average / kKmhPerMs;
    out.speedMax = speed->maximum / kKmhPerMs;
  } else if (!whole) {
    out.speedAvg = 0.0;
    out.speedMax = 0.0;
  }
}

// Works with two ranges: the series are cut to the trim range, while the lap's times are held
// within its sub-session as trimmed. The total distance is left as it was, for rebaseDistances to
// settle once all laps are cut.
Lap cutLap(const Lap& lap, const DateTime& start, const DateTime& end, const DateTime& subStart,
           const DateTime& subEnd, const QString& sessionId, const QString& subSessionId) {
  // Starting from a full copy carries over the id and whatever else is not set below. It also
  // means that a sample series added to Lap needs its own line here, or it would come through
  // uncut.
  Lap out = lap;
  out.sessionId = sessionId;
  out.subSessionId = subSessionId;
  out.hrSamples = lap.hrSamples.between(start, end);
  out.altitudeSamples = lap.altitudeSamples.between(start, end);
  out.positionSamples = lap.positionSamples.between(start, end);
  out.distanceSamples = lap.distanceSamples.between(start, end);
  out.speedSamples = lap.speedSamples.between(start, end);
  out.stepSamples = lap.stepSamples.between(start, end);
  out.activeEnergySamples = lap.activeEnergySamples.between(start, end);
  out.timeSamples = lap.timeSamples.between(start, end);
  out.cadenceSamples = lap.cadenceSamples.between(start, end);
  out.powerSamples = lap.powerSamples.between(start, end);
  out.paceSamples = lap.paceSamples.between(start, end);
  out.effortScoreSamples = lap.effortScoreSamples.between(start, end);
  out.estimatedEffortScoreSamples = lap.estimatedEffortScoreSamples.between(start, end);
  out.physicalEffortSamples = lap.physicalEffortSamples.between(start, end);
  out.runningStrideLengthSamples = lap.runningStrideLengthSamples.between(start, end);
  out.runningGroundContactTimeSamples = lap.runningGroundContactTimeSamples.between(start, end);
  out.runningVerticalOscillationSamples = lap.runningVerticalOscillationSamples.between(start, end);
  out.stanceTimeBalanceSamples = lap.stanceTimeBalanceSamples.between(start, end);
  out.leftRightBalanceSamples = lap.leftRightBalanceSamples.between(start, end);
  out.leftTorqueEffectivenessSamples = lap.leftTorqueEffectivenessSamples.between(start, end);
  out.rightTorqueEffectivenessSamples = lap.rightTorqueEffectivenessSamples.between(start, end);
  out.leftPedalSmoothnessSamples = lap.leftPedalSmoothnessSamples.between(start, end);
  out.rightPedalSmoothnessSamples = lap.rightPedalSmoothnessSamples.between(start, end);

  // Within the range and within its own sub-session.
  out.startTime = later(lap.startTime, subStart);
  out.endTime = earlier(lap.endTime, subEnd);
  // A lap can lie outside its sub-session's times. With a sub-session ending at 10:30 and a lap
  // starting at 10:31, the end would fall before the start; the lap then gets no duration instead
  // of a negative one.
  if (out.endTime.isBefore(out.startTime)) out.endTime = out.startTime;
  out.duration = out.endTime.difference(out.startTime);

  // Measured against the trim range alone. A lap that lies fully inside it keeps its own totals
  // untouched.
  const bool whole = !lap.startTime.isBefore(start) && !end.isBefore(lap.endTime);
  lapFigures(out, lap, whole);
  if (!whole) partialTotals(out, lap);
  return out;
}

// The kept distance series become the distance covered from the range's first sample, and each
// lap's distance is the distance covered since the previous lap's last sample. A lap without
// distance samples keeps its own distance, in proportion to the part of it kept.
void rebaseDistances(std::vector<TrainingSubSession>& subs, const std::vector<std::pair<DateTime, DateTime>>& ownTimes) {
  // Must be built before the loop, from the cut but not yet rebased samples of all laps. It holds
  // its own running totals, so rewriting the laps below does not disturb it.
  const CoveredDistance covered(subs);
  double lastCovered = 0.0;
  std::size_t lapIndex = 0;
  for (auto& sub : subs) {
    for (auto& lap : sub.laps) {
      // ownTimes runs parallel to the laps in nesting order, so the index has to advance for every
      // lap, also for those that leave the loop early.
      const auto& [ownStart, ownEnd] = ownTimes[lapIndex++];
      if (lap.distanceSamples.isEmpty()) {
        const double ownSpan = double(ownEnd.difference(ownStart).count());
        const double kept = double(lap.duration.count());
        // A lap of 10 minutes and distance 2000 with 4 minutes kept gets 800.
        if (ownSpan > 0.0 && kept < ownSpan) lap.totalDistance *= std::max(0.0, kept / ownSpan);
        continue;
      }
      RealSeries rebased;
      // Samples of 1000 and 1500 in one lap and 1600 and 2000 in the next become 0, 500 and 600,
      // 1000. The laps then get 500 each, the second one including the 100 covered between them.
      for (const auto& e : lap.distanceSamples) rebased.insert(lap.distanceSamples.timeOf(e), covered.at(e.us));
      lap.distanceSamples = rebased;
      const double last = lap.distanceSamples.end()[-1].value;
      // Laps that overlap in time can end below a total already handed out. They get 0 then, and
      // lastCovered never goes back, so no stretch is counted for two laps.
      lap.totalDistance = std::max(0.0, last - lastCovered);
      lastCovered = std::max(lastCovered, last);
    }
  }
}

}  // namespace

CoveredDistance::CoveredDistance(const TrainingSession& session) : CoveredDistance(session.sessions) {}

// Leaves covered_ sorted by time with one entry per time, which the binary searches in at and
// between rely on.
CoveredDistance::CoveredDistance(const std::vector<TrainingSubSession>& subSessions) {
  std::vector<std::pair<qint64, double>> merged;
  for (const auto& sub : subSessions) {
    for (const auto& lap : sub.laps) {
      if (lap.distanceSamples.isEmpty()) {
        unsampled_.push_back(UnsampledLap{lap.startTime, lap.endTime, lap.totalDistance});
        continue;
      }
      for (const auto& e : lap.distanceSamples) merged.emplace_back(e.us, e.value);
    }
  }
  // The first lap with a value at a time gives it.
  std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  merged.erase(std::unique(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               merged.end());
  covered_.reserve(merged.size());
  double total = 0.0;
  std::optional<double> previous;
  for (const auto& [us, v] : merged) {
    if (std::isfinite(v)) {
      // Values of 0, 500, 0, 300 give totals of 0, 500, 500, 800: the drop adds nothing but
      // becomes the new base for the next rise. A non-finite value repeats the total so far and
      // leaves the base alone.
      if (previous && v > *previous) total += v - *previous;
      previous = v;
    }
    covered_.emplace_back(us, total);
  }
}

// The total holds from one sample until the next, without interpolation: a time between two
// samples reads the earlier one.
double CoveredDistance::at(qint64 us) const {
  auto it = std::upper_bound(covered_.begin(), covered_.end(), us, [](qint64 t, const auto& e) { return t < e.first; });
  return it == covered_.begin() ? 0.0 : std::prev(it)->second;
}

double CoveredDistance::between(const DateTime& start, const DateTime& end) const {
  double distance = 0.0;
  const qint64 s = start.microseconds(), e = end.microseconds();
  auto lo = std::lower_bound(covered_.begin(), covered_.end(), s, [](const auto& x, qint64 t) { return x.first < t; });
  auto hi = std::upper_bound(covered_.begin(), covered_.end(), e, [](qint64 t, const auto& x) { return t < x.first; });
  // Equal iterators mean that no sample lies in the range, and hi must not be stepped back then. A
  // single sample gives 0.
  if (lo < hi) distance += std::prev(hi)->second - lo->second;
  for (const auto& lap : unsampled_) {
    const DateTime from = later(lap.start, start), to = earlier(lap.end, end);
    const double span = double(lap.end.difference(lap.start).count());
    if (to.isBefore(from)) continue;
    // A lap of 10 minutes and distance 3000 that shares 4 minutes with the range adds 1200. A lap
    // without a span cannot be divided and counts in full when its instant is in the range.
    distance += span > 0.0 ? lap.distance * double(to.difference(from).count()) / span : lap.distance;
  }
  return distance;
}

// Orders the range and tests the overlap just as trimTrainingSession does, so the two agree.
// Looking at the trimmed copy would not answer this, since a lone sub-session stays in it even
// when missed.
bool trimKeepsAnySubSession(const TrainingSession& session, const DateTime& trimStart, const DateTime& trimEnd) {
  const DateTime start = earlier(trimStart, trimEnd);
  const DateTime end = later(trimStart, trimEnd);
  for (const auto& sub : session.sessions)
    if (overlaps(sub.startTime, sub.endTime, start, end)) return true;
  return false;
}

TrainingSession trimTrainingSession(const TrainingSession& session, const DateTime& trimStart,
                                    const DateTime& trimEnd) {
  const DateTime start = earlier(trimStart, trimEnd);
  const DateTime end = later(trimStart, trimEnd);

  // Whatever is not recomputed below carries over from the original; the sub-sessions are built
  // anew.
  TrainingSession out = session;
  out.sessions.clear();
  std::vector<std::pair<DateTime, DateTime>> lapTimes;  // each kept lap's own times, in order
  for (const auto& sub : session.sessions) {
    const bool inRange = overlaps(sub.startTime, sub.endTime, start, end);
    // A lone sub-session is the session itself: it stays, empty when the range misses it.
    if (!inRange && session.sessions.size() != 1) continue;
    TrainingSubSession copy = sub;
    copy.sessionId = session.id;
    copy.laps.clear();
    if (inRange) {
      copy.startTime = later(sub.startTime, start);
      copy.endTime = earlier(sub.endTime, end);
    } else {
      // The missed sub-session takes the range as its times, so its duration cannot be negative.
      copy.startTime = start;
      copy.endTime = end;
    }
    copy.duration = copy.endTime.difference(copy.startTime);
    for (const auto& lap : sub.laps) {
      if (!overlaps(lap.startTime, lap.endTime, start, end)) continue;
      copy.laps.push_back(cutLap(lap, start, end, copy.startTime, copy.endTime, session.id, copy.id));
      // cutLap has narrowed the copy's times, so the original ones are noted here, in step with
      // the laps pushed.
      lapTimes.emplace_back(lap.startTime, lap.endTime);
    }
    out.sessions.push_back(std::move(copy));
  }
  // Has to wait until every lap is cut, because the covered distance runs on across laps and
  // sub-sessions.
  rebaseDistances(out.sessions, lapTimes);

  // These point into the lap vectors of out.sessions and of the input, so neither may gain or lose
  // elements from here on.
  std::vector<const Lap*> allLaps, allOriginalLaps;
  for (auto& sub : out.sessions) {
    std::vector<const Lap*> laps, originalLaps;
    for (const auto& lap : sub.laps) laps.push_back(&lap);
    for (const auto& original : session.sessions)
      if (original.id == sub.id)
        for (const auto& lap : original.laps) originalLaps.push_back(&lap);
    applyLevel(sub, levelFigures(laps));
    for (const auto& original : session.sessions)
      if (original.id == sub.id) keepUnsplitTotals(sub, original, originalLaps);
    allLaps.insert(allLaps.end(), laps.begin(), laps.end());
    allOriginalLaps.insert(allOriginalLaps.end(), originalLaps.begin(), originalLaps.end());
  }
  // Taken from all laps directly, not from the sub-sessions' averages, which would weigh short and
  // long ones alike.
  applyLevel(out, levelFigures(allLaps));

  if (overlaps(session.startTime, session.endTime, start, end)) {
    out.startTime = later(session.startTime, start);
    out.endTime = earlier(session.endTime, end);
  } else {
    out.startTime = start;
    out.endTime = end;
  }
  out.duration = out.endTime.difference(out.startTime);
  // Comes last because it needs both the summed totals and the new start and end.
  keepUnsplitTotals(out, session, allOriginalLaps);
  return out;
}

}  // namespace vadavuv::training
