// The application's own test: allowed.
#include "dependency_injection/service_registry.h"

void probeAppTest() { vadavuv::ServiceRegistry::instance().reset(); }
