/*
 * Turns a session's laps into the lines, colours, points and times that the map needs. Most
 * functions walk the laps through allLaps(), which fixes the order as sub-session first, then lap.
 * For intensity colours, one range is taken over the whole session, each value is normalised
 * against it, and the result picks a place on a gradient. Two lookups run in opposite directions:
 * findTimeAtPosition() goes from a point to a time, and SessionPositionIndex from a time to a
 * point. Times are compared as whole microseconds.
 */
#include "features/training/screens/components/map/training_session_map_data.h"

#include "features/training/model/session_model.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vadavuv::training {

namespace {

// Consecutive laps are joined by a connector only when less than this lies between them.
constexpr qint64 kLapJoinUs = 60'000'000;
// Reach of the hover lookup to each side of the asked time.
constexpr qint64 kCurrentTimeWindowUs = 5'000'000;
const QColor kNoIntensity(0x9E, 0x9E, 0x9E);

ui::GeoPoint geo(const Position& p) { return {p.lat, p.lng}; }

// Blends each channel, alpha included. t is not clamped here, so the caller has to keep it within
// 0..1.
QColor lerp(const QColor& a, const QColor& b, double t) {
  auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

}  // namespace

const IntensityColorGradient& unifiedIntensityGradient() {
  static const IntensityColorGradient gradient{QColor(0x21, 0x96, 0xF3), QColor(0xD3, 0x2F, 0x2F),
                                               {QColor(0x4C, 0xAF, 0x50), QColor(0xFF, 0x98, 0x00)}};
  return gradient;
}

const std::map<IntensitySource, IntensityColorGradient>& defaultIntensityColorGradients() {
  static const std::map<IntensitySource, IntensityColorGradient> gradients = [] {
    std::map<IntensitySource, IntensityColorGradient> m;
    // A source without an entry, such as none, makes intensityTrackLines() draw its segments grey.
    for (auto s : {IntensitySource::heartRate, IntensitySource::power, IntensitySource::speed, IntensitySource::pace,
                   IntensitySource::cadence, IntensitySource::altitude})
      m[s] = unifiedIntensityGradient();
    return m;
  }();
  return gradients;
}

QColor colorForNormalizedIntensity(double x, const IntensityColorGradient& gradient) {
  // This has to precede the index calculation, since converting a NaN to int is undefined.
  if (!std::isfinite(x)) x = 0.5;
  x = std::clamp(x, 0.0, 1.0);
  std::vector<QColor> stops{gradient.lowColor};
  stops.insert(stops.end(), gradient.middleColors.begin(), gradient.middleColors.end());
  stops.push_back(gradient.highColor);
  const int n = int(stops.size());
  const double w = 1.0 / (n - 1);
  // With four stops w is 1/3, so x = 0.5 gives k = 1 and t = 0.5, halfway between the second and
  // third. At x = 1 the clamp holds k at 2 with t = 1, so stops[k + 1] stays in range.
  const int k = std::clamp(int(std::floor(x / w)), 0, n - 2);
  const double t = std::clamp((x - k * w) / w, 0.0, 1.0);
  return lerp(stops[k], stops[k + 1], t);
}

std::optional<double> intensityAtTime(const std::vector<std::pair<qint64, double>>& series, qint64 us) {
  if (series.empty()) return std::nullopt;
  // The binary search needs the series in ascending time order.
  auto it = std::lower_bound(series.begin(), series.end(), us, [](const auto& e, qint64 t) { return e.first < t; });
  if (it != series.end() && it->first == us) return it->second;
  const bool hasAfter = it != series.end();
  const bool hasBefore = it != series.begin();
  // The series is not empty, so with nothing before it the iterator stands on the first sample.
  // Times outside the series take the value at its nearer end, however far away.
  if (!hasBefore) return it->second;
  const auto before = std::prev(it);
  if (!hasAfter) return before->second;
  const qint64 toBefore = (us - before->first) / 1000;
  const qint64 toAfter = (it->first - us) / 1000;
  // The nearer sample wins, measured in whole milliseconds, and a tie goes to the later one:
  // halfway between samples at 1 s and 2 s, both distances are 500 and the value at 2 s is used.
  return toBefore < toAfter ? before->second : it->second;
}

std::optional<IntensityRange> intensityRange(const TrainingSession& session, IntensitySource source) {
  std::optional<IntensityRange> range;
  for (const Lap* lap : allLaps(session)) {
    for (const auto& [us, v] : intensitySeries(*lap, source)) {
      // A NaN taken as the first value would never be replaced by the comparisons below, and an
      // infinity would stretch the range.
      if (!std::isfinite(v)) continue;
      if (!range) range = IntensityRange{v, v};
      range->min = std::min(range->min, v);
      range->max = std::max(range->max, v);
    }
  }
  return range;
}

double normalizeIntensity(double value, const std::optional<IntensityRange>& range, IntensitySource source) {
  // Equal bounds would divide by zero, so a constant series lands in the middle of the gradient.
  if (source == IntensitySource::none || !range || range->min == range->max) return 0.5;
  double x = (value - range->min) / (range->max - range->min);
  // A lower pace value means faster, so the scale is turned round: in a range of 240 to 360, a
  // value of 270 gives 0.25 and becomes 0.75.
  if (source == IntensitySource::pace) x = 1.0 - x;
  return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.5;
}

// The pointers lead into the session itself, so it must outlive the list and keep its laps
// unchanged.
std::vector<const Lap*> allLaps(const TrainingSession& session) {
  std::vector<const Lap*> out;
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps) out.push_back(&lap);
  return out;
}

