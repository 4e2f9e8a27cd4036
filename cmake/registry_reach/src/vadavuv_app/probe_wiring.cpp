// The application's wiring reads the registry.
#include "dependency_injection/service_registry.h"

void wireProbe() { vadavuv::ServiceRegistry::instance(); }
