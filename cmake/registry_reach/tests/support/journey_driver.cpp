// The journey driver, the application's harness: allowed.
#include "dependency_injection/service_registry.h"

void probeDriver() { vadavuv::ServiceRegistry::instance().reset(); }
