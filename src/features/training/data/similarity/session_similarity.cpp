/*
 * Scores how alike two sessions are, from 0 to 1 under the default weights. Type, duration,
 * distance, heart rate and route each get a score of their own, and calculateSimilarity joins them
 * into a weighted mean. Routes are compared by thinning both tracks and measuring how far the
 * points of one lie from the other. Apart from the scoring, passesPreFilter gives a cheap yes or
 * no, meant to be asked before tracks are compared.
 */
#include "features/training/data/similarity/session_similarity.h"

#include "features/training/model/session_model.h"

#include <cmath>
#include <limits>

namespace vadavuv::training::similarity {

namespace {
constexpr double kEarthRadius = 6.371e6;
constexpr double kPi = 3.14159265358979323846;

// The deviation is taken relative to the reference, so swapping the two values can change the
// score. It falls from 1 at equality to about 0.37 at the tolerance, then drops straight to 0.
// With 3600 against 3960 and a tolerance of 0.3, r is 0.1 and the score about 0.72. The tolerance
// is a divisor and must be above 0.
double ratioScore(double reference, double other, double tolerance) {
  // Written as a negation so that a NaN reference also scores 0.
  if (!(reference > 0)) return 0.0;
  const double r = std::fabs(other - reference) / reference;
  if (r > tolerance) return 0.0;
  return std::exp(-r / tolerance);
}
}  // namespace

const GenericSimilarityOptions& defaultSimilarityOptions() {
  // Built once on first use and alive until the program ends, so callers may keep the reference.
  static const GenericSimilarityOptions options{};
  return options;
}

Json SessionSimilarityScore::toMap() const {
  Json m = Json::object();
  m["overallScore"] = overallScore;
  m["typeScore"] = typeScore;
  m["durationScore"] = durationScore;
  m["distanceScore"] = distanceScore;
  m["hrScore"] = hrScore;
  m["routeScore"] = routeScore;
  m["hasRouteData"] = hasRouteData;
  m["typeWeight"] = typeWeight;
  m["durationWeight"] = durationWeight;
  m["distanceWeight"] = distanceWeight;
  m["hrWeight"] = hrWeight;
  m["routeWeight"] = routeWeight;
  return m;
}

QString SessionSimilarityScore::toString() const {
  return QStringLiteral("SessionSimilarityScore(overall: %1, type: %2, duration: %3, distance: %4, hr: %5, route: %6)")
      .arg(QString::number(overallScore, 'f', 3), QString::number(typeScore, 'f', 2),
           QString::number(durationScore, 'f', 2), QString::number(distanceScore, 'f', 2),
           QString::number(hrScore, 'f', 2), QString::number(routeScore, 'f', 2));
}

double HaversineDistanceCalculator::calculate(const GeoPoint& a, const GeoPoint& b) const {
  const double p1 = a.latitude * kPi / 180.0;
  const double p2 = b.latitude * kPi / 180.0;
  const double dp = (b.latitude - a.latitude) * kPi / 180.0;
  const double dl = (b.longitude - a.longitude) * kPi / 180.0;
  // The haversine term: 0 for the same point, 1 for opposite points. One degree of latitude alone
  // comes out at about 111195 m.
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)) * kEarthRadius;
}

double SessionSimilarityScorer::typeScore(const QString& a, const QString& b) const {
  // An unknown type is neither rewarded nor punished.
  if (a.isEmpty() || b.isEmpty()) return 0.5;
  return a.compare(b, Qt::CaseInsensitive) == 0 ? 1.0 : 0.0;
}

double SessionSimilarityScorer::durationScore(qint64 target, qint64 candidate) const {
  return ratioScore(static_cast<double>(target), static_cast<double>(candidate), weights_.durationTolerance);
}

double SessionSimilarityScorer::distanceScore(double target, double candidate) const {
  return ratioScore(target, candidate, weights_.distanceTolerance);
}

double SessionSimilarityScorer::hrScore(qint64 target, qint64 candidate) const {
  // A missing heart rate counts as neutral; without this test ratioScore would give 0 and pull the
  // session down.
  if (target <= 0 || candidate <= 0) return 0.5;
  return ratioScore(static_cast<double>(target), static_cast<double>(candidate), weights_.hrTolerance);
}

std::vector<GeoPoint> SessionSimilarityScorer::extractRoutePoints(const TrainingSession& session) {
  std::vector<GeoPoint> out;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& e : lap.positionSamples) out.push_back(GeoPoint{e.value.lat, e.value.lng});
    }
  }
  return out;
}

