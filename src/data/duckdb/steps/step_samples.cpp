#include "data/duckdb/steps/step_samples.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::duck {

namespace {
QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::shared_ptr<DuckDBConnection> connectionOrNull() {
  try {
    auto service = initializedDuckDBService();
    return service ? service->getConnection() : nullptr;
  } catch (const std::exception& e) {
    getLogger().debug(QStringLiteral("DuckDB service not available: ") + what(e));
    return nullptr;
  }
}
}  // namespace

void saveStepSamples(const std::vector<SeriesPoint>& points) {
  try {
    if (auto connection = connectionOrNull()) {
      try {
        if (!points.empty()) {
          upsertSeries(*connection, SeriesTable::steps, points);
          getLogger().debug(QStringLiteral("Saved %1 step samples to DuckDB").arg(points.size()));
        }
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Failed to write step samples to DuckDB: ") + what(e), what(e));
      }
    }
    getLogger().debug(QStringLiteral("Saved step samples"));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving step samples"), what(e));
    throw;
  }
}

std::vector<SeriesRow> getStepSamplesForRange(const QDateTime& from, const QDateTime& to) {
  auto connection = connectionOrNull();
  if (!connection) {
    getLogger().debug(QStringLiteral("DuckDB not available, would query SQLite instead"));
    return {};
  }
  try {
    return readSeriesRange(*connection, SeriesTable::steps, from, to, QStringLiteral("polar"));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("DuckDB step query failed: ") + what(e), what(e));
    return {};
  }
}

}  // namespace vadavuv::duck
