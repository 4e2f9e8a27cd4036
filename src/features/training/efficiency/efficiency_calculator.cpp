/*
 * Measures how much speed or power a session yields per heart beat rate, and how that ratio
 * changes over its course. The laps' samples are first merged into one series per quantity; each
 * speed or power value is then paired with a nearby heart rate, and the averages and the
 * decoupling are worked out from those pairs. computeEfficiencyMetricsForSession runs this chain
 * and picks speed or power by sport, while the relative drift is a separate calculation on the
 * same kind of pairs. The pairing and the sliding window rely on series in ascending time order.
 */
#include "features/training/efficiency/efficiency_calculator.h"

#include "features/training/model/session_model.h"
#include "features/training/model/session_sports.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vadavuv::training {

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;
constexpr qint64 kMaxMatchSeconds = 10;
// Four pairs give each half at least two.
constexpr std::size_t kMinDecouplingSamples = 4;
constexpr std::size_t kMinDriftSamples = 10;
constexpr qint64 kDriftWindowMs = 60'000;

// Averages the single ratios rather than dividing the averages: 200 at 100 and 150 at 150 give (2
// + 1) / 2 = 1.5, not 350 / 250 = 1.4. An empty range, or one with no positive pair, gives no
// value.
std::optional<double> averageRatio(const EfficiencyRatioSample* begin, const EfficiencyRatioSample* end) {
  double sum = 0.0;
  std::size_t count = 0;
  for (auto* s = begin; s != end; ++s) {
    if (s->heartRate > 0.0 && s->value > 0.0) {
      sum += s->value / s->heartRate;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return sum / static_cast<double>(count);
}

std::optional<EfficiencyDecouplingResult> decouplingOf(const std::vector<EfficiencyRatioSample>& samples) {
  // The pairs come in time order already.
  if (samples.size() < kMinDecouplingSamples) return std::nullopt;
  // Splits by count, not by time; with 5 pairs the first half has 2 and the second 3.
  const std::size_t half = samples.size() / 2;
  const auto first = averageRatio(samples.data(), samples.data() + half);
  const auto second = averageRatio(samples.data() + half, samples.data() + samples.size());
  if (!first || !second || *first == 0.0) return std::nullopt;
  // Positive when the ratio falls in the second half: 2.0 then 1.9 gives 5 %. A rising ratio gives
  // a negative figure.
  return EfficiencyDecouplingResult{*first, *second, (*first - *second) / *first * 100.0};
}

// Joins one sample series of every lap in every sub-session into a single ascending series without
// repeated times. The first non-empty series decides whether the merged times are UTC.
template <class T>
SampleSeries<T> mergeSamples(const TrainingSession& session, SampleSeries<T> Lap::*member) {
  struct Item {
    qint64 us;
    std::size_t order;
    T value;
  };
  std::vector<Item> items;
  std::optional<bool> utc;
  std::size_t order = 0;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      const SampleSeries<T>& series = lap.*member;
      if (series.isEmpty()) continue;
      if (!utc) utc = series.isUtc();
      for (const auto& e : series) items.push_back(Item{e.us, order++, e.value});
    }
  }
  SampleSeries<T> out;
  if (items.empty()) return out;
  out.reserve(items.size());
  // Laps usually follow one another; only overlapping ones need the sort.
  const bool sorted =
      std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.us < b.us; });
  if (!sorted) {
    // Must be stable: lap order among equal times decides which value survives below.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.us < b.us; });
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Equal times are adjacent and in lap order after the stable sort: the first one wins.
    if (i > 0 && items[i].us == items[i - 1].us) continue;
    // If one lap ends and the next begins at the same instant with 140 and 142, 140 is kept. `utc`
    // is set here, since there are items only once a non-empty series was seen.
    out.insert(DateTime::fromMicroseconds(items[i].us, *utc), items[i].value);
  }
  return out;
}

// The heart-rate entry matched to `us`: the first at or after it, or the one before when that is
// strictly nearer in whole seconds; none further than 10 s. `low` is the first entry at or after
// `us`, found by the caller.
const IntSeries::Entry* nearestHeartRate(const IntSeries::Entry* begin, const IntSeries::Entry* low,
                                         const IntSeries::Entry* end, qint64 us) {
  if (low != end && low->us == us) return low;
  const IntSeries::Entry* best = nullptr;
  qint64 bestDistance = 0;
  if (low != end) {
    best = low;
    // Distances are cut to whole seconds: with entries 2.5 s before and 2.9 s after, both count as
    // 2 and the later one stays.
    bestDistance = std::llabs(low->us - us) / kMicrosPerSecond;
  }
  if (low != begin) {
    const IntSeries::Entry* before = low - 1;
    const qint64 distance = std::llabs(before->us - us) / kMicrosPerSecond;
    if (!best || distance < bestDistance) {
      best = before;
      bestDistance = distance;
    }
  }
  // Being whole seconds, a gap of 10.9 s still counts as 10 and matches; 11 s does not.
  if (!best || bestDistance > kMaxMatchSeconds) return nullptr;
  return best;
}

