/*
 * Sorts sessions into clusters and noise by comparing a sample of at most ten positions from each
 * route, and prepares routes, groups and colours for drawing the result. Sessions are referred to
 * by index: a cluster holds places in the candidate list, and a candidate holds a place in
 * sessions_. The three steps therefore belong to one scanner and run in the order candidates(),
 * clusterCandidates(), resultOf(), as scanUsingRouteSimilarity() does. Grouping for display works
 * on routes already converted by the adapter, which are matched to the scan result by session id.
 */
#include "features/training/screens/components/map/session_dbscanner.h"

#include "features/training/screens/components/map/training_session_map_data.h"
#include "vadavuv_ui_library/color/color_utils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace vadavuv::training {

namespace {

ui::GeoPoint geoOf(const Position& p) { return {p.lat, p.lng}; }

// The n-th position of the session in sub-session, lap and sample order.
class PositionWalk {
 public:
  explicit PositionWalk(const TrainingSession& session) {
    for (const auto& sub : session.sessions)
      for (const auto& lap : sub.laps)
        if (!lap.positionSamples.isEmpty()) {
          // The walk keeps pointers to the laps' own series, so the session must outlive it and
          // stay unchanged meanwhile.
          laps_.push_back(&lap.positionSamples);
          total_ += lap.positionSamples.size();
        }
  }
  std::size_t size() const { return total_; }
  // Takes each series' size off n until n falls inside one: with laps of 4 and 6 positions, n = 5
  // passes the first lap and gives position 1 of the second. An n past the end gives a default
  // point.
  ui::GeoPoint at(std::size_t n) const {
    for (const PositionSeries* s : laps_) {
      if (n < s->size()) return geoOf((s->begin() + n)->value);
      n -= s->size();
    }
    return {};
  }

 private:
  std::vector<const PositionSeries*> laps_;
  std::size_t total_ = 0;
};

std::vector<std::size_t> sampleIndices(std::size_t n) {
  std::vector<std::size_t> out;
  if (n == 0) return out;
  if (n <= 10) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(i);
    return out;
  }
  // The fractional step spreads the indices over the whole route and keeps them below n: 25
  // positions give a step of 2.5 and the indices 0, 2, 5, 7, 10, 12, 15, 17, 20 and 22.
  const double step = static_cast<double>(n) / 10.0;
  for (int i = 0; i < 10; ++i) out.push_back(static_cast<std::size_t>(std::floor(i * step)));
  return out;
}

}  // namespace

ui::SessionRoute SessionRouteAdapter::toSessionRoute(const TrainingSessionWithTags& withTags) {
  const TrainingSession& s = withTags.trainingSession;
  ui::SessionRoute route;
  route.sessionId = s.id;
  route.sportType = s.type;
  route.date = s.startTime.toQDateTime();
  // Empty notes leave the route's title as it was constructed.
  if (!s.notes.isEmpty()) route.title = s.notes;
  route.distance = s.totalDistance;
  route.duration = std::chrono::duration_cast<std::chrono::milliseconds>(s.duration);
  for (const auto& sub : s.sessions) {
    for (const auto& lap : sub.laps) {
      // Laps without positions add nothing, so an index into route.laps need not match the lap's
      // place in the session.
      if (lap.positionSamples.isEmpty()) continue;
      ui::SessionLap mapLap;
      mapLap.points.reserve(lap.positionSamples.size());
      for (const auto& e : lap.positionSamples) {
        route.points.push_back(geoOf(e.value));
        mapLap.points.push_back(geoOf(e.value));
      }
      mapLap.startTime = lap.startTime.toQDateTime();
      mapLap.endTime = lap.endTime.toQDateTime();
      route.laps.push_back(std::move(mapLap));
    }
  }
  std::vector<ui::SessionTagData> tags;
  for (const auto& t : withTags.tags) {
    tags.push_back({t.id, t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode,
                    ui::parseColor(t.color)});
  }
  route.tags = std::move(tags);
  // Only the first lap of a sub-session is looked at, the same rule as in sessionStartPosition();
  // when that lap has no positions the search moves on to the next sub-session. The end position
  // mirrors this with last laps, from the back.
  for (const auto& sub : s.sessions) {
    if (sub.laps.empty() || sub.laps.front().positionSamples.isEmpty()) continue;
    route.startPosition = geoOf(sub.laps.front().positionSamples.begin()->value);
    break;
  }
  for (auto it = s.sessions.rbegin(); it != s.sessions.rend(); ++it) {
    if (it->laps.empty() || it->laps.back().positionSamples.isEmpty()) continue;
    route.endPosition = geoOf((it->laps.back().positionSamples.end() - 1)->value);
    break;
  }
  return route;
}

