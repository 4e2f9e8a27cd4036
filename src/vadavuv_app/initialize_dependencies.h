#pragma once

namespace vadavuv::app {
struct AppServices;
}
namespace vadavuv::app {

// The start-up registrations of every library's services, in their fixed order, into
// `root` only; later services look up earlier ones. Not guarded: an exception ends it and
// the registrations made so far stay. The services the steps share are in registered_services.h.
// The settings notifier and the athlete settings notifier are made and registered as soon as
// their stores are, for the run: each closure made after them is handed them.
void initializeDependencies(AppServices& root);

}  // namespace vadavuv::app
