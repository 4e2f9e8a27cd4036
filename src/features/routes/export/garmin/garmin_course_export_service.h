#pragma once

#include "features/routes/data/route_tables.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::routes {

class GarminCourseApiService;
struct RoutePoint;

struct GarminCourseExportResult {
  bool success = false;
  std::optional<QString> garminCourseId;
  std::optional<QString> errorMessage;

  static GarminCourseExportResult succeeded(const QString& courseId) { return {true, courseId, std::nullopt}; }
  static GarminCourseExportResult failure(const QString& message) { return {false, std::nullopt, message}; }
};

// Sends a saved route to Garmin Connect as a course: creates it on the first export, updates it
// later and creates it again when the backend no longer knows the stored id; the course id is
// kept on the route. Blocking (run it off the UI thread); never raises.
class GarminCourseExportService {
 public:
  explicit GarminCourseExportService(GarminCourseApiService& api) : api_(api) {}

  GarminCourseExportResult exportRoute(db::Database& database, const std::vector<RoutePoint>& points,
                                       const routes::SavedRoute& route);

 private:
  void updateRouteCourseId(db::Database& database, const routes::SavedRoute& route, const QString& courseId);

  GarminCourseApiService& api_;
};

}  // namespace vadavuv::routes
