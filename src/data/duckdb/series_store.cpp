/*
 * Guards the series save and range read against an absent database: both get their connection
 * through one helper that turns a missing service or a failing connection into null. A save then
 * writes nothing and returns normally, while a failure of the write itself is logged and raised
 * again. A read answers with an empty list in both cases, so its caller cannot tell a failed query
 * from a range without samples.
 */
#include "data/duckdb/series_store.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::duck {

namespace {

std::shared_ptr<DuckDBConnection> connectionOrNull(DuckDBService* service) {
  try {
    return isInitialized(service) ? service->getConnection() : nullptr;
  } catch (const std::exception& e) {
    getLogger().debug(QStringLiteral("DuckDB service not available: ") + errorText(e));
    return nullptr;
  }
}
}  // namespace

void saveSeriesSamples(DuckDBService* service, SeriesTable table, const QString& label, const std::vector<SeriesPoint>& points) {
  try {
    if (auto connection = connectionOrNull(service); connection && !points.empty()) {
      upsertSeries(*connection, table, points);
      getLogger().debug(QStringLiteral("Saved %1 %2 samples to DuckDB").arg(points.size()).arg(label));
    }
  } catch (const std::exception& e) {
    // Raised, so that the caller does not count as stored what is not.
    getLogger().error(QStringLiteral("Failed to write %1 samples to DuckDB").arg(label), errorText(e));
    throw;
  }
}

std::vector<SeriesRow> getSeriesSamplesForRange(DuckDBService* service, SeriesTable table, const QString& label, const QDateTime& from,
                                                const QDateTime& to) {
  auto connection = connectionOrNull(service);
  if (!connection) {
    getLogger().debug(QStringLiteral("DuckDB not available, would query SQLite instead"));
    return {};
  }
  try {
    // The integration is fixed here, whatever the table: rows stored under another integration are
    // not part of the answer.
    return readSeriesRange(*connection, table, from, to, QStringLiteral("polar"));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("DuckDB %1 query failed: ").arg(label) + errorText(e), errorText(e));
    return {};
  }
}

}  // namespace vadavuv::duck