std::vector<ui::SessionRoute> SessionRouteAdapter::toSessionRoutes(const std::vector<TrainingSessionWithTags>& sessions) {
  std::vector<ui::SessionRoute> out;
  out.reserve(sessions.size());
  for (const auto& s : sessions) out.push_back(toSessionRoute(s));
  return out;
}

SessionDBScanner::SessionDBScanner(std::vector<TrainingSessionWithTags> sessions, qint64 minPoints,
                                   DistanceMeasure distance)
    : sessions_(std::move(sessions)), minPoints_(minPoints), distance_(std::move(distance)) {
  // An empty std::function would throw when called, so the default measure is put in before any
  // comparison can run.
  if (!distance_) distance_ = geodesicDistanceMeters;
}

std::vector<ui::GeoPoint> SessionDBScanner::sampleRoutePoints(const std::vector<ui::GeoPoint>& points) {
  std::vector<ui::GeoPoint> out;
  for (std::size_t i : sampleIndices(points.size())) out.push_back(points[i]);
  return out;
}

double SessionDBScanner::calculateRouteSimilarity(const std::vector<ui::GeoPoint>& a, const std::vector<ui::GeoPoint>& b,
                                                  const DistanceMeasure& distance) {
  if (a.empty() || b.empty()) return 0.0;
  double sum = 0.0;
  for (const auto& p : a) {
    double nearest = std::numeric_limits<double>::infinity();
    // std::min keeps its first argument when the second is NaN, so such a distance is passed over.
    for (const auto& q : b) nearest = std::min(nearest, distance(p, q));
    if (!std::isfinite(nearest)) nearest = 0.0;
    sum += nearest;
  }
  // Dividing by 1000 sets the scale: a mean distance of 200 gives exp(-0.2), about 0.82, and a
  // mean of 400 gives about 0.67. Swapping a and b can change the result, since only a's points
  // look for a neighbour.
  return std::exp(-(sum / static_cast<double>(a.size())) / 1000.0);
}

