#pragma once

#include "data/duckdb/series_upsert.h"

#include <vector>

namespace vadavuv::duck {

class DuckDBService;

// The save and range read the step and MET stores share, on `service` (null or not initialized:
// nothing is written, the read is empty). A failed write is logged and raised.
// `label` names the series in log lines ("step", "MET").
void saveSeriesSamples(DuckDBService* service, SeriesTable table, const QString& label, const std::vector<SeriesPoint>& points);
std::vector<SeriesRow> getSeriesSamplesForRange(DuckDBService* service, SeriesTable table, const QString& label, const QDateTime& from,
                                                const QDateTime& to);

}  // namespace vadavuv::duck
