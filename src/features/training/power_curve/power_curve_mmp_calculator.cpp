/*
 * Prepares power samples for the window search and turns its results into best-effort points.
 * extractPowerSamplesBySport groups a session's laps by normalised sport and widens one time
 * window per group; calculate takes the samples and window of one sport and searches them for each
 * listed duration. Both go through sortKeepingLargest, because the search needs sorted, unique
 * times.
 */
#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include "features/training/model/session_model.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

void sortKeepingLargest(std::vector<TimedValue>& samples) {
  // Laps arrive in time order, so the merged samples usually are sorted and unique already.
  const auto strictlyBefore = [](const TimedValue& a, const TimedValue& b) { return a.first < b.first; };
  // One test finds both disorder and repeats, since two equal times are not strictly before each
  // other either.
  if (std::adjacent_find(samples.begin(), samples.end(),
                         [&](const TimedValue& a, const TimedValue& b) { return !strictlyBefore(a, b); }) ==
      samples.end())
    return;
  std::sort(samples.begin(), samples.end(), [](const TimedValue& a, const TimedValue& b) {
    // The larger value comes first among equal times because std::unique keeps the first of each
    // run: 200 W and 250 W at the same time leave 250 W.
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  samples.erase(std::unique(samples.begin(), samples.end(),
                            [](const TimedValue& a, const TimedValue& b) { return a.first == b.first; }),
                samples.end());
}

std::vector<PowerCurvePoint> PowerCurveMmpCalculator::calculate(std::vector<TimedValue> samples,
                                                                const QString& sessionId,
                                                                const DateTime& sessionStart,
                                                                const QString& sportType,
                                                                const HoldWindow& window) {
  // This has to come before the sort: a NaN would break the ordering that std::sort relies on.
  std::erase_if(samples, [](const TimedValue& s) { return !std::isfinite(s.second) || s.second < 0.0; });
  if (samples.size() < 2) return {};
  sortKeepingLargest(samples);
  if (samples.empty()) return {};
  const MeanWindowSearch search(samples, window);
  std::vector<PowerCurvePoint> points;
  for (const int duration : kPowerCurveDurations) {
    const auto best = search.best(duration, MeanWindowSearch::Goal::highest);
    // A duration without an unbroken window is left out, not stored as zero, so 400 held seconds
    // in a row give points for 5 to 300 s and none from 600 s up.
    if (!best) continue;
    PowerCurvePoint p;
    p.durationSeconds = duration;
    p.averagePower = best->mean;
    p.sportType = sportType;
    p.effortStart = DateTime::fromMicroseconds(best->startUs, true);
    p.sessionId = sessionId;
    p.sessionStart = sessionStart.toUtc();
    points.push_back(std::move(p));
  }
  return points;
}

std::vector<SportPowerSamples> extractPowerSamplesBySport(const TrainingSession& session) {
  std::vector<SportPowerSamples> out;
  for (const auto& sub : session.sessions) {
    const QString& type = sub.type.isEmpty() ? session.type : sub.type;
    // A multisport file's transitions are no sport's effort.
    if (type.trimmed().compare(QLatin1String("transition"), Qt::CaseInsensitive) == 0) continue;
    const QString sport = normalizePowerCurveSportType(type);
    auto it = std::find_if(out.begin(), out.end(), [&](const SportPowerSamples& s) { return s.sportType == sport; });
    // The insertion can move the vector's storage, so the iterator it returns replaces the old
    // one.
    if (it == out.end()) it = out.insert(out.end(), SportPowerSamples{sport, {}, {}});
    // The leg's span, so that its first and last records stand for their seconds.
    const qint64 from = sub.startTime.microseconds(), to = sub.endTime.microseconds();
    // A leg without a positive span leaves the window as it is. Otherwise the window grows to
    // cover the leg: 0-600 s and then 900-1500 s give 0-1500 s.
    if (to > from) {
      it->window.startUs = it->window.startUs ? std::min(*it->window.startUs, from) : from;
      it->window.endUs = it->window.endUs ? std::max(*it->window.endUs, to) : to;
    }
    for (const auto& lap : sub.laps) {
      for (const auto& e : lap.powerSamples) {
        if (std::isfinite(e.value) && e.value >= 0.0) it->samples.emplace_back(e.us, e.value);
      }
    }
  }
  for (auto& s : out) sortKeepingLargest(s.samples);
  return out;
}

}  // namespace vadavuv::training
