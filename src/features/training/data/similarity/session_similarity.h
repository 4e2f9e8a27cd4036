#pragma once

#include "utils/json.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::training::similarity {

struct SimilarityWeights {
  double typeWeight = 2.0;
  double durationWeight = 1.0;
  double distanceWeight = 1.5;
  double hrWeight = 0.5;
  double routeWeight = 1.5;
  double durationTolerance = 0.3;
  double distanceTolerance = 0.2;
  double hrTolerance = 0.2;
};

struct GenericSimilarityOptions {
  bool filterBySameType = true;
  double threshold = 0.5;
  int maxResults = 20;
  double distanceTol = 1000.0;
  double durationTol = 0.3;
  SimilarityWeights weights;
};

// The one set of options every lookup uses.
const GenericSimilarityOptions& defaultSimilarityOptions();

struct SessionSimilarityScore {
  double overallScore = 0.0;
  double typeScore = 0.0;
  double durationScore = 0.0;
  double distanceScore = 0.0;
  double hrScore = 0.0;
  double routeScore = 0.0;
  bool hasRouteData = false;
  double typeWeight = 0.0;
  double durationWeight = 0.0;
  double distanceWeight = 0.0;
  double hrWeight = 0.0;
  double routeWeight = 0.0;

  Json toMap() const;
  QString toString() const;
};

struct GeoPoint {
  double latitude;
  double longitude;
};

class HaversineDistanceCalculator {
 public:
  // Metres on a sphere of radius 6.371e6 m.
  double calculate(const GeoPoint& a, const GeoPoint& b) const;
};

class SessionSimilarityScorer {
 public:
  explicit SessionSimilarityScorer(SimilarityWeights weights = {}) : weights_(weights) {}

  SessionSimilarityScore calculateSimilarity(const TrainingSession& target, const TrainingSession& candidate) const;

  double typeScore(const QString& a, const QString& b) const;
  double durationScore(qint64 targetSeconds, qint64 candidateSeconds) const;
  double distanceScore(double target, double candidate) const;
  double hrScore(qint64 target, qint64 candidate) const;
  // Every position of every lap of every sub-session, in order.
  static std::vector<GeoPoint> extractRoutePoints(const TrainingSession& session);
  // At most 20 points, evenly spaced by index.
  static std::vector<GeoPoint> sampleRoutePoints(const std::vector<GeoPoint>& track);
  // exp(-mean nearest distance / 1000 m), from the first track's points to the second's.
  double routeSimilarity(const std::vector<GeoPoint>& first, const std::vector<GeoPoint>& second) const;

 private:
  SimilarityWeights weights_;
  HaversineDistanceCalculator haversine_;
};

// The pre-filter's test: distance within distanceTol metres and duration within durationTol of
// the target's (both durations 0 passes).
bool passesPreFilter(const TrainingSession& target, const TrainingSession& candidate,
                     const GenericSimilarityOptions& options, QString* reason = nullptr);

}  // namespace vadavuv::training::similarity
