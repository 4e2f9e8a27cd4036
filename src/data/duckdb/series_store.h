#pragma once

#include "data/duckdb/series_upsert.h"

#include <vector>

namespace vadavuv::duck {

// The save and range read the step and MET stores share, on the registered analytical service.
// `label` names the series in log lines ("step", "MET").
void saveSeriesSamples(SeriesTable table, const QString& label, const std::vector<SeriesPoint>& points);
std::vector<SeriesRow> getSeriesSamplesForRange(SeriesTable table, const QString& label, const QDateTime& from,
                                                const QDateTime& to);

}  // namespace vadavuv::duck
