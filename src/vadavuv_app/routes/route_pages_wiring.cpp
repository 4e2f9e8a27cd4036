/*
 * Collects what the route screens need from the root and opens those screens with it. Each call of
 * the two page functions gathers the services afresh, so a page sees what the root held when it
 * was opened. Optional parts are left empty when their service is missing.
 */
#include "vadavuv_app/routes/route_pages_wiring.h"

#include "integrations/base_sync.h"
#include "vadavuv_app/app_services.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/routes/export/garmin/backend_json_client.h"
#include "features/routes/export/garmin/garmin_course_api_service.h"
#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/screens/my_routes_list_page.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "features/routes/use_cases/route_match_events.h"
#include "vadavuv_app/training_wiring.h"
#include "http/backend_client.h"
#include "navigation/commands/command_services.h"
#include "navigation/page_navigator.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "utils/uuid.h"

namespace vadavuv::app {

routes::RoutePageServices routePageServicesFrom(AppServices& root) {
  routes::RoutePageServices services;
  services.database = root.database;
  // A store that exists but is not initialised is treated as absent, so services.store is either
  // null or was ready at this moment.
  if (auto store = root.analyticalStore; store && store->isInitialized()) services.store = store;
  services.uuid = root.identifiers;
  services.map = sessionMapServicesFrom(root);
  services.matchEvents = root.analyses.routeMatchEvents;
  if (auto integrations = root.integrations.dispatcher) {
    // Asked on each call, so a connection made after the page was opened counts.
    services.isGarminConnected = [integrations] { return integrations->isIntegrationActive(QStringLiteral("garmin")); };
  }
  auto backend = root.backend.client;
  // Export needs both the database and the backend client; if either is missing, exportToGarmin
  // stays an empty function.
  if (auto database = services.database; database && backend) {
    services.exportToGarmin = [database, backend](const std::vector<routes::RoutePoint>& points,
                                                  const routes::SavedRoute& route) {
      // The API object is a local that the export service uses during this one call. The captured
      // shared pointers keep the database and client alive as long as the callback exists.
      routes::GarminCourseApiService api(std::make_shared<routes::HttpBackendJsonClient>(backend));
      return routes::GarminCourseExportService(api).exportRoute(*database, points, route);
    };
  }
  services.openInDetail = [screens = trainingSessionScreens(root)](QWidget* screen, const QString& title) {
    screens.openInDetail(screen, title);
  };
  // The phone rule of screens opened in detail: there the route page is a pushed page of its own.
  services.pushFullPage = [dialogs = registerDialogHost(root)](QWidget* page) {
    // Looked up when a page is pushed, since the shell may attach its navigator after these
    // services were made.
    navigation::PageNavigator* navigator = dialogs->pageNavigator();
    // False means that nothing was pushed and the page was not touched. The navigator's own size
    // decides, not the screen's.
    if (!navigator || !ui::app_layout::isMobileSize(static_cast<const QWidget*>(navigator))) return false;
    navigator->push(page);
    return true;
  };
  services.closeFullPage = [](QWidget* page) {
    // A page that is in no navigator is left alone.
    if (navigation::PageNavigator* navigator = navigation::PageNavigator::of(page)) navigator->removePage(page);
  };
  return services;
}

QWidget* buildMyRoutesListPage(AppServices& root, std::function<void()> goToSessions) {
  // The list works on the controller in the root, which is passed as it stands and not created
  // here.
  return routes::buildMyRoutesListPage(root.screens.myRoutes, routePageServicesFrom(root),
                                       std::move(goToSessions));
}

void openRouteDetailPage(AppServices& root, const routes::SavedRoute& route) {
  routes::openRouteDetailPage(routePageServicesFrom(root), route);
}

}  // namespace vadavuv::app
