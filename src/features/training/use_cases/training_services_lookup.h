#pragma once

#include "features/training/data/training_services.h"

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::training {

// For entry points (the import command, start-up, a screen's factory): the training services
// `registry` holds; the ones it lacks stay null.
TrainingServices trainingServicesFrom(ServiceRegistry& registry);

}  // namespace vadavuv::training
