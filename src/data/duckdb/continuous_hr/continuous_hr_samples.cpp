/*
 * Writes days of continuous heart rate into the hr series table by flattening them to points and
 * upserting these in one call.
 */
#include "data/duckdb/continuous_hr/continuous_hr_samples.h"

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/series_upsert.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::duck {

void saveContinuousHrSamples(DuckDBService* service, const std::vector<ContinuousHrData>& list) {
  std::shared_ptr<DuckDBConnection> connection;
  try {
    if (isInitialized(service)) connection = service->getConnection();
  } catch (const std::exception&) {
    // Failing to get a connection ends the save silently, like a missing service; a failure past
    // this point is logged and raised.
    return;
  }
  if (!connection) return;
  try {
    const auto points = toSeriesPoints(list);
    if (!points.empty()) upsertSeries(*connection, SeriesTable::hr, points);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save continuous HR samples to DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace vadavuv::duck
