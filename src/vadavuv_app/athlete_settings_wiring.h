#pragma once

#include <QString>

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The athlete-settings entries of `registry`, in their order: the file store over
// `settingsDirectory` (made now), the zone update use case over it (lazy) and the form
// controller (lazy). Keys already registered keep their first object.
void registerAthleteSettingsServices(ServiceRegistry& registry, const QString& settingsDirectory);

}  // namespace vadavuv::app
