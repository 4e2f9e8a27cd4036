/*
 * Makes the controllers of the information pages over one shared services object and starts them
 * before returning them. The services pointer must not be null, since Apple Health's arguments are
 * read through it. The returned struct shares ownership, so the controllers live as long as some
 * copy of it does.
 */
#include "integrations/screens/integration_info_controllers.h"

#include "integrations/screens/apple_health/apple_health_integration_info.h"
#include "integrations/screens/intervals_integration_info_controller.h"

namespace vadavuv::integrations {

IntegrationInfoControllers IntegrationInfoControllers::create(
    const std::shared_ptr<IntegrationScreenServices>& services) {
  IntegrationInfoControllers controllers;
  controllers.oura = std::make_shared<OuraIntegrationInfoController>(services);
  controllers.polar = std::make_shared<PolarIntegrationInfoController>(services);
  controllers.garmin = std::make_shared<GarminIntegrationInfoController>(services);
  controllers.intervals = std::make_shared<IntervalsIntegrationInfoController>(services);
  // The casts give the braced list one element type, as the smart pointers hold different classes.
  for (IntegrationInfoController* c : {static_cast<IntegrationInfoController*>(controllers.oura.get()),
                                       static_cast<IntegrationInfoController*>(controllers.polar.get()),
                                       static_cast<IntegrationInfoController*>(controllers.garmin.get())}) {
    c->onInit();
  }
  controllers.intervals->onInit();
  controllers.appleHealth = std::make_shared<AppleHealthIntegrationInfoController>(
      services, services->appleHealthAvailable, services->metrics);
  controllers.appleHealth->checkPermissions();
  return controllers;
}

}  // namespace vadavuv::integrations
