#pragma once

#include <functional>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations {

// Where the provider runs store what they fetch, looked up when a run starts (the databases open
// after the syncs are registered). A run without a relational database fails.
struct ProviderStores {
  std::function<db::Database*()> database;
  // The analytical store; null when it did not open.
  std::function<duck::DuckDBService*()> samples;
};

}  // namespace vadavuv::integrations
