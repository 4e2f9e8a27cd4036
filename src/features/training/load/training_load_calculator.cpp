#include "features/training/load/training_load_calculator.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/model/lap_model.h"

#include <algorithm>
#include <cmath>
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

// Each value replaced by the mean of the samples within the rolling window up to it (over the
// first window, of those there are); one sliding sum.
void applyRollingAverage(std::vector<Point>& points) {
  const qint64 windowUs = static_cast<qint64>(TrainingLoadCalculator::kRollingWindowSeconds * 1'000'000);
  std::vector<double> raw(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) raw[i] = points[i].value;
  double sum = 0.0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += raw[i];
    while (points[i].us - points[first].us >= windowUs) sum -= raw[first++];
    points[i].value = sum / static_cast<double>(i - first + 1);
  }
}

// Time-weighted fourth-power mean of the rolling averages; each interval weighs the value at
// its start.
std::optional<double> normalizedValue(std::vector<Point> points) {
  if (points.empty()) return std::nullopt;
  applyRollingAverage(points);
  double weight = 0.0;
  double accumulator = 0.0;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const double step = static_cast<double>(stepSeconds(points[k].us, points[k + 1].us));
    weight += step;
    accumulator += std::pow(points[k].value, 4) * step;
  }
  if (weight == 0.0) return std::nullopt;
  return std::pow(accumulator / weight, 0.25);
}

// Spreads a lap total over the intervals in proportion to their length.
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

RealSeries TrainingLoadCalculator::calculateEffortForLap(const Lap& lap, const QString& sportName,
                                                         const LoadSettings& settings) {
  const QString sport = sportName.toLower();
  if (!lap.powerSamples.isEmpty() && isCyclingSport(sport)) {
    return calculateTSS(lap.powerSamples, settings.ftp, lap.duration);
  }
  // Without a threshold pace a run is scored by heart rate, so it still counts in the load.
  if (!lap.paceSamples.isEmpty() && isRunningSport(sport) && settings.thresholdPace && *settings.thresholdPace > 0) {
    return calculateRSS(lap.paceSamples, *settings.thresholdPace, lap.duration);
  }
  if (!lap.hrSamples.isEmpty()) return calculateTRIMP(lap.hrSamples, settings.maxHeartRate);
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
  if (power.isEmpty()) return {};
  const double f = ftp < 1 ? 200.0 : static_cast<double>(ftp);
  std::vector<Point> points = finitePoints(power, [](double w) { return w; });
  if (points.size() < 2) return {};
  const std::optional<double> np = normalizedValue(points);
  if (!np || *np == 0.0) return {};
  const qint64 d = wholeSeconds(lapDuration);
  if (d <= 0) return {};
  const double total = static_cast<double>(d) * *np * (*np / f) / (f * 3600.0) * 100.0;
  return spreadTotal(points, power.isUtc(), total, d);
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