std::vector<ui::MapLine> plainTrackLines(const TrainingSession& session, bool hasLapColors, const QColor& routeColor) {
  std::vector<ui::MapLine> lines;
  const auto laps = allLaps(session);
  if (laps.empty() || !hasLapColors) return lines;
  for (std::size_t i = 0; i < laps.size(); ++i) {
    const Lap& lap = *laps[i];
    if (lap.positionSamples.isEmpty()) continue;
    ui::MapLine line;
    line.color = routeColor;
    line.width = 4;
    for (const auto& e : lap.positionSamples) line.points.push_back(geo(e.value));
    lines.push_back(std::move(line));
    // Only the directly following lap is considered, so a lap without positions leaves a break in
    // the line.
    if (i + 1 >= laps.size() || laps[i + 1]->positionSamples.isEmpty()) continue;
    const Lap& next = *laps[i + 1];
    // The division drops fractions of a second: a gap of 59.9 s counts as 59 and is joined, one of
    // 60 s is not. The absolute value below applies the same limit to laps that overlap.
    const qint64 gapSeconds = (next.startTime.microseconds() - lap.endTime.microseconds()) / 1'000'000;
    if (std::llabs(gapSeconds) * 1'000'000 >= kLapJoinUs) continue;
    ui::MapLine connector;
    connector.color = routeColor;
    connector.width = 3;
    connector.points = {geo((lap.positionSamples.end() - 1)->value), geo(next.positionSamples.begin()->value)};
    lines.push_back(std::move(connector));
  }
  return lines;
}

