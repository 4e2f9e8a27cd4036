#pragma once

#include <QString>

#include <memory>

namespace vadavuv::home {
struct DashboardWidgetServices;
}
namespace vadavuv::ui::components {
struct WidgetClock;
}

namespace vadavuv::app {

struct AppServices;

// The dashboard files over `settingsDirectory` (as AbstractDashboardRepository) and the four
// use cases on them. What the root holds already stays.
void registerDashboardServices(AppServices& root, const QString& settingsDirectory);

// What the dashboard's tiles, contents and dialogs use, read from `root` when called.
home::DashboardWidgetServices dashboardWidgetServicesFrom(AppServices& root);

// The tiles' clock for the whole run (the root's, made at the first call): the system clock
// while its `now` is empty; a journey pins the day by setting it.
std::shared_ptr<ui::components::WidgetClock> registerWidgetClock(AppServices& root);

}  // namespace vadavuv::app
