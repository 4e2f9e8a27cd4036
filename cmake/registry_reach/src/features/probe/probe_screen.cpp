// A screen that looks its services up itself: the check refuses it.
#include "dependency_injection/service_registry.h"

void openProbe() { vadavuv::ServiceRegistry::instance(); }
