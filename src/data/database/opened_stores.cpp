/*
 * Takes in both stores and signals on the first call only.
 */
#include "data/database/opened_stores.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"

namespace vadavuv::db {

void OpenedStores::setOpened(std::shared_ptr<Database> database, std::shared_ptr<duck::DuckDBService> analytical) {
  database_ = std::move(database);
  analytical_ = std::move(analytical);
  const bool first = !ready_;
  ready_ = true;
  // Emitted last, so directly connected slots already see both pointers and isReady().
  if (first) Q_EMIT ready();
}

}  // namespace vadavuv::db

#include "moc_opened_stores.cpp"
