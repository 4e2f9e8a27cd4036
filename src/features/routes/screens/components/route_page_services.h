#pragma once

#include "features/training/screens/components/map/session_map_services.h"
#include "features/routes/export/garmin/garmin_course_export_service.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vadavuv {
class Uuid;
}
namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::routes {

struct RoutePoint;
class RouteMatchEvents;

// What the route screens read and write through; the application fills it from its services.
struct RoutePageServices {
  std::shared_ptr<db::Database> database;
  // The analytical store; null when it did not open.
  std::shared_ptr<duck::DuckDBService> store;
  std::shared_ptr<const Uuid> uuid;
  training::SessionMapServices map;
  // Whether Garmin is connected; without it, or when it fails, there is no export button.
  std::function<bool()> isGarminConnected;
  // Sends the route to Garmin as a course. Blocking: the page runs it off the UI thread.
  std::function<GarminCourseExportResult(const std::vector<RoutePoint>&, const SavedRoute&)> exportToGarmin;
  // Each session matched to a route as it is saved; the route's open page shows it.
  std::shared_ptr<RouteMatchEvents> matchEvents;
  // Opens a screen in detail (a detail window or a pushed page), taking ownership of it.
  std::function<void(QWidget* screen, const QString& title)> openInDetail;
  // On a phone-sized window: shows `page` over the whole window, its own bar the only one, and
  // takes ownership; false elsewhere, where a detail window holds the page beside its route.
  std::function<bool(QWidget* page)> pushFullPage;
  // Takes down a page pushFullPage showed and frees it.
  std::function<void(QWidget* page)> closeFullPage;
};

}  // namespace vadavuv::routes
