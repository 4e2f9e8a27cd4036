#pragma once

#include <memory>

namespace vadavuv::sleep {
class SleepChartsController;
struct RecentSleepCardServices;
struct SleepDetailsServices;
}  // namespace vadavuv::sleep

namespace vadavuv::app {

struct AppServices;

// The root's one charts controller, made at the first call where the start-up did not.
std::shared_ptr<sleep::SleepChartsController> sleepChartsControllerFrom(AppServices& root);

// A night's details page's stores and charts controller, as `root` holds them now.
sleep::SleepDetailsServices sleepDetailsServicesFrom(AppServices& root);

// The Recent Sleep card's stores; what its full-screen view uses is looked up when it opens.
sleep::RecentSleepCardServices recentSleepCardServicesFrom(AppServices& root);

}  // namespace vadavuv::app