std::vector<GeoPoint> SessionSimilarityScorer::sampleRoutePoints(const std::vector<GeoPoint>& track) {
  if (track.size() <= 20) return track;
  std::vector<GeoPoint> out;
  const double n = static_cast<double>(track.size());
  // Steps of n/20, rounded down: 50 points give the indexes 0, 2, 5, 7 and so on up to 47. The
  // first point is always kept, the last never is once there are more than 20.
  for (int i = 0; i < 20; ++i) out.push_back(track[static_cast<std::size_t>(std::floor(i * n / 20.0))]);
  return out;
}

// One-directional: a short track lying along part of a long one can score high, while the reverse
// scores lower. Thinning caps the work at 20 by 20 distances. A mean gap of 500 m gives exp(-0.5),
// about 0.61.
double SessionSimilarityScorer::routeSimilarity(const std::vector<GeoPoint>& first,
                                                const std::vector<GeoPoint>& second) const {
  if (first.empty() || second.empty()) return 0.0;
  const auto a = sampleRoutePoints(first);
  const auto b = sampleRoutePoints(second);
  double sum = 0.0;
  int counted = 0;
  for (const GeoPoint& p : a) {
    double best = std::numeric_limits<double>::infinity();
    // The order of the arguments matters: std::min returns its first argument when the second is
    // NaN, so a bad distance cannot replace a good one. A point with no usable distance stays
    // infinite and is left out of the mean.
    for (const GeoPoint& q : b) best = std::min(best, haversine_.calculate(p, q));
    if (std::isfinite(best)) {
      sum += best;
      ++counted;
    }
  }
  return counted > 0 ? std::exp(-(sum / counted) / 1000.0) : 0.0;
}

SessionSimilarityScore SessionSimilarityScorer::calculateSimilarity(const TrainingSession& target,
                                                                    const TrainingSession& candidate) const {
  SessionSimilarityScore s;
  s.typeScore = typeScore(target.type, candidate.type);
  s.durationScore = durationScore(wholeSeconds(target.duration), wholeSeconds(candidate.duration));
  s.distanceScore = distanceScore(target.totalDistance, candidate.totalDistance);
  s.hrScore = hrScore(target.hrAverage, candidate.hrAverage);
  const auto t = extractRoutePoints(target);
  const auto c = extractRoutePoints(candidate);
  s.hasRouteData = !t.empty() && !c.empty();
  s.routeScore = s.hasRouteData ? routeSimilarity(t, c) : 0.0;
  // Without positions on both sides the route leaves both the sum and the divisor, so a missing
  // track costs nothing. With the default weights and all other scores at 1, no route data gives
  // 5/5 = 1, while a route score of 0 gives 5/6.5, about 0.77.
  const double r = s.hasRouteData ? weights_.routeWeight : 0.0;
  const double denominator =
      weights_.typeWeight + weights_.durationWeight + weights_.distanceWeight + weights_.hrWeight + r;
  const double numerator = weights_.typeWeight * s.typeScore + weights_.durationWeight * s.durationScore +
                           weights_.distanceWeight * s.distanceScore + weights_.hrWeight * s.hrScore + r * s.routeScore;
  s.overallScore = denominator > 0 ? numerator / denominator : 0.0;
  s.typeWeight = weights_.typeWeight;
  s.durationWeight = weights_.durationWeight;
  s.distanceWeight = weights_.distanceWeight;
  s.hrWeight = weights_.hrWeight;
  // The configured weight, even where the route was not counted; hasRouteData tells whether it
  // was.
  s.routeWeight = weights_.routeWeight;
  return s;
}

// Differences equal to a tolerance still pass. The reason is written only on rejection, and only
// when a pointer is given.
bool passesPreFilter(const TrainingSession& target, const TrainingSession& candidate,
                     const GenericSimilarityOptions& options, QString* reason) {
  const double distanceDiff = std::fabs(candidate.totalDistance - target.totalDistance);
  if (distanceDiff > options.distanceTol) {
    if (reason) {
      *reason = QStringLiteral("distance diff %1m > %2m")
                    .arg(QString::number(distanceDiff, 'f', 1), QString::number(options.distanceTol, 'f', 1));
    }
    return false;
  }
  const double t = static_cast<double>(wholeSeconds(target.duration));
  const double c = static_cast<double>(wholeSeconds(candidate.duration));
  const double diff = std::fabs(c - t) / t;  // NaN when both are 0: passes
  // For a target of 3600 s, 4500 s differs by 0.25 and passes at 0.3, while 4700 s differs by
  // about 0.31 and fails. A target of 0 s against any longer candidate gives infinity and fails.
  if (diff > options.durationTol) {
    if (reason) {
      *reason = QStringLiteral("duration diff %1% > %2%")
                    .arg(QString::number(diff * 100, 'f', 1), QString::number(options.durationTol * 100, 'f', 1));
    }
    return false;
  }
  return true;
}

}  // namespace vadavuv::training::similarity
