// A library's test with a registry of its own: allowed.
#include "dependency_injection/service_registry.h"

void probeOwnRegistryTest() { vadavuv::ServiceRegistry registry; }
