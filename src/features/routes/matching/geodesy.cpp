/*
 * Measures distances between coordinates, and along a track, through GeographicLib's solution of
 * the inverse geodesic problem. The other functions build on geodesicDistance, so its rule for
 * non-finite results holds for them as well.
 */
#include "features/routes/matching/geodesy.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace vadavuv::routes {

double geodesicDistance(const Coordinate& a, const Coordinate& b) {
  double s12 = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, s12);
  // One NaN would otherwise make the whole sum in calculateRouteLength NaN.
  return std::isfinite(s12) ? s12 : 0.0;
}

double roundedDistance(const Coordinate& a, const Coordinate& b) { return std::round(geodesicDistance(a, b)); }

double calculateRouteLength(const std::vector<Coordinate>& points) {
  double total = 0.0;
  // Starting at 1 and looking back avoids size() - 1, which would wrap around for an empty list.
  for (std::size_t i = 1; i < points.size(); ++i) total += geodesicDistance(points[i - 1], points[i]);
  return total;
}

}  // namespace vadavuv::routes
