#pragma once

#include "data/duckdb/series_upsert.h"

#include <vector>

namespace vadavuv::duck {

class DuckDBService;

// Upserts the points; a failed write is logged and raised.
void saveMetSamples(DuckDBService* service, const std::vector<SeriesPoint>& points);

// Polar points with from <= time < to; empty without the analytical database or on failure.
std::vector<SeriesRow> getMetSamplesForRange(DuckDBService* service, const QDateTime& from, const QDateTime& to);

}  // namespace vadavuv::duck
