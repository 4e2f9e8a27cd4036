/*
 * Saves and reads MET samples by passing the calls to the shared series store with the MET table
 * and label, keeping no state.
 */
#include "data/duckdb/met/met_samples.h"

#include "data/duckdb/series_store.h"

namespace vadavuv::duck {

void saveMetSamples(DuckDBService* service, const std::vector<SeriesPoint>& points) {
  saveSeriesSamples(service, SeriesTable::met, QStringLiteral("MET"), points);
}

std::vector<SeriesRow> getMetSamplesForRange(DuckDBService* service, const QDateTime& from, const QDateTime& to) {
  return getSeriesSamplesForRange(service, SeriesTable::met, QStringLiteral("MET"), from, to);
}

}  // namespace vadavuv::duck
