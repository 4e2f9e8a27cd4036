#pragma once

#include <QString>

#include <memory>

namespace vadavuv::app {
struct AppServices;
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
void registerDashboardServices(AppServices& root, const QString& settingsDirectory);

// What the dashboard's tiles, contents and dialogs use, looked up in `root` when called.
home::DashboardWidgetServices dashboardWidgetServicesFrom(AppServices& root);

// The tiles' clock for the whole run (registered at the first call): the system clock while its
// `now` is empty; a journey pins the day by setting it.
std::shared_ptr<ui::components::WidgetClock> registerWidgetClock(AppServices& root);

}  // namespace vadavuv::app