std::vector<SessionDBScanner::Candidate> SessionDBScanner::candidates() const {
  std::vector<Candidate> out;
  // Equal records fall onto one key (the first one's place).
  std::unordered_multimap<std::size_t, std::size_t> seen;
  for (std::size_t i = 0; i < sessions_.size(); ++i) {
    const TrainingSessionWithTags& s = sessions_[i];
    if (!s.trainingSession.hasPositionSamples()) continue;
    const std::size_t h = s.hash();
    bool duplicate = false;
    // The hash only narrows the search, because different records may share one; equality decides.
    // The stored value is a place in out, so the record is reached through that candidate's
    // sessionIndex.
    for (auto [from, to] = seen.equal_range(h); from != to; ++from) {
      if (sessions_[out[from->second].sessionIndex] == s) {
        duplicate = true;
        break;
      }
    }
    if (duplicate) continue;
    const PositionWalk walk(s.trainingSession);
    Candidate c{i, {}};
    // Picking the indices first means only the sampled positions are converted, not the whole
    // track.
    for (std::size_t n : sampleIndices(walk.size())) c.sample.push_back(walk.at(n));
    if (c.sample.empty()) continue;
    // This must come before the push, while out.size() is still the index the new candidate will
    // get.
    seen.emplace(h, out.size());
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::vector<std::size_t>> SessionDBScanner::clusterCandidates(const std::vector<Candidate>& candidates,
                                                                          qint64 minPoints,
                                                                          const DistanceMeasure& distance) {
  constexpr double kThreshold = 0.7;
  std::vector<bool> visited(candidates.size(), false);
  std::vector<std::vector<std::size_t>> clusters;
  for (std::size_t seed = 0; seed < candidates.size(); ++seed) {
    if (visited[seed]) continue;
    std::vector<std::size_t> group{seed};
    visited[seed] = true;
    for (std::size_t other = 0; other < candidates.size(); ++other) {
      if (other == seed || visited[other]) continue;
      // Members are compared with the seed alone, not with each other. If B is close to seed A and
      // C is close to B but not to A, C stays out of A's group and becomes a seed later.
      if (calculateRouteSimilarity(candidates[seed].sample, candidates[other].sample, distance) >= kThreshold) {
        group.push_back(other);
        visited[other] = true;
      }
    }
    // Members of a group that is too small stay visited, so a later seed cannot pick them up. The
    // cast keeps the comparison signed; with minPoints of 1 or less even a lone seed forms a
    // cluster.
    if (static_cast<qint64>(group.size()) >= minPoints) clusters.push_back(std::move(group));
  }
  return clusters;
}

// The candidates must come from this scanner, because sessionIndex points into its sessions_.
// Sessions without positions and repeats of an equal record appear in neither clusters nor noise.
DBScanResult SessionDBScanner::resultOf(const std::vector<Candidate>& candidates,
                                        const std::vector<std::vector<std::size_t>>& clusters) const {
  DBScanResult result;
  std::vector<bool> clustered(candidates.size(), false);
  for (const auto& cluster : clusters) {
    std::vector<TrainingSessionWithTags> members;
    for (std::size_t c : cluster) {
      members.push_back(sessions_[candidates[c].sessionIndex]);
      clustered[c] = true;
    }
    result.clusters.push_back(std::move(members));
  }
  for (std::size_t c = 0; c < candidates.size(); ++c)
    if (!clustered[c]) result.noise.push_back(sessions_[candidates[c].sessionIndex]);
  return result;
}

DBScanResult SessionDBScanner::scanUsingRouteSimilarity() const {
  const auto list = candidates();
  if (list.empty()) return {};
  return resultOf(list, clusterCandidates(list, minPoints_, distance_));
}

OrderedRouteGroups routeGroupsFromScan(const std::vector<ui::SessionRoute>& routes, const DBScanResult& result) {
  OrderedRouteGroups groups;
  for (std::size_t i = 0; i < result.clusters.size(); ++i) {
    std::vector<ui::SessionRoute> members;
    // Routes form the outer loop, so members keep the order of routes rather than that of the
    // cluster. The break adds a route once even if several sessions carry its id.
    for (const auto& route : routes) {
      for (const auto& s : result.clusters[i]) {
        if (s.trainingSession.id == route.sessionId) {
          members.push_back(route);
          break;
        }
      }
    }
    groups.emplace_back(QStringLiteral("cluster_") + QString::number(i), std::move(members));
  }
  for (const auto& s : result.noise) {
    std::vector<ui::SessionRoute> members;
    for (const auto& route : routes) {
      if (route.sessionId == s.trainingSession.id) {
        members.push_back(route);
        break;
      }
    }
    // The group is added even when no route has the session's id, and its list is then empty.
    groups.emplace_back(QStringLiteral("noise_") + s.trainingSession.id, std::move(members));
  }
  return groups;
}

// The returned list includes the route of the session asked for.
std::vector<ui::SessionRoute> similarRoutesOf(const OrderedRouteGroups& groups, const QString& sessionId) {
  for (const auto& [key, routes] : groups) {
    for (const auto& r : routes)
      if (r.sessionId == sessionId) return routes;
  }
  return {};
}

QColor multiSessionRouteColor(const std::optional<QColor>& hostColor, bool dark, const std::optional<QColor>& themeColor,
                              int index) {
  if (hostColor && hostColor->isValid()) {
    if (!dark) return *hostColor;
    float h, s, l, a;
    hostColor->toHsl().getHslF(&h, &s, &l, &a);
    // Maps lightness from 0..1 onto 0.6..1: 0.5 becomes 0.8 and black becomes a light grey. Hue,
    // saturation and alpha are kept.
    const float lightness = std::clamp(l * 0.4f + 0.6f, 0.6f, 1.0f);
    // Qt reports a hue of -1 for greys; 0 takes its place and does not show, as their saturation
    // is 0.
    return QColor::fromHslF(h < 0 ? 0 : h, s, lightness, a).toRgb();
  }
  if (themeColor && themeColor->isValid()) return *themeColor;
  static const int hues[] = {0, 15, 30, 45, 330, 315, 270, 240, 210, 195};
  // The remainder of a negative number is negative in C++, so 10 is added before the second
  // remainder: -3 gives 7, and 12 gives 2.
  const int i = ((index % 10) + 10) % 10;
  return QColor::fromHslF(hues[i] / 360.0f, 0.7f, 0.5f).toRgb();
}

QColor multiSessionSportColor(const QString& sportType) {
  const QString s = sportType.toLower();
  if (s == QLatin1String("running")) return QColor::fromRgba(0xFF2196F3);
  if (s == QLatin1String("cycling")) return QColor::fromRgba(0xFF4CAF50);
  if (s == QLatin1String("swimming")) return QColor::fromRgba(0xFF9C27B0);
  if (s == QLatin1String("walking")) return QColor::fromRgba(0xFFFF9800);
  if (s == QLatin1String("hiking")) return QColor::fromRgba(0xFF795548);
  return QColor::fromRgba(0xFF9E9E9E);
}

}  // namespace vadavuv::training
