/*
 * Decides which saved route, if any, a session followed. matchSessionToRoutes() runs the cheap
 * checks first: it stops when there are no positions or no saved routes, then looks for an equal
 * fingerprint, and only then compares shapes with routes of the session's sport type. The shape
 * score is staged too: length ratio, then end points, then resampled points, and a pair that fails
 * an early stage gets a low score without the later work. The highest score that reaches
 * kRouteMatchThreshold wins.
 */
#include "features/routes/matching/route_matcher.h"

#include "features/routes/data/route_storage.h"
#include "features/routes/matching/geodesy.h"
#include "features/routes/matching/route_hash.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>

namespace vadavuv::routes {

namespace route_matcher_detail {
namespace {

constexpr double kLengthRatioGate = 0.75;
// Together with kPathWeight this adds up to 1, which keeps the full score within 0 to 1.
constexpr double kLengthWeight = 0.3;
// At a scale of 200 m, ends 50 m apart score 0.75 and pass, while ends 70 m apart score 0.65 and
// fail.
constexpr double kEndPointGate = 0.7;
constexpr double kPathWeight = 0.7;
constexpr double kDistanceScale = 200.0;
constexpr int kResampledPoints = 20;

}  // namespace

double calculatePointSimilarity(const Coordinate& a, const Coordinate& b) {
  // Without the clamp, points 300 m apart would give -0.5 and cancel out good pairs in the sum.
  return std::clamp(1.0 - roundedDistance(a, b) / kDistanceScale, 0.0, 1.0);
}

std::vector<Coordinate> resamplePath(const std::vector<Coordinate>& track) {
  if (track.size() < 2) return track;
  // 20 points leave 19 gaps: a 1900 m track gets a step of 100 m.
  const double step = calculateRouteLength(track) / (kResampledPoints - 1);
  std::vector<Coordinate> out{track.front()};
  // i and covered carry over from one target to the next. Targets only grow, so one pass along the
  // track serves them all.
  std::size_t i = 0;
  double covered = 0.0;
  const std::size_t lastIndex = track.size() - 1;
  for (int j = 1; j < kResampledPoints - 1; ++j) {
    const double target = step * j;
    while (i < lastIndex && covered < target) {
      const double segment = geodesicDistance(track[i], track[i + 1]);
      if (covered + segment >= target) {
        // The segment cannot be zero here, because covered < target <= covered + segment. With
        // covered 250, segment 100 and target 300, t is 0.5. i stays put, as the next target may
        // lie on the same segment.
        const double t = (target - covered) / segment;
        out.push_back({track[i].latitude + (track[i + 1].latitude - track[i].latitude) * t,
                       track[i].longitude + (track[i + 1].longitude - track[i].longitude) * t});
        break;
      }
      ++i;
      covered += segment;
    }
  }
  out.push_back(track.back());
  return out;
}

double calculateRoutePointsSimilarity(const std::vector<Coordinate>& sessionTrack,
                                      const std::vector<Coordinate>& routeTrack) {
  if (sessionTrack.empty() || routeTrack.empty()) return 0.0;
  const double sessionLength = calculateRouteLength(sessionTrack);
  const double routeLength = calculateRouteLength(routeTrack);
  // Also keeps the ratio below from dividing by zero.
  if (sessionLength == 0.0 || routeLength == 0.0) return 0.0;
  const double ratio = std::min(sessionLength, routeLength) / std::max(sessionLength, routeLength);
  // Stays below the match threshold: 600 m against 1000 m gives 0.6 * 0.3 = 0.18.
  if (ratio < kLengthRatioGate) return ratio * kLengthWeight;

  const double start = calculatePointSimilarity(sessionTrack.front(), routeTrack.front());
  const double end = calculatePointSimilarity(sessionTrack.back(), routeTrack.back());
  // The halving keeps this below the threshold as well: ends of 1.0 and 0.6 give 0.4.
  if (start < kEndPointGate || end < kEndPointGate) return (start + end) / 2.0 * 0.5;

  const std::vector<Coordinate> a = resamplePath(sessionTrack);
  const std::vector<Coordinate> b = resamplePath(routeTrack);
  double sum = 0.0;
  // Points are paired by position along the track, so direction counts.
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) sum += calculatePointSimilarity(a[k], b[k]);
  const double path = sum / static_cast<double>(a.size());
  // A ratio of 0.9 and a path of 0.8 give 0.27 + 0.56 = 0.83.
  return ratio * kLengthWeight + path * kPathWeight;
}

double calculateRoutePointsSimilarity(const std::vector<Coordinate>& sessionTrack,
                                      const std::vector<RoutePoint>& routePoints) {
  return calculateRoutePointsSimilarity(sessionTrack, routePointsToLatLng(routePoints));
}

}  // namespace route_matcher_detail

std::optional<RouteMatch> matchSessionToRoutes(db::Database& database, duck::DuckDBService* store,
                                               const SessionTrack& track) {
  Logger& log = getLogger();
  if (!track.hasPositionSamples()) {
    log.debug(QStringLiteral("Session %1 has no GPS data, skipping route matching").arg(track.id));
    return std::nullopt;
  }
  // Most athletes have no saved routes: the fingerprint (a full pass of distances) is not worth
  // taking then.
  std::vector<routes::SavedRoute> saved = getAllSavedRoutes(database);
  if (saved.empty()) {
    log.debug(QStringLiteral("No saved routes, skipping route matching for session %1").arg(track.id));
    return std::nullopt;
  }
  const QString hash = generateRouteHash(track);
  if (hash.isEmpty()) {
    log.debug(QStringLiteral("Session %1 generated empty hash, skipping route matching").arg(track.id));
    return std::nullopt;
  }
  if (auto byHash = getSavedRouteByHash(database, hash)) {
    log.info(QStringLiteral("Session %1 matched route %2 by hash").arg(track.id, byHash->id));
    return RouteMatch{byHash->id, byHash->name, 1.0};
  }

  // The loop moves routes out of saved, so saved must not be read after it.
  std::vector<routes::SavedRoute> candidates;
  for (auto& r : saved)
    if (r.sportType == track.type) candidates.push_back(std::move(r));
  if (candidates.empty()) {
    log.debug(QStringLiteral("No routes found for sport type %1").arg(track.type));
    return std::nullopt;
  }

  const std::vector<Coordinate> positions = track.positions();
  if (positions.empty()) return std::nullopt;

  std::optional<RouteMatch> best;
  double bestScore = 0.0;
  for (const auto& candidate : candidates) {
    if (candidate.routeHash == hash) continue;
    const std::vector<RoutePoint> points = getRoutePoints(store, candidate.id);
    if (points.empty()) {
      log.warning(QStringLiteral("Route %1 has no points in DuckDB, skipping").arg(candidate.id));
      continue;
    }
    const double score = route_matcher_detail::calculateRoutePointsSimilarity(positions, points);
    // The strict comparison keeps the earlier candidate when two scores are equal.
    if (score > bestScore && score >= kRouteMatchThreshold) {
      best = RouteMatch{candidate.id, candidate.name, score};
      bestScore = score;
    }
  }
  if (!best) {
    log.debug(QStringLiteral("Session %1 did not match any routes").arg(track.id));
  } else {
    log.info(QStringLiteral("Session %1 matched route %2 with similarity %3")
                 .arg(track.id, best->routeId, QString::number(best->similarity, 'f', 2)));
  }
  return best;
}

}  // namespace vadavuv::routes
