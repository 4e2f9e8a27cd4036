#pragma once

#include <QString>

#include <memory>

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::home {
struct DashboardWidgetServices;
}
namespace vadavuv::ui::components {
struct WidgetClock;
}

namespace vadavuv::app {

// The dashboard files over `settingsDirectory` (as AbstractDashboardRepository) and the four
// use cases on them. Keys already registered keep their first object.
void registerDashboardServices(ServiceRegistry& registry, const QString& settingsDirectory);

// What the dashboard's tiles, contents and dialogs use, looked up in `registry` when called.
home::DashboardWidgetServices dashboardWidgetServicesFrom(ServiceRegistry& registry);

// The tiles' clock for the whole run (registered at the first call): the system clock while its
// `now` is empty; a journey pins the day by setting it.
std::shared_ptr<ui::components::WidgetClock> registerWidgetClock(ServiceRegistry& registry);

}  // namespace vadavuv::app
