#include "features/training/load/training_load_calculator.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/model/held_seconds.h"
#include "features/training/model/lap_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vadavuv::training {

namespace {

struct Point {
  qint64 us;
  double value;
};

// Whole seconds between two sample times, the fraction dropped.
qint64 stepSeconds(qint64 fromUs, qint64 toUs) { return (toUs - fromUs) / 1'000'000; }

template <class T, class F>
std::vector<Point> finitePoints(const SampleSeries<T>& series, F&& toValue) {
  std::vector<Point> out;
  out.reserve(series.size());
  for (const auto& e : series) {
    const double v = toValue(static_cast<double>(e.value));
    if (std::isfinite(v)) out.push_back(Point{e.us, v});
  }
  return out;
}

// The mean of the samples within the rolling window up to each one: (t - 30 s, t]. Returns the
// index of the first full window, the first whose span back to the recording's start reaches
// 30 s (the 30th sample at 1 Hz); without one, 1.
std::size_t rollingAverages(const std::vector<Point>& points, std::vector<double>& means) {
  const qint64 windowUs = static_cast<qint64>(TrainingLoadCalculator::kRollingWindowSeconds * 1'000'000);
  means.resize(points.size());
  double sum = 0.0;
  std::size_t first = 0;
  std::size_t firstFull = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += points[i].value;
    while (points[i].us - points[first].us >= windowUs) sum -= points[first++].value;
    means[i] = sum / static_cast<double>(i - first + 1);
    // The sample stands for the step before it, so its window reaches back that far.
    if (firstFull == 0 && i > 0 && points[i].us - points[0].us + (points[i].us - points[i - 1].us) >= windowUs)
      firstFull = i;
  }
  return firstFull == 0 ? 1 : firstFull;
}

// The published normalisation: the fourth root of the mean fourth power of the 30 s rolling
// means, from the first full window on; each rolling mean weighs the step that ends at it, so
// at 1 Hz it is the plain mean. Zeros (dropouts, coasting) stay in.
std::optional<double> normalizedValue(const std::vector<Point>& points) {
  if (points.size() < 2) return std::nullopt;
  std::vector<double> means;
  const std::size_t from = rollingAverages(points, means);
  double weight = 0.0;
  double accumulator = 0.0;
  for (std::size_t k = from; k < points.size(); ++k) {
    const double step = static_cast<double>(stepSeconds(points[k - 1].us, points[k].us));
    weight += step;
    accumulator += std::pow(means[k], 4) * step;
  }
  if (weight == 0.0) return std::nullopt;
  return std::pow(accumulator / weight, 0.25);
}

// Normalized power as published, over the held seconds (one value a second while the timer
// runs): the fourth root of the mean fourth power of the 30 s rolling means, from the 30th second
// on (a ride shorter than that: every second's rolling mean so far).
std::optional<double> normalizedHeldPower(const std::vector<HeldSecond>& held) {
  const std::size_t window = static_cast<std::size_t>(TrainingLoadCalculator::kRollingWindowSeconds);
  if (held.empty()) return std::nullopt;
  double sum = 0.0, accumulator = 0.0;
  std::size_t counted = 0;
  for (std::size_t i = 0; i < held.size(); ++i) {
    sum += held[i].value;
    if (i >= window) sum -= held[i - window].value;
    if (held.size() >= window && i + 1 < window) continue;
    const double mean = sum / static_cast<double>(std::min(i + 1, window));
    accumulator += std::pow(mean, 4);
    ++counted;
  }
  return std::pow(accumulator / static_cast<double>(counted), 0.25);
}

// Spreads a total over the intervals in proportion to their length.
RealSeries spreadTotal(const std::vector<Point>& points, bool utc, double total, qint64 durationSeconds) {
  RealSeries out;
  double running = 0.0;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const double step = static_cast<double>(stepSeconds(points[k].us, points[k + 1].us));
    running += step / static_cast<double>(durationSeconds) * total;
    out.insert(DateTime::fromMicroseconds(points[k].us, utc), running);
  }
  return out;
}

bool containsAny(const QString& text, std::initializer_list<const char*> needles) {
  for (const char* n : needles)
    if (text.contains(QLatin1String(n))) return true;
  return false;
}

}  // namespace

LoadSettings LoadSettings::from(const athlete::AthleteSettings& settings) {
  LoadSettings s;
  if (settings.ftp > 0) s.ftp = settings.ftp;
  if (settings.maxHeartRate > 0) s.maxHeartRate = settings.maxHeartRate;
  s.thresholdPace = settings.ftpa;
  return s;
}

