#include "data/duckdb/hr/hr_samples.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::duck {

namespace {
std::shared_ptr<DuckDBConnection> connectionOrNull(DuckDBService* service) {
  return isInitialized(service) ? service->getConnection() : nullptr;
}
}  // namespace

std::vector<SeriesPoint> toSeriesPoints(const std::vector<ContinuousHrData>& list) {
  std::vector<SeriesPoint> points;
  for (const ContinuousHrData& day : list) {
    for (const auto& [time, hr] : day.data) points.push_back(SeriesPoint{day.integration, time, static_cast<double>(hr)});
  }
  return points;
}

void saveHrSamples(DuckDBService* service, const std::vector<ContinuousHrData>& list) {
  auto connection = connectionOrNull(service);
  if (!connection) return;
  try {
    upsertSeries(*connection, SeriesTable::hr, toSeriesPoints(list));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save HR samples to DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

std::vector<SeriesRow> getHrSamplesForRange(DuckDBService* service, const QDateTime& from, const QDateTime& to, const QString& integration) {
  auto connection = connectionOrNull(service);
  if (!connection) return {};
  try {
    return readSeriesRange(*connection, SeriesTable::hr, from, to, integration);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("DuckDB HR query failed: ") + QString::fromUtf8(e.what()),
                        QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace vadavuv::duck
