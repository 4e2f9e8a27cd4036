/*
 * Keeps the fixture's database in the service registry while a test runs.
 */
#include "support/duckdb_test_support.h"

#include "dependency_injection/service_registry.h"

namespace vadavuv::duck::testing {

void RegisteredDuckDBFixture::SetUp() {
  DuckDBFixture::SetUp();
  ServiceRegistry::instance().remove<DuckDBService>();
  ServiceRegistry::instance().put<DuckDBService>(service_);
}

void RegisteredDuckDBFixture::TearDown() {
  // Removed before the base closes it, so lookups cannot find a closed service.
  ServiceRegistry::instance().remove<DuckDBService>();
  DuckDBFixture::TearDown();
}

}  // namespace vadavuv::duck::testing