std::vector<ui::MapLine> intensityTrackLines(const TrainingSession& session, IntensitySource source) {
  std::vector<ui::MapLine> lines;
  const auto range = intensityRange(session, source);
  const auto gradients = defaultIntensityColorGradients();
  const auto gradient = gradients.find(source);
  for (const Lap* lap : allLaps(session)) {
    if (lap->positionSamples.size() < 2) continue;
    const auto series = intensitySeries(*lap, source);
    ui::MapLine line;
    line.width = 4;
    line.color = kNoIntensity;
    for (const auto& e : lap->positionSamples) line.points.push_back(geo(e.value));
    const auto* entries = lap->positionSamples.begin();
    // There is one colour per segment, so n positions give n - 1 colours, each taken at the time
    // of the segment's first position.
    for (std::size_t k = 0; k + 1 < lap->positionSamples.size(); ++k) {
      const auto value = intensityAtTime(series, entries[k].us);
      if (!value || gradient == gradients.end()) {
        line.segmentColors.push_back(kNoIntensity);
      } else {
        line.segmentColors.push_back(colorForNormalizedIntensity(normalizeIntensity(*value, range, source), gradient->second));
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ui::GeoPoint> positionsBetween(const TrainingSession& session, const DateTime& start, const DateTime& end) {
  std::vector<ui::GeoPoint> out;
  for (const Lap* lap : allLaps(session)) {
    for (const auto& e : lap->positionSamples) {
      // Both ends are exclusive: a position exactly at the start or end time is left out, and a
      // start at or after the end gives an empty list.
      if (e.us > start.microseconds() && e.us < end.microseconds()) out.push_back(geo(e.value));
    }
  }
  return out;
}

std::vector<ui::GeoPoint> allPositions(const TrainingSession& session) {
  std::vector<ui::GeoPoint> out;
  for (const Lap* lap : allLaps(session))
    for (const auto& e : lap->positionSamples) out.push_back(geo(e.value));
  return out;
}

ui::GeoPoint sessionStartPosition(const TrainingSession& session) {
  for (const auto& sub : session.sessions) {
    if (!sub.laps.empty() && !sub.laps.front().positionSamples.isEmpty())
      return geo(sub.laps.front().positionSamples.begin()->value);
  }
  return {};
}

// Takes the last position of the last sub-session whose final lap has positions; earlier laps of a
// sub-session are not tried.
ui::GeoPoint sessionEndPosition(const TrainingSession& session) {
  for (auto it = session.sessions.rbegin(); it != session.sessions.rend(); ++it) {
    if (!it->laps.empty() && !it->laps.back().positionSamples.isEmpty())
      return geo((it->laps.back().positionSamples.end() - 1)->value);
  }
  return {};
}

double geodesicDistanceMeters(const ui::GeoPoint& a, const ui::GeoPoint& b) {
  double s12 = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lng, b.lat, b.lng, s12);
  return std::isfinite(s12) ? std::round(s12) : 0.0;
}

std::optional<DateTime> findTimeAtPosition(const TrainingSession& session, const ui::GeoPoint& position) {
  struct Sample {
    qint64 us;
    bool utc;
    ui::GeoPoint p;
  };
  std::vector<Sample> samples;
  for (const Lap* lap : allLaps(session))
    for (const auto& e : lap->positionSamples) samples.push_back({e.us, lap->positionSamples.isUtc(), geo(e.value)});
  if (samples.empty()) return std::nullopt;
  std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.us < b.us; });
  const Sample* best = nullptr;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const auto& s : samples) {
    const double d = geodesicDistanceMeters(position, s.p);
    // Distances are whole metres, so ties are likely; the strict comparison keeps the earliest
    // sample among equals. The first sample always beats infinity because the measured distance is
    // finite, so best is set after the loop.
    if (d < bestDistance) {
      bestDistance = d;
      best = &s;
    }
  }
  return DateTime::fromMicroseconds(best->us, best->utc);
}

SessionPositionIndex::SessionPositionIndex(const TrainingSession& session) {
  std::size_t order = 0;
  for (const Lap* lap : allLaps(session))
    for (const auto& e : lap->positionSamples) entries_.push_back({e.us, order++, geo(e.value)});
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.us < b.us; });
}

std::optional<ui::GeoPoint> SessionPositionIndex::positionAt(const DateTime& time) const {
  const qint64 t = time.microseconds();
  // The search finds the first entry later than t - 5 s and the loop stops at t + 5 s, so both
  // limits are excluded.
  auto it = std::upper_bound(entries_.begin(), entries_.end(), t - kCurrentTimeWindowUs,
                             [](qint64 v, const Entry& e) { return v < e.us; });
  const Entry* best = nullptr;
  for (; it != entries_.end() && it->us < t + kCurrentTimeWindowUs; ++it) {
    // Within the window the earliest entry in lap order wins, not the nearest in time: with one
    // sample per second in a single lap and t = 100 s, the window holds 96 to 104 s and the
    // position at 96 s is returned.
    if (!best || it->order < best->order) best = &*it;
  }
  if (!best) return std::nullopt;
  return best->point;
}

}  // namespace vadavuv::training
