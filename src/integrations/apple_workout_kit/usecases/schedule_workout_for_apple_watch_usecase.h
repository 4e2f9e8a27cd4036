#pragma once

#include <memory>

namespace vadavuv::integrations {

class AppleWorkoutSchedulerClient;
class AppleWorkoutService;

// Registered with its services; it offers no operation until the watch can be reached.
class ScheduleWorkoutForAppleWatchUseCase {
 public:
  ScheduleWorkoutForAppleWatchUseCase(std::shared_ptr<AppleWorkoutService> service, std::shared_ptr<AppleWorkoutSchedulerClient> client)
      : service_(std::move(service)), client_(std::move(client)) {}

 private:
  std::shared_ptr<AppleWorkoutService> service_;
  std::shared_ptr<AppleWorkoutSchedulerClient> client_;
};

}  // namespace vadavuv::integrations
