#pragma once

#include "features/training/model/session_with_tags.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_route.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// Turns sessions into the routes the session map view draws.
struct SessionRouteAdapter {
  static ui::SessionRoute toSessionRoute(const TrainingSessionWithTags& session);
  static std::vector<ui::SessionRoute> toSessionRoutes(const std::vector<TrainingSessionWithTags>& sessions);
};

struct DBScanResult {
  std::vector<std::vector<TrainingSessionWithTags>> clusters;
  std::vector<TrainingSessionWithTags> noise;
};

// Geodesic distance in whole metres.
using DistanceMeasure = std::function<double(const ui::GeoPoint&, const ui::GeoPoint&)>;

// Groups sessions whose routes are similar, in one greedy pass: each session not yet grouped is
// a seed that gathers every later ungrouped session whose sampled route lies on average within
// about 357 m of the seed's (similarity exp(-mean / 1000) of at least 0.7, taken from the seed's
// side only). Groups smaller than `minPoints` are dropped and their members become noise.
class SessionDBScanner {
 public:
  SessionDBScanner(std::vector<TrainingSessionWithTags> sessions, qint64 minPoints, DistanceMeasure distance = {});

  DBScanResult scanUsingRouteSimilarity() const;

  // The steps, apart so the comparisons can run off the UI thread.
  struct Candidate {
    std::size_t sessionIndex = 0;  // the first of the equal records
    std::vector<ui::GeoPoint> sample;
  };
  // The sessions with positions, one per distinct record, with their sampled routes (cheap).
  std::vector<Candidate> candidates() const;
  // Indices into `candidates` of every kept cluster, in order; needs nothing but the samples.
  static std::vector<std::vector<std::size_t>> clusterCandidates(const std::vector<Candidate>& candidates,
                                                                 qint64 minPoints, const DistanceMeasure& distance);
  DBScanResult resultOf(const std::vector<Candidate>& candidates,
                        const std::vector<std::vector<std::size_t>>& clusters) const;

  // At most 10 points: all of up to 10, else those at floor(i * n / 10) for i = 0..9.
  static std::vector<ui::GeoPoint> sampleRoutePoints(const std::vector<ui::GeoPoint>& points);
  // exp(-mean nearest distance from a's points to b's / 1000); 0 when either is empty.
  static double calculateRouteSimilarity(const std::vector<ui::GeoPoint>& a, const std::vector<ui::GeoPoint>& b,
                                         const DistanceMeasure& distance);

 private:
  std::vector<TrainingSessionWithTags> sessions_;
  qint64 minPoints_;
  DistanceMeasure distance_;
};

// Groups in their order: "cluster_<i>" for each cluster, "noise_<session id>" for each session alone.
using OrderedRouteGroups = std::vector<std::pair<QString, std::vector<ui::SessionRoute>>>;
OrderedRouteGroups routeGroupsFromScan(const std::vector<ui::SessionRoute>& routes, const DBScanResult& result);
// The routes of the first group that holds the session; empty when none does.
std::vector<ui::SessionRoute> similarRoutesOf(const OrderedRouteGroups& groups, const QString& sessionId);

// A route's colour: the host's colour for its session (lightened in a dark theme), else the
// theme's route colour, else a hue from a list of ten by the route's position.
QColor multiSessionRouteColor(const std::optional<QColor>& hostColor, bool dark, const std::optional<QColor>& themeColor,
                              int index);
// Blue running, green cycling, purple swimming, orange walking, brown hiking, grey otherwise.
QColor multiSessionSportColor(const QString& sportType);

}  // namespace vadavuv::training
