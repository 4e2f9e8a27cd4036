/*
 * Writes and reads continuous heart rate in the analytical database. Each entry point first asks
 * for a connection and does nothing, or returns empty, when there is none. Failed writes are
 * logged and raised, while failed reads are logged and give an empty result, so callers of the
 * reads cannot tell a failure from missing data.
 */
#include "data/duckdb/hr/hr_samples.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::duck {

namespace {
std::shared_ptr<DuckDBConnection> initializedConnectionOrNull(DuckDBService* service) {
  return isInitialized(service) ? service->getConnection() : nullptr;
}
}  // namespace

// Flattens the per-day series into single points, repeating the integration on each. The day
// itself is dropped, as the timestamp already places the point.
std::vector<SeriesPoint> toSeriesPoints(const std::vector<ContinuousHrData>& list) {
  std::vector<SeriesPoint> points;
  for (const ContinuousHrData& day : list) {
    for (const auto& [time, hr] : day.data) points.push_back(SeriesPoint{day.integration, time, static_cast<double>(hr)});
  }
  return points;
}

void saveHrSamples(DuckDBService* service, const std::vector<ContinuousHrData>& list) {
  auto connection = initializedConnectionOrNull(service);
  if (!connection) return;
  try {
    upsertSeries(*connection, SeriesTable::hr, toSeriesPoints(list));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to save HR samples to DuckDB"), QString::fromUtf8(e.what()));
    throw;
  }
}

// Both ends of the range are included, unlike getHrSamplesForRange, which leaves out its end. The
// bounds arrive in milliseconds and are bound as microseconds, so 1500 becomes 1500000.
std::unordered_map<qint64, int> getStoredHrByInstant(DuckDBService* service, const QString& integration, qint64 fromMs,
                                                     qint64 toMs) {
  std::unordered_map<qint64, int> out;
  auto connection = initializedConnectionOrNull(service);
  if (!connection) return out;
  try {
    connection->queryChunks(
        QStringLiteral("SELECT timestamp, hr FROM hr_samples WHERE source = $1 AND timestamp >= $2 AND timestamp <= $3"),
        {DuckValue{int64_t{sourceToInt(integration)}}, DuckValue{DuckTimestamp{fromMs * 1000}},
         DuckValue{DuckTimestamp{toMs * 1000}}},
        [&](const DuckChunk& chunk) {
          for (std::size_t r = 0; r < chunk.size(); ++r) {
            const auto micros = chunk.timestampMicros(0, r);
            const auto hr = chunk.integer(1, r);
            // Rows lacking a time or a value are skipped. The key is rounded down to the
            // millisecond, so samples stored at 1000200 and 1000900 microseconds share key 1000
            // and the one read last stays.
            if (micros && hr) out[static_cast<qint64>(DuckTimestamp{*micros}.millis())] = static_cast<int>(*hr);
          }
        });
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("DuckDB stored HR query failed"), QString::fromUtf8(e.what()));
    // The query may fail after some chunks were read. Dropping them keeps a partial answer from
    // passing as the full stored range.
    out.clear();
  }
  return out;
}

std::vector<SeriesRow> getHrSamplesForRange(DuckDBService* service, const QDateTime& from, const QDateTime& to, const QString& integration) {
  auto connection = initializedConnectionOrNull(service);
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
