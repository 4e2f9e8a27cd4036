#pragma once

#include <QString>

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::home {
struct DashboardWidgetServices;
}

namespace vadavuv::app {

// The dashboard files over `settingsDirectory` (as AbstractDashboardRepository) and the four
// use cases on them. Keys already registered keep their first object.
void registerDashboardServices(ServiceRegistry& registry, const QString& settingsDirectory);

// What the dashboard's tiles, contents and dialogs use, each looked up in `registry` at its use.
home::DashboardWidgetServices dashboardWidgetServicesFrom(ServiceRegistry& registry);

}  // namespace vadavuv::app
