#pragma once

#include <QString>

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The dashboard files over `settingsDirectory` (as AbstractDashboardRepository) and the four
// use cases on them. Keys already registered keep their first object.
void registerDashboardServices(ServiceRegistry& registry, const QString& settingsDirectory);

}  // namespace vadavuv::app
