/*
 * Turns a saved route and its points into the course object and JSON that the backend takes. The
 * mapper fills a GarminCourse from the route, falling back to the points where the route has no
 * stored totals, and toJson then writes it out. Optional values that are not set are left out of
 * the JSON instead of being sent as null or 0. canExportRoute is meant to be asked first, since
 * routeToGarminCourse itself rejects only an empty point list.
 */
#include "features/routes/export/garmin/garmin_course.h"

#include "features/routes/data/route_storage.h"

#include <stdexcept>

namespace vadavuv::routes {

GarminCourseSportType garminCourseSportTypeFromString(const QString& sportType) {
  const QString t = sportType.toLower();
  if (t == u"running" || t == u"run") return GarminCourseSportType::running;
  if (t == u"cycling" || t == u"bike" || t == u"biking") return GarminCourseSportType::cycling;
  if (t == u"hiking" || t == u"hike") return GarminCourseSportType::hiking;
  return GarminCourseSportType::other;
}

QString garminCourseSportTypeText(GarminCourseSportType type) {
  switch (type) {
    case GarminCourseSportType::running: return QStringLiteral("RUNNING");
    case GarminCourseSportType::cycling: return QStringLiteral("CYCLING");
    case GarminCourseSportType::hiking: return QStringLiteral("HIKING");
    // No default label, so a compiler that checks enum switches can point out a newly added sport
    // type.
    case GarminCourseSportType::other: break;
  }
  return QStringLiteral("OTHER");
}

Json GarminCoursePoint::toJson() const {
  Json j = Json::object();
  j["latitude"] = latitude;
  j["longitude"] = longitude;
  if (elevation) j["elevation"] = *elevation;
  if (distanceFromStart) j["distanceFromStart"] = *distanceFromStart;
  return j;
}

Json GarminCourse::toJson() const {
  Json points = Json::array();
  for (const auto& p : coursePoints) points.push_back(p.toJson());
  Json j = Json::object();
  j["courseName"] = courseName.toStdString();
  j["sportType"] = garminCourseSportTypeText(sportType).toStdString();
  j["coursePoints"] = std::move(points);
  j["distanceInMeters"] = distanceInMeters;
  if (elevationGainInMeters) j["elevationGainInMeters"] = *elevationGainInMeters;
  return j;
}

namespace GarminCourseMapper {

// An unknown but non-blank sport type passes and is later sent as OTHER; a name of spaces alone
// does not.
bool canExportRoute(const routes::SavedRoute& route, const std::vector<RoutePoint>& points) {
  return !points.empty() && !route.name.trimmed().isEmpty() && !route.sportType.trimmed().isEmpty();
}

double calculateElevationGain(const std::vector<RoutePoint>& points) {
  if (points.size() < 2) return 0.0;
  double gain = 0.0;
  std::optional<double> previous;
  for (const auto& p : points) {
    // A point without elevation is skipped and leaves `previous` alone, so the next rise is
    // measured from the last known height. Elevations 100, none, 105, 103, 110 give 5 + 7 = 12;
    // the drop to 103 adds nothing but becomes the new base.
    if (!p.elevation) continue;
    if (previous && *p.elevation > *previous) gain += *p.elevation - *previous;
    previous = p.elevation;
  }
  return gain;
}

GarminCourse routeToGarminCourse(const routes::SavedRoute& route, const std::vector<RoutePoint>& points) {
  if (points.empty()) throw std::invalid_argument("Route must have at least one point");
  GarminCourse course;
  course.courseName = route.name;
  course.sportType = garminCourseSportTypeFromString(route.sportType);
  for (const auto& p : points) course.coursePoints.push_back({p.latitude, p.longitude, p.elevation, p.distanceFromStart});
  // The route's stored total wins, then the distance at the last point, then 0. back() relies on
  // the empty check above.
  course.distanceInMeters = route.totalDistance.value_or(points.back().distanceFromStart.value_or(0.0));
  const double gain = route.elevationGain.value_or(calculateElevationGain(points));
  // A gain of 0 stays unset, so a flat route and one without elevations both go out without
  // elevationGainInMeters.
  if (gain > 0) course.elevationGainInMeters = gain;
  return course;
}

}  // namespace GarminCourseMapper

}  // namespace vadavuv::routes
