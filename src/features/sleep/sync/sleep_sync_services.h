#pragma once

// What the provider sleep syncs and savers work with: the relational database (rows), the
// analytical store (series; null when it did not open) and the device registry.
namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::devices {
class DeviceService;
}

namespace vadavuv::sleep {

struct SleepStores {
  db::Database& database;
  duck::DuckDBService* samples = nullptr;
};

}  // namespace vadavuv::sleep
