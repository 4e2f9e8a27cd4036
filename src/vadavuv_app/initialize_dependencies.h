#pragma once

namespace vadavuv::app {

struct AppServices;

// The start-up's making of every library's services, in their fixed order, into `root` only;
// later services read earlier ones. Not guarded: an exception ends it and what was made so far
// stays. The services the steps share are in registered_services.h. The settings notifier and the
// athlete settings notifier are made as soon as their stores are, for the run: each closure made
// after them is handed them.
void initializeDependencies(AppServices& root);

}  // namespace vadavuv::app
