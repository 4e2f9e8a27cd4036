// A journey that is handed a registry by its driver: refused.
#include "dependency_injection/service_registry.h"

void probeJourney(vadavuv::ServiceRegistry& registry) { registry.reset(); }