// Converts in both directions, since the formula is its own inverse: 60 / 12 = 5 and 60 / 5 = 12.
// Entries that are zero, negative or not finite are dropped, so the result can be shorter than the
// input or empty.
RealSeries reciprocalTimesSixty(const RealSeries& in) {
  RealSeries out;
  for (const auto& e : in) {
    // Written as a negated comparison so that NaN is dropped as well.
    if (!(e.value > 0.0) || !std::isfinite(e.value)) continue;
    const double v = 60.0 / e.value;
    // A value very close to zero can make the quotient infinite.
    if (v > 0.0 && std::isfinite(v)) out.insert(in.timeOf(e), v);
  }
  return out;
}

}  // namespace

// Gives at most one pair per value, in the values' time order; one heart rate may serve several
// values. Values without a positive heart rate near enough are left out, so callers must check the
// size of the result.
std::vector<EfficiencyRatioSample> EfficiencyCalculator::buildRatioSamples(const IntSeries& hr,
                                                                           const RealSeries& values) const {
  std::vector<EfficiencyRatioSample> out;
  if (hr.isEmpty() || values.isEmpty()) return out;
  out.reserve(values.size());
  // Both series ascend, so the first heart rate at or after each value only moves forward.
  const IntSeries::Entry* low = hr.begin();
  for (const auto& e : values) {
    if (!(e.value > 0.0) || !std::isfinite(e.value)) continue;
    while (low != hr.end() && low->us < e.us) ++low;
    // `low` is not moved by the match, because the next value may need the same entry or the one
    // before it.
    const IntSeries::Entry* match = nearestHeartRate(hr.begin(), low, hr.end(), e.us);
    if (!match || match->value <= 0) continue;
    out.push_back(EfficiencyRatioSample{values.timeOf(e), static_cast<double>(match->value), e.value});
  }
  return out;
}

std::optional<double> EfficiencyCalculator::calculateHrPaceFactor(const IntSeries& hr,
                                                                  const RealSeries& values) const {
  const auto samples = buildRatioSamples(hr, values);
  return averageRatio(samples.data(), samples.data() + samples.size());
}

std::optional<EfficiencyDecouplingResult> EfficiencyCalculator::calculateDecoupling(const IntSeries& hr,
                                                                                    const RealSeries& values) const {
  return decouplingOf(buildRatioSamples(hr, values));
}

RealSeries EfficiencyCalculator::buildPaceSamplesFromSpeed(const RealSeries& speed) const {
  return reciprocalTimesSixty(speed);
}

RealSeries EfficiencyCalculator::buildSpeedSamplesFromPace(const RealSeries& pace) const {
  return reciprocalTimesSixty(pace);
}

// Compares heart rate, as a percentage of its maximum, with power, as a percentage of `ftp`, at
// the end of the smoothed series. The minimum count is checked on the pairs and again after the
// range filter, which can remove many of them.
std::optional<RelativeDriftDecouplingResult> EfficiencyCalculator::calculateRelativeDriftDecoupling(
    const IntSeries& hr, int maxHeartRate, const RealSeries& power, double ftp) const {
  if (hr.isEmpty() || power.isEmpty() || !(ftp > 0.0) || maxHeartRate <= 0) return std::nullopt;
  const auto samples = buildRatioSamples(hr, power);
  if (samples.size() < kMinDriftSamples) return std::nullopt;
  // Time zero is the first pair, even if the filter drops it, so the first point kept can start
  // later than 0.
  const DateTime t0 = samples.front().time;
  std::vector<RelativeDriftDataPoint> points;
  points.reserve(samples.size());
  for (const auto& s : samples) {
    // The division is on integers, so 1.9 s becomes 1.
    const double elapsed = static_cast<double>(s.time.difference(t0).count() / kMicrosPerSecond);
    const double powerPercent = s.value / ftp * 100.0;
    if (!(powerPercent > 0.0 && powerPercent < 300.0)) continue;
    const double hrPercent = s.heartRate / maxHeartRate * 100.0;
    // Both bounds are exclusive: a heart rate equal to the maximum is 100 % and is left out.
    if (!(hrPercent > 30.0 && hrPercent < 100.0)) continue;
    points.push_back(RelativeDriftDataPoint{s.time, elapsed, powerPercent, hrPercent});
  }
  if (points.size() < kMinDriftSamples) return std::nullopt;
  RelativeDriftDecouplingResult result;
  result.points = applyMovingAverage(points, kDriftWindowMs);
  if (result.points.empty()) return std::nullopt;
  result.finalPowerPercent = result.points.back().powerPercentFtp;
  result.finalHrPercent = result.points.back().hrPercentMax;
  // In percentage points: a final 85 % heart rate against 80 % power gives 5.
  result.drift = result.finalHrPercent - result.finalPowerPercent;
  return result;
}

