#pragma once

#include "features/routes/data/route_tables.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::routes {

struct RoutePoint;

enum class GarminCourseSportType { running, cycling, hiking, other };

// "running", "run" -> running; "cycling", "bike", "biking" -> cycling; "hiking", "hike" -> hiking
// (any letter case); everything else -> other.
GarminCourseSportType garminCourseSportTypeFromString(const QString& sportType);
// The text the backend's course interface takes as "sportType".
QString garminCourseSportTypeText(GarminCourseSportType type);

struct GarminCoursePoint {
  double latitude = 0.0;
  double longitude = 0.0;
  std::optional<double> elevation;
  std::optional<double> distanceFromStart;

  Json toJson() const;
};

struct GarminCourse {
  QString courseName;
  GarminCourseSportType sportType = GarminCourseSportType::other;
  std::vector<GarminCoursePoint> coursePoints;
  double distanceInMeters = 0.0;
  std::optional<double> elevationGainInMeters;

  Json toJson() const;
};

namespace GarminCourseMapper {

// At least one point and a name and sport type that are not blank.
bool canExportRoute(const routes::SavedRoute& route, const std::vector<RoutePoint>& points);
// Raises std::invalid_argument "Route must have at least one point" without points.
GarminCourse routeToGarminCourse(const routes::SavedRoute& route, const std::vector<RoutePoint>& points);
// Sum of the rises between consecutive points that have an elevation.
double calculateElevationGain(const std::vector<RoutePoint>& points);

}  // namespace GarminCourseMapper

}  // namespace vadavuv::routes
