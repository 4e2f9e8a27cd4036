// Entry points of the route screens: their services come from the registry.
#include "navigation/commands/command_services.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "http/backend_client.h"
#include "features/routes/screens/my_routes_list_page.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/routes/screens/components/route_widgets.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "features/routes/export/garmin/backend_json_client.h"
#include "features/routes/export/garmin/garmin_course_api_service.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "utils/uuid.h"

namespace vadavuv::routes {

namespace {

RoutePageServices routePageServicesFrom(ServiceRegistry& registry) {
  RoutePageServices services;
  services.database = registry.tryFind<db::VadavuvDatabase>();
  services.store = [&registry]() -> std::shared_ptr<duck::DuckDBService> {
    auto store = registry.tryFind<duck::DuckDBService>();
    return store && store->isInitialized() ? store : nullptr;
  };
  services.uuid = registry.tryFind<Uuid>();
  services.map = training::sessionMapServicesFrom(registry);
  if (auto integrations = registry.tryFind<ui::components::IntegrationCommands>()) {
    services.isGarminConnected = [integrations] { return integrations->isIntegrationActive(QStringLiteral("garmin")); };
  }
  auto backend = registry.tryFind<http::BackendClient>();
  if (auto database = services.database; database && backend) {
    services.exportToGarmin = [database, backend](const std::vector<RoutePoint>& points, const SavedRoute& route) {
      GarminCourseApiService api(std::make_shared<HttpBackendJsonClient>(backend));
      return GarminCourseExportService(api).exportRoute(*database, points, route);
    };
  }
  services.openInDetail = [](QWidget* screen, const QString& title) { training::openInDetail(screen, title); };
  return services;
}

}  // namespace

QWidget* buildMyRoutesListPage(ServiceRegistry& registry, std::function<void()> goToSessions) {
  auto controller = registry.tryFind<MyRoutesController>();
  if (!controller) {
    return centredText(QStringLiteral("Failed to load routes: the database is not open"), nullptr,
                       QStringLiteral("routesUnavailable"));
  }
  return new MyRoutesListPage(std::move(controller), routePageServicesFrom(registry), std::move(goToSessions));
}

void openRouteDetailPage(ServiceRegistry& registry, const SavedRoute& route) {
  training::openInDetail(new RouteDetailPage(route, routePageServicesFrom(registry)), route.name);
}

}  // namespace vadavuv::routes