// Each output point averages the points of the window ending at it, so the first ones average
// fewer. `windowMs` must not be negative: the newest point then always stays in the window, which
// stops `start` from passing `i`.
std::vector<RelativeDriftDataPoint> EfficiencyCalculator::applyMovingAverage(
    const std::vector<RelativeDriftDataPoint>& points, qint64 windowMs) {
  std::vector<RelativeDriftDataPoint> out;
  out.reserve(points.size());
  // Sliding sums over the time-ordered points: the window's start only moves forward.
  double powerSum = 0.0, hrSum = 0.0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    powerSum += points[i].powerPercentFtp;
    hrSum += points[i].hrPercentMax;
    const qint64 from = points[i].time.milliseconds() - windowMs;
    // A point exactly one window old stays. With points at 0, 30, 60 and 61 s and a 60 s window,
    // the last one drops only the point at 0 and averages three.
    while (points[start].time.milliseconds() < from) {
      powerSum -= points[start].powerPercentFtp;
      hrSum -= points[start].hrPercentMax;
      ++start;
    }
    const double n = static_cast<double>(i - start + 1);
    out.push_back(RelativeDriftDataPoint{points[i].time, points[i].elapsedSeconds, powerSum / n, hrSum / n});
  }
  return out;
}

// Looks for the words anywhere in the lower-cased name, so a longer name such as "Trail Running"
// matches too.
bool EfficiencyCalculator::isRunningType(const QString& sportType) {
  const QString t = sportType.toLower();
  for (const char* word : {"run", "jog", "trail", "treadmill"}) {
    if (t.contains(QLatin1String(word))) return true;
  }
  return false;
}

bool EfficiencyCalculator::isCyclingType(const QString& sportType) {
  const QString t = sportType.toLower();
  for (const char* word : {"bike", "cycling", "ride", "bicycle", "mtb", "spin"}) {
    if (t.contains(QLatin1String(word))) return true;
  }
  return false;
}

IntSeries mergeIntSamples(const TrainingSession& session, IntSeries Lap::*member) {
  return mergeSamples(session, member);
}

RealSeries mergeDoubleSamples(const TrainingSession& session, RealSeries Lap::*member) {
  return mergeSamples(session, member);
}

// Wraps a copy of the sub-session in a session of its own, with the sub-session's type, so that
// its sport decides between speed and power.
std::optional<EfficiencyMetrics> computeEfficiencyMetricsForSubSession(const TrainingSubSession& sub) {
  TrainingSession alone;
  alone.type = sub.type;
  alone.sessions = {sub};
  return computeEfficiencyMetricsForSession(alone);
}

// Gives nothing for a session of several sports, for one without heart rate, or when no figure
// could be worked out.
std::optional<EfficiencyMetrics> computeEfficiencyMetricsForSession(const TrainingSession& session) {
  if (spansSeveralSports(session)) return std::nullopt;
  const IntSeries hr = mergeIntSamples(session, &Lap::hrSamples);
  if (hr.isEmpty()) return std::nullopt;
  const RealSeries pace = mergeDoubleSamples(session, &Lap::paceSamples);
  const RealSeries speed = mergeDoubleSamples(session, &Lap::speedSamples);
  const RealSeries power = mergeDoubleSamples(session, &Lap::powerSamples);
  const EfficiencyCalculator calc;
  const bool running = EfficiencyCalculator::isRunningType(session.type);
  const bool cycling = EfficiencyCalculator::isCyclingType(session.type);

  EfficiencyMetrics m;
  // The factor and the decoupling share one pairing of the series with the heart rate.
  auto fromSpeed = [&] {
    // Pace is turned into speed first, so hrPaceFactor is speed per heart rate from either source,
    // and a higher value means faster at the same heart rate.
    const RealSeries s = speed.isEmpty() ? calc.buildSpeedSamplesFromPace(pace) : speed;
    if (s.isEmpty()) return;
    const auto samples = calc.buildRatioSamples(hr, s);
    m.hrPaceFactor = averageRatio(samples.data(), samples.data() + samples.size());
    if (auto d = decouplingOf(samples)) m.decoupling = d->decouplingPercent;
  };
  auto fromPower = [&] {
    if (power.isEmpty()) return;
    const auto samples = calc.buildRatioSamples(hr, power);
    m.hrPowerFactor = averageRatio(samples.data(), samples.data() + samples.size());
    // Too few power pairs keep a decoupling the speed gave.
    if (auto d = decouplingOf(samples)) m.decoupling = d->decouplingPercent;
  };
  // A name can match both lists, as "Trail Ride" does with "trail" and "ride". Both steps then
  // run, and power goes second, so its decoupling replaces the one from speed.
  if (running) fromSpeed();
  if (cycling) fromPower();
  if (!running && !cycling) {
    // For other sports power is preferred, and speed is used only when there is no power at all.
    if (!power.isEmpty()) {
      fromPower();
    } else {
      fromSpeed();
    }
  }
  // Stays unset where only power was used.
  m.runningEconomy = m.hrPaceFactor;
  if (!m.hrPaceFactor && !m.hrPowerFactor && !m.decoupling) return std::nullopt;
  return m;
}

}  // namespace vadavuv::training
