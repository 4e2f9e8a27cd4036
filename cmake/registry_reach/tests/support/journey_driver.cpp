// A journey driver that reaches the process's registry: refused, the application hands it its
// objects by name.
#include "dependency_injection/service_registry.h"

void probeDriver() { vadavuv::ServiceRegistry::instance().reset(); }
