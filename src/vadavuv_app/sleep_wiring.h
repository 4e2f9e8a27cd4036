#pragma once

#include <memory>

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::sleep {
class SleepChartsController;
struct RecentSleepCardServices;
struct SleepDetailsServices;
}  // namespace vadavuv::sleep

namespace vadavuv::app {

// The shared charts controller (tag "sleep_charts"), registered on first use.
std::shared_ptr<sleep::SleepChartsController> sleepChartsControllerFrom(ServiceRegistry& registry);

// A night's details page's stores and charts controller, as `registry` holds them now.
sleep::SleepDetailsServices sleepDetailsServicesFrom(ServiceRegistry& registry);

// The Recent Sleep card's stores; what its full-screen view uses is looked up when it opens.
sleep::RecentSleepCardServices recentSleepCardServicesFrom(ServiceRegistry& registry);

}  // namespace vadavuv::app
