#pragma once

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The start-up registrations of every library's services, in their fixed order, into
// `registry` only; later services look up earlier ones. Not guarded: an exception ends it and
// the registrations made so far stay. The services the steps share are in registered_services.h.
void initializeDependencies(ServiceRegistry& registry);

}  // namespace vadavuv::app
