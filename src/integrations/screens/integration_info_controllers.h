#pragma once

#include <memory>

#include "integrations/screens/integration_info_controller.h"

namespace vadavuv::integrations {

class AppleHealthIntegrationInfoController;
// The Intervals.icu page's controller (API key and athlete id, not OAuth).
class IntervalsIntegrationInfoController;

// The information-page controllers, made once at start-up (Oura, Polar, Garmin, Intervals.icu,
// Apple Health); the base controller knows none of them.
struct IntegrationInfoControllers {
  std::shared_ptr<OuraIntegrationInfoController> oura;
  std::shared_ptr<PolarIntegrationInfoController> polar;
  std::shared_ptr<GarminIntegrationInfoController> garmin;
  std::shared_ptr<IntervalsIntegrationInfoController> intervals;
  std::shared_ptr<AppleHealthIntegrationInfoController> appleHealth;

  static IntegrationInfoControllers create(const std::shared_ptr<IntegrationScreenServices>& services);
};

}  // namespace vadavuv::integrations
