#pragma once

#include "features/training/screens/components/save_route_dialog/save_route_dialog.h"

#include <QString>

#include <functional>
#include <optional>

namespace vadavuv::training {

// The details page's route badge, "View My Route" and "Save as My Route": the name of the route
// the session is matched to (none when it has no match), opening that route's page and the
// saving of its track as a new route. The application fills it; without it the page shows none.
struct SessionRouteServices {
  std::function<std::optional<QString>(const QString& sessionId)> matchedRouteName = {};
  std::function<void(const QString& sessionId)> openMatchedRoute = {};
  SessionRouteSaver saveRoute = {};
};

}  // namespace vadavuv::training
