#pragma once

#include <functional>

class QWidget;

namespace vadavuv::routes {
struct RoutePageServices;
struct SavedRoute;
}  // namespace vadavuv::routes

namespace vadavuv::app {

struct AppServices;

// The route screens' stores, ids, map and Garmin export, as `root` holds them now.
routes::RoutePageServices routePageServicesFrom(AppServices& root);

// The "My Routes" list on the registered routes controller.
QWidget* buildMyRoutesListPage(AppServices& root, std::function<void()> goToSessions);
// A saved route's page in detail.
void openRouteDetailPage(AppServices& root, const routes::SavedRoute& route);

}  // namespace vadavuv::app
