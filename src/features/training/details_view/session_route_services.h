#pragma once

#include "features/training/components/save_route_dialog/save_route_dialog.h"

#include <QString>

#include <functional>
#include <optional>

namespace vadavuv::training {

// The details page's route badge and "Save as My Route": the name of the route the session is
// matched to (none when it has no match) and the saving of its track as a new route. The
// application fills it; without it the page shows neither.
struct SessionRouteServices {
  std::function<std::optional<QString>(const QString& sessionId)> matchedRouteName = {};
  SessionRouteSaver saveRoute = {};
};

}  // namespace vadavuv::training
