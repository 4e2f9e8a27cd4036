/*
 * Binds the shared series store to the steps table and the "step" name, so writing and range
 * reading address the same table under one name.
 */
#include "data/duckdb/steps/step_samples.h"

#include "data/duckdb/series_store.h"

namespace vadavuv::duck {

void saveStepSamples(DuckDBService* service, const std::vector<SeriesPoint>& points) {
  saveSeriesSamples(service, SeriesTable::steps, QStringLiteral("step"), points);
}

std::vector<SeriesRow> getStepSamplesForRange(DuckDBService* service, const QDateTime& from, const QDateTime& to) {
  return getSeriesSamplesForRange(service, SeriesTable::steps, QStringLiteral("step"), from, to);
}

}  // namespace vadavuv::duck