bool TrainingLoadCalculator::isCyclingSport(const QString& sport) {
  return containsAny(sport.toLower(), {"cycling", "bike", "biking", "mountain biking", "mtb", "road cycling",
                                       "indoor cycling", "virtual cycling"});
}

bool TrainingLoadCalculator::isRunningSport(const QString& sport) {
  return containsAny(sport.toLower(), {"running", "run", "trail running", "trail run", "treadmill", "jogging"});
}

RealSeries TrainingLoadCalculator::calculateEffortForLap(const Lap& lap, const LoadSettings& settings) {
  return calculateEffortForLap(lap, lap.type, settings);
}

LoadScore TrainingLoadCalculator::scoreFor(const Lap& lap, const QString& sportName, const LoadSettings& settings) {
  const QString sport = sportName.toLower();
  if (!lap.powerSamples.isEmpty() && isCyclingSport(sport)) return LoadScore::tss;
  // Without a threshold pace a run is scored by heart rate, so it still counts in the load.
  if (!lap.paceSamples.isEmpty() && isRunningSport(sport) && settings.thresholdPace && *settings.thresholdPace > 0)
    return LoadScore::rss;
  if (!lap.hrSamples.isEmpty()) return LoadScore::trimp;
  return LoadScore::none;
}

RealSeries TrainingLoadCalculator::calculateEffortForLap(const Lap& lap, const QString& sportName,
                                                         const LoadSettings& settings) {
  switch (scoreFor(lap, sportName, settings)) {
    case LoadScore::tss: return calculateTSS(lap.powerSamples, settings.ftp, lap.duration);
    case LoadScore::rss: return calculateRSS(lap.paceSamples, *settings.thresholdPace, lap.duration);
    case LoadScore::trimp: return calculateTRIMP(lap.hrSamples, settings.maxHeartRate);
    case LoadScore::none: break;
  }
  return {};
}

RealSeries TrainingLoadCalculator::calculateTRIMP(const IntSeries& hr, std::int64_t maxHeartRate) {
  if (hr.isEmpty()) return {};
  const double maxHr = maxHeartRate < 1 ? 190.0 : static_cast<double>(maxHeartRate);
  if (maxHr <= kRestingHeartRate || hr.size() < 2) return {};
  RealSeries out;
  double running = 0.0;
  const auto* prev = hr.begin();
  for (const auto* it = prev + 1; it != hr.end(); prev = it, ++it) {
    const double r = std::clamp((static_cast<double>(prev->value) - kRestingHeartRate) / (maxHr - kRestingHeartRate),
                                0.0, 1.0);
    const double minutes = static_cast<double>(stepSeconds(prev->us, it->us)) / 60.0;
    running += minutes * r * 0.64 * std::exp(1.92 * r);
    out.insert(hr.timeOf(*prev), running);
  }
  return out;
}

RealSeries TrainingLoadCalculator::calculateTSS(const RealSeries& power, std::int64_t ftp, Duration lapDuration) {
  if (wholeSeconds(lapDuration) <= 0) return {};
  return calculateTSS(std::vector<const RealSeries*>{&power}, ftp).front();
}

