/*
 * Estimates when in the day labelled events tend to fall, working in local minutes of day. Points
 * and ranges are grouped by label, reduced to minutes, summed as bell curves on a 96-sample grid
 * and scaled to a peak of 1. Averages are taken from mixed data and prefer a curve's peak, so the
 * curves have to be in the input for it to count. A separate half-hour binning makes clusters. No
 * state is kept between calls, and groups come out in order of first appearance.
 */
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_kde.h"

#include "utils/local_day_time.h"

#include <cmath>
#include <map>

namespace vadavuv::ui {
namespace {

constexpr double kNormal = 0.3989422804014327;
constexpr double kBandwidth = 30.0;
constexpr int kGridSamples = 96;

// Seconds are dropped and the date is ignored, so 23:59:59 on whichever day gives 1439.
int minuteOfDay(const QDateTime& t) {
  const QTime local = t.toLocalTime().time();
  return local.hour() * 60 + local.minute();
}

template <class T>
std::vector<std::pair<QString, std::vector<T>>> groupByLabel(const std::vector<T>& items) {
  std::vector<std::pair<QString, std::vector<T>>> groups;
  // The map holds positions in `groups` instead of the groups themselves: iterating the map would
  // sort the labels, while the vector keeps their first-seen order.
  std::map<QString, std::size_t> index;
  for (const T& item : items) {
    auto [it, inserted] = index.try_emplace(item.label, groups.size());
    if (inserted) groups.push_back({item.label, {}});
    groups[it->second].second.push_back(item);
  }
  return groups;
}

std::optional<ClockGraphKDECurve> curveOf(const QString& label, quint32 color, const std::vector<int>& events,
                                          ClockFormat format) {
  std::vector<KDESample> samples = ClockGraphKDE::densities(events);
  // Folding comes before the search for the peak, since adding two halves can raise it. The other
  // order could leave densities above 1.
  if (format == ClockFormat::hour12) samples = ClockGraphKDE::foldSamplesFor12Hour(samples);
  double peak = 0;
  for (const auto& s : samples) peak = std::max(peak, s.density);
  // Without events all densities are 0, and dividing by that peak would give NaN, so the label
  // gets no curve.
  if (!(peak > 0)) return std::nullopt;
  for (auto& s : samples) s.density /= peak;
  ClockGraphKDECurve curve;
  curve.time = samples.empty() ? QDateTime::currentDateTime() : samples.front().time;
  curve.variable = label;
  curve.samples = std::move(samples);
  curve.maxDensity = 1;
  curve.color = color;
  curve.label = label;
  return curve;
}

QDateTime onDay(const QDate& day, int minutes) { return localDateTimeOnDay(day, QTime(minutes / 60, minutes % 60)); }

}  // namespace

std::vector<KDESample> ClockGraphKDE::densities(const std::vector<int>& events) {
  std::vector<KDESample> samples;
  samples.reserve(kGridSamples);
  const QDateTime base = QDate(2024, 1, 1).startOfDay();
  // 96 steps of 15 minutes cover the 1440 minutes of a day. The date of `base` is only a carrier
  // for the times.
  for (int k = 0; k < kGridSamples; ++k) {
    const QDateTime t = base.addSecs(k * 15 * 60);
    const int ms = k * 15;
    double density = 0;
    for (int me : events) {
      int d = std::abs(ms - me);
      // The shorter way round the clock counts: 00:15 (15) and 23:50 (1430) differ by 1415, which
      // becomes 25.
      if (d > 720) d = 1440 - d;
      const double z = d / kBandwidth;
      // A normal curve with a deviation of 30 minutes: an event adds about 0.399 at its own minute
      // and 0.242 half an hour away. The sum is divided by neither bandwidth nor count, which is
      // harmless because curveOf scales by the peak.
      density += kNormal * std::exp(-0.5 * z * z);
    }
    samples.push_back({t, density});
  }
  return samples;
}

std::vector<KDESample> ClockGraphKDE::foldSamplesFor12Hour(const std::vector<KDESample>& samples) {
  std::vector<KDESample> out;
  const std::size_t half = samples.size() / 2;
  // On the full grid, sample 4 (01:00) takes on the density of sample 52 (13:00), as both lie at
  // the same place on a 12-hour face.
  for (std::size_t i = 0; i < half; ++i) out.push_back({samples[i].time, samples[i].density + samples[i + half].density});
  return out;
}

// Halves the span between full instants, not between minutes of day, so 23:00 to 07:00 on the next
// day gives 03:00.
QDateTime ClockGraphKDE::midpoint(const QDateTime& start, const QDateTime& end) {
  const qint64 spanMs = start.msecsTo(end);
  // Millisecond resolution is what QDateTime keeps; halving toward zero.
  return start.addMSecs(spanMs / 2);
}

std::vector<ClockGraphKDECurve> ClockGraphKDE::calculateFromPoints(const std::vector<ClockGraphPoint>& points,
                                                                   ClockFormat format) {
  std::vector<ClockGraphKDECurve> out;
  for (const auto& [label, group] : groupByLabel(points)) {
    std::vector<int> events;
    for (const auto& p : group) events.push_back(minuteOfDay(p.time));
    if (auto c = curveOf(label, group.front().color, events, format)) out.push_back(std::move(*c));
  }
  return out;
}

std::vector<ClockGraphKDECurve> ClockGraphKDE::calculateFromRanges(const std::vector<ClockGraphRange>& ranges,
                                                                   ClockFormat format) {
  std::vector<ClockGraphKDECurve> out;
  for (const auto& [label, group] : groupByLabel(ranges)) {
    std::vector<int> events;
    // Each range adds three events whatever its length, so a long range weighs no more than a
    // short one.
    for (const auto& r : group) {
      events.push_back(minuteOfDay(r.time));
      events.push_back(minuteOfDay(midpoint(r.time, r.endTime)));
      events.push_back(minuteOfDay(r.endTime));
    }
    if (auto c = curveOf(label, group.front().color, events, format)) out.push_back(std::move(*c));
  }
  return out;
}

// Averages the times as unit vectors on a circle. For 23:50 and 00:10 the vectors add up toward
// midnight, where a plain mean of 1430 and 10 would say noon.
int ClockGraphKDE::circularMeanMinutes(const std::vector<int>& minutes) {
  if (minutes.empty()) return 0;
  double c = 0, s = 0;
  for (int m : minutes) {
    const double theta = m / 1440.0 * 2 * M_PI;
    c += std::cos(theta);
    s += std::sin(theta);
  }
  c /= static_cast<double>(minutes.size());
  s /= static_cast<double>(minutes.size());
  double a = std::atan2(s, c);
  // atan2 answers from -pi to pi, so the half of the day after noon comes out negative and is
  // moved up by a full turn.
  if (a < 0) a += 2 * M_PI;
  // An angle just under a full turn rounds to 1440, which the remainder brings back to 0.
  return static_cast<int>(std::lround(a / (2 * M_PI) * 1440)) % 1440;
}

std::vector<ClockGraphAverageIndicator> ClockGraphKDE::calculateAverages(const std::vector<ClockGraphData>& items,
                                                                         const QDate& today) {
  // The groups point into `items` rather than copying curves with their samples, so they are valid
  // only while `items` is unchanged.
  std::vector<std::pair<QString, std::vector<const ClockGraphData*>>> groups;
  std::map<QString, std::size_t> index;
  for (const auto& item : items) {
    auto [it, inserted] = index.try_emplace(clockGraphLabel(item), groups.size());
    if (inserted) groups.push_back({clockGraphLabel(item), {}});
    groups[it->second].second.push_back(&item);
  }
  std::vector<ClockGraphAverageIndicator> out;
  for (const auto& [label, group] : groups) {
    std::vector<const ClockGraphKDECurve*> curves;
    std::vector<const ClockGraphRange*> ranges;
    std::vector<const ClockGraphPoint*> points;
    for (const auto* item : group) {
      if (const auto* c = std::get_if<ClockGraphKDECurve>(item)) curves.push_back(c);
      if (const auto* r = std::get_if<ClockGraphRange>(item)) ranges.push_back(r);
      if (const auto* p = std::get_if<ClockGraphPoint>(item)) points.push_back(p);
    }
    std::optional<QDateTime> time;
    quint32 color = 0;
    if (!curves.empty()) {
      double best = 0;
      for (const auto* c : curves) {
        for (const auto& s : c->samples) {
          // The strict comparison keeps the first of equal peaks. It also leaves the time unset
          // when no density is above 0. The time found carries the sample's own date, not `today`.
          if (s.density > best) {
            best = s.density;
            time = s.time;
          }
        }
      }
      color = curves.front()->color;
    } else if (!ranges.empty()) {
      std::vector<int> minutes;
      for (const auto* r : ranges) minutes.push_back(minuteOfDay(midpoint(r->time, r->endTime)));
      time = onDay(today, circularMeanMinutes(minutes));
      color = ranges.front()->color;
    } else if (!points.empty()) {
      std::vector<int> minutes;
      for (const auto* p : points) minutes.push_back(minuteOfDay(p->time));
      time = onDay(today, circularMeanMinutes(minutes));
      color = points.front()->color;
    }
    // A label that has only clusters or earlier averages reaches this point without a time and
    // gets no indicator.
    if (!time) continue;
    out.push_back({*time, label, color, label});
  }
  return out;
}

namespace {

// Bins by time of day alone, so 22:10 on two different days shares bin 44. Labels are not
// separated either: a cluster takes the colour, label and date of its first member.
template <class T>
std::vector<ClockGraphCluster> cluster(const std::vector<T>& items, const QString& variable) {
  std::vector<std::pair<int, std::vector<const T*>>> bins;
  std::map<int, std::size_t> index;
  for (const T& item : items) {
    const int bin = minuteOfDay(item.time) / 30;
    auto [it, inserted] = index.try_emplace(bin, bins.size());
    if (inserted) bins.push_back({bin, {}});
    bins[it->second].second.push_back(&item);
  }
  std::vector<ClockGraphCluster> out;
  for (const auto& [bin, members] : bins) {
    ClockGraphCluster c;
    c.minTime = members.front()->time;
    c.maxTime = members.front()->time;
    double sum = 0;
    for (const T* m : members) {
      if (m->time < c.minTime) c.minTime = m->time;
      if (m->time > c.maxTime) c.maxTime = m->time;
      sum += minuteOfDay(m->time);
    }
    // A plain mean is enough here, because no bin crosses midnight and its minutes never wrap.
    const double mean = sum / static_cast<double>(members.size());
    int hour = static_cast<int>(std::floor(mean / 60));
    int minute = static_cast<int>(std::lround(std::fmod(mean, 60)));
    QDate day = members.front()->time.toLocalTime().date();
    // A minute of 60 carries into the next hour (and day).
    if (minute == 60) {
      minute = 0;
      ++hour;
    }
    if (hour >= 24) {
      hour -= 24;
      day = day.addDays(1);
    }
    c.time = localDateTimeOnDay(day, QTime(hour, minute));
    // The bin's share of all items: 3 of 12 give 0.25, and the shares of one call add up to 1.
    c.intensity = static_cast<double>(members.size()) / static_cast<double>(items.size());
    c.count = static_cast<int>(members.size());
    c.variable = variable;
    c.color = members.front()->color;
    c.label = members.front()->label;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

std::vector<ClockGraphCluster> ClockGraphClustering::clusterTimePoints(const std::vector<ClockGraphPoint>& points) {
  return cluster(points, QStringLiteral("time_points"));
}

std::vector<ClockGraphCluster> ClockGraphClustering::clusterTimeRanges(const std::vector<ClockGraphRange>& ranges) {
  return cluster(ranges, QStringLiteral("time_ranges"));
}

}  // namespace vadavuv::ui
