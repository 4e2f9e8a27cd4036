#pragma once

#include <memory>

namespace vadavuv::app {
struct AppServices;
}
namespace vadavuv::sleep {
class SleepChartsController;
struct RecentSleepCardServices;
struct SleepDetailsServices;
}  // namespace vadavuv::sleep

namespace vadavuv::app {

// The shared charts controller (tag "sleep_charts"), registered on first use.
std::shared_ptr<sleep::SleepChartsController> sleepChartsControllerFrom(AppServices& root);

// A night's details page's stores and charts controller, as `root` holds them now.
sleep::SleepDetailsServices sleepDetailsServicesFrom(AppServices& root);

// The Recent Sleep card's stores; what its full-screen view uses is looked up when it opens.
sleep::RecentSleepCardServices recentSleepCardServicesFrom(AppServices& root);

}  // namespace vadavuv::app