std::vector<RealSeries> TrainingLoadCalculator::calculateTSS(const std::vector<const RealSeries*>& laps,
                                                             std::int64_t ftp, std::optional<qint64> rideEndUs) {
  std::vector<RealSeries> out(laps.size());
  const double f = ftp < 1 ? 200.0 : static_cast<double>(ftp);
  // A long ride's samples in as few blocks as can be: a save computes this on a thread of its
  // own, whose every new page is a fault.
  std::size_t samples = 0;
  for (const RealSeries* lap : laps) samples += lap->size();
  std::vector<Point> ride;
  std::vector<std::uint32_t> rideLap;
  ride.reserve(samples);
  rideLap.reserve(samples);
  bool utc = true;
  for (std::size_t l = 0; l < laps.size(); ++l) {
    for (const auto& e : *laps[l]) {
      if (!std::isfinite(e.value)) continue;
      ride.push_back(Point{e.us, e.value});
      rideLap.push_back(static_cast<std::uint32_t>(l));
    }
    if (!laps[l]->isEmpty()) utc = laps[l]->isUtc();
  }
  // Laps come in time order, and then nothing moves; a repeated time (a lap's first sample on
  // the last one's end) is one sample of the ride, the first lap's.
  const auto earlier = [](const Point& a, const Point& b) { return a.us < b.us; };
  if (!std::is_sorted(ride.begin(), ride.end(), earlier)) {
    std::vector<std::size_t> order(ride.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ride[a].us < ride[b].us; });
    std::vector<Point> sorted;
    std::vector<std::uint32_t> sortedLap;
    sorted.reserve(ride.size());
    sortedLap.reserve(ride.size());
    for (const std::size_t k : order) {
      sorted.push_back(ride[k]);
      sortedLap.push_back(rideLap[k]);
    }
    ride.swap(sorted);
    rideLap.swap(sortedLap);
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < ride.size(); ++k) {
    if (kept > 0 && ride[kept - 1].us == ride[k].us) continue;
    ride[kept] = ride[k];
    rideLap[kept] = rideLap[k];
    ++kept;
  }
  ride.resize(kept);
  rideLap.resize(kept);
  if (ride.size() < 2) return out;
  std::vector<qint64> times;
  std::vector<double> values;
  times.reserve(ride.size());
  values.reserve(ride.size());
  for (const Point& p : ride) {
    times.push_back(p.us);
    values.push_back(p.value);
  }
  const std::optional<double> np =
      normalizedHeldPower(heldSeconds(times, values, HoldWindow{std::nullopt, rideEndUs}));
  if (!np || *np == 0.0) return out;
  // The seconds between records while the timer ran: a stop is no time.
  const std::vector<HeldSpan> spans = heldSpans(times);
  std::vector<qint64> steps(ride.size(), 0);
  qint64 seconds = 0;
  for (std::size_t k = 0; k + 1 < ride.size(); ++k) {
    if (spans[k].toUs > spans[k].fromUs) steps[k] = stepSeconds(ride[k].us, ride[k + 1].us);
    seconds += steps[k];
  }
  if (seconds <= 0) return out;
  const double total = static_cast<double>(seconds) * *np * (*np / f) / (f * 3600.0) * 100.0;
  // Each lap's series restarts from 0 and, as any lap's series, has no entry at its last sample
  // (a stored lap is read back with the boundary sample it shares with the next one). The step
  // from a lap's last sample to the next lap's first goes to the next lap.
  std::vector<std::vector<RealSeries::Entry>> entries(laps.size());
  for (std::size_t l = 0; l < laps.size(); ++l) entries[l].reserve(laps[l]->size());
  std::vector<double> running(laps.size(), 0.0);
  double carried = 0.0;
  std::size_t lastLap = laps.size();
  for (std::size_t k = 0; k + 1 < ride.size(); ++k) {
    const double share = static_cast<double>(steps[k]) / static_cast<double>(seconds) * total;
    if (rideLap[k + 1] != rideLap[k]) {
      carried += share;
      continue;
    }
    const std::size_t l = rideLap[k];
    running[l] += carried + share;
    carried = 0.0;
    entries[l].push_back({ride[k].us, running[l]});
    lastLap = l;
  }
  // Only a last lap of one sample leaves a step over; the ride's total keeps it.
  if (carried > 0.0 && lastLap < laps.size()) entries[lastLap].back().value = running[lastLap] + carried;
  for (std::size_t l = 0; l < laps.size(); ++l)
    if (!entries[l].empty()) out[l] = RealSeries::fromSortedEntries(std::move(entries[l]), utc);
  return out;
}

RealSeries TrainingLoadCalculator::calculateRSS(const RealSeries& pace, std::int64_t thresholdPaceSeconds,
                                                Duration lapDuration) {
  if (pace.isEmpty() || thresholdPaceSeconds <= 0) return {};
  // A pace of 0 (or below) is standing: speed 0.
  std::vector<Point> points = finitePoints(pace, [](double p) { return p > 0.0 ? 1000.0 / (p * 60.0) : 0.0; });
  if (points.size() < 2) return {};
  const std::optional<double> ns = normalizedValue(points);
  if (!ns || *ns == 0.0) return {};
  const qint64 d = wholeSeconds(lapDuration);
  if (d <= 0) return {};
  const double threshold = 1000.0 / static_cast<double>(thresholdPaceSeconds);  // m/s
  const double total = static_cast<double>(d) * *ns * (*ns / threshold) / (threshold * 3600.0) * 100.0;
  return spreadTotal(points, pace.isUtc(), total, d);
}

}  // namespace vadavuv::training
