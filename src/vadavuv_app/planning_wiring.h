#pragma once

#include <QString>

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The planning files' repositories, the six use cases, the link repository, the linking service
// and the Garmin workout client (when the backend client is registered); keys already registered
// keep their first object.
void registerPlanningServices(ServiceRegistry& registry, const QString& settingsDirectory);

// The palette's stand-ins for the planning page: "Link Planned Session…" and
// "Export Workout as FIT File…".
void registerPlanningCommands(ServiceRegistry& registry);

}  // namespace vadavuv::app
