#pragma once

namespace vadavuv {

class ServiceRegistry;

// The start-up registrations, in their fixed order; later services look up earlier ones.
// Not guarded: an exception ends it and the registrations made so far stay.
void initializeDependencies(ServiceRegistry& registry);
void initializeDependencies();

}  // namespace vadavuv
