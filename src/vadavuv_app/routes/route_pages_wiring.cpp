#include "vadavuv_app/routes/route_pages_wiring.h"
#include "vadavuv_app/app_services.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/routes/export/garmin/backend_json_client.h"
#include "features/routes/export/garmin/garmin_course_api_service.h"
#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/screens/my_routes_list_page.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "features/routes/use_cases/route_match_events.h"
#include "vadavuv_app/training_wiring.h"
#include "http/backend_client.h"
#include "navigation/commands/command_services.h"
#include "utils/uuid.h"

namespace vadavuv::app {

routes::RoutePageServices routePageServicesFrom(ServiceRegistry& registry) {
  routes::RoutePageServices services;
  services.database = appServices(registry).database;
  if (auto store = appServices(registry).analyticalStore; store && store->isInitialized()) services.store = store;
  services.uuid = appServices(registry).identifiers;
  services.map = sessionMapServicesFrom(registry);
  services.matchEvents = appServices(registry).analyses.routeMatchEvents;
  if (auto integrations = registry.tryFind<ui::components::IntegrationCommands>()) {
    services.isGarminConnected = [integrations] { return integrations->isIntegrationActive(QStringLiteral("garmin")); };
  }
  auto backend = appServices(registry).backend.client;
  if (auto database = services.database; database && backend) {
    services.exportToGarmin = [database, backend](const std::vector<routes::RoutePoint>& points,
                                                  const routes::SavedRoute& route) {
      routes::GarminCourseApiService api(std::make_shared<routes::HttpBackendJsonClient>(backend));
      return routes::GarminCourseExportService(api).exportRoute(*database, points, route);
    };
  }
  services.openInDetail = [screens = trainingSessionScreens(registry)](QWidget* screen, const QString& title) {
    screens.openInDetail(screen, title);
  };
  return services;
}

QWidget* buildMyRoutesListPage(ServiceRegistry& registry, std::function<void()> goToSessions) {
  return routes::buildMyRoutesListPage(appServices(registry).screens.myRoutes, routePageServicesFrom(registry),
                                       std::move(goToSessions));
}

void openRouteDetailPage(ServiceRegistry& registry, const routes::SavedRoute& route) {
  routes::openRouteDetailPage(routePageServicesFrom(registry), route);
}

}  // namespace vadavuv::app
