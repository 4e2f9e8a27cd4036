#pragma once

#include <memory>

namespace vadavuv {

class ServiceRegistry;
namespace db {
class VadavuvDatabase;
}

// The start-up registrations of every library's services, in their fixed order, into
// `registry` only; later services look up earlier ones. Not guarded: an exception ends it and
// the registrations made so far stay.
void initializeDependencies(ServiceRegistry& registry);
void initializeDependencies();

// The relational database over its default file in the app folder.
std::shared_ptr<db::VadavuvDatabase> createDefaultDatabase();
// Builds the default database and registers it (first one wins); returns the registered one.
std::shared_ptr<db::VadavuvDatabase> registerDefaultDatabase(ServiceRegistry& registry);

}  // namespace vadavuv
