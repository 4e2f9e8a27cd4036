// Entry points of the route screens, on the services the application hands them.
#include "features/routes/screens/components/route_widgets.h"
#include "features/routes/screens/my_routes_list_page.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "features/training/screens/components/detail_screens.h"
#include "l10n/texts/route_texts.h"

namespace vadavuv::routes {

// Without a controller the result is a plain text widget, so callers get a widget to show in both
// cases. It has no parent either way; whoever receives it places it.
QWidget* buildMyRoutesListPage(std::shared_ptr<MyRoutesController> controller, RoutePageServices services,
                               std::function<void()> goToSessions) {
  if (!controller) {
    return centredText(l10n::uiText(l10n::RouteText::routesDatabaseClosed), nullptr,
                       QStringLiteral("routesUnavailable"));
  }
  return new MyRoutesListPage(std::move(controller), std::move(services), std::move(goToSessions));
}

void openRouteDetailPage(RoutePageServices services, const SavedRoute& route) {
  // `openInDetail` has to be taken from `services` before the next line moves them into the page.
  // The page keeps its own copy of the route, so the caller's may go afterwards.
  const training::DetailScreens screens{services.openInDetail, {}};
  training::openInDetail(screens, new RouteDetailPage(route, std::move(services)), route.name);
}

}  // namespace vadavuv::routes
