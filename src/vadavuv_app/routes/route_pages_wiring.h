#pragma once

#include <functional>

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::routes {
struct RoutePageServices;
struct SavedRoute;
}  // namespace vadavuv::routes

namespace vadavuv::app {

// The route screens' stores, ids, map and Garmin export, as `registry` holds them now.
routes::RoutePageServices routePageServicesFrom(ServiceRegistry& registry);

// The "My Routes" list on the registered routes controller.
QWidget* buildMyRoutesListPage(ServiceRegistry& registry, std::function<void()> goToSessions);
// A saved route's page in detail.
void openRouteDetailPage(ServiceRegistry& registry, const routes::SavedRoute& route);

}  // namespace vadavuv::app
