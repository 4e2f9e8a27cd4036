#pragma once

#include "data/duckdb/continuous_hr/continuous_hr_data.h"
#include "data/duckdb/series_upsert.h"

#include <QtGlobal>

#include <unordered_map>
#include <vector>

namespace vadavuv::duck {

class DuckDBService;

std::vector<SeriesPoint> toSeriesPoints(const std::vector<ContinuousHrData>& list);

// Upserts the points into hr_samples. A failing service lookup or write is raised.
void saveHrSamples(DuckDBService* service, const std::vector<ContinuousHrData>& list);

// One integration's stored heart rate with fromMs <= time <= toMs (ms since the epoch), by instant;
// what lets an import leave a day already stored untouched. Empty without the analytical database
// or on a failed query (logged): the caller then writes everything.
std::unordered_map<qint64, int> getStoredHrByInstant(DuckDBService* service, const QString& integration, qint64 fromMs,
                                                     qint64 toMs);

// One integration's heart rate with from <= time < to; empty without the analytical database
// or on a failed query (logged).
std::vector<SeriesRow> getHrSamplesForRange(DuckDBService* service, const QDateTime& from, const QDateTime& to, const QString& integration);

}  // namespace vadavuv::duck
