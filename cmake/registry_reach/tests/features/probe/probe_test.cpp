// A library's test that reaches the process's registry: refused.
#include "dependency_injection/service_registry.h"

void probeTest() { vadavuv::ServiceRegistry::instance().reset(); }
