#pragma once

#include <memory>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations {

// Where the provider runs store what they fetch. A run without a relational database fails.
struct ProviderStores {
  std::shared_ptr<db::Database> database;
  // The analytical store; null when it did not open.
  std::shared_ptr<duck::DuckDBService> samples;
};

}  // namespace vadavuv::integrations
