#pragma once

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The start-up registrations of every library's services, in their fixed order, into
// `registry` only; later services look up earlier ones. Not guarded: an exception ends it and
// the registrations made so far stay. The services the steps share are in registered_services.h.
// The settings notifier and the athlete settings notifier are made and registered as soon as
// their stores are, for the run: each closure made after them is handed them.
void initializeDependencies(ServiceRegistry& registry);

}  // namespace vadavuv::app
