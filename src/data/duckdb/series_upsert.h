#pragma once

#include "data/duckdb/duckdb_value.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace vadavuv::duck {

class DuckDBConnection;

// One point of a continuous series (heart rate, steps, MET) of one integration.
struct SeriesPoint {
  QString integration;  // name
  QDateTime timestamp;
  double value;
};

// What a range read gives back: the integration name, the time (local) and the value as read.
struct SeriesRow {
  QString integration;
  QDateTime timestamp;
  DuckValue value;
};

enum class SeriesTable { hr, steps, met };

// Upserts all points in one statement on (integration, timestamp); a repeated key in the batch
// keeps its last value. Integer series are truncated toward zero. Raises on failure.
void upsertSeries(DuckDBConnection& connection, SeriesTable table, const std::vector<SeriesPoint>& points);

// Points of one integration with from <= timestamp < to, in time order; prints the timing line.
std::vector<SeriesRow> readSeriesRange(DuckDBConnection& connection, SeriesTable table, const QDateTime& from,
                                       const QDateTime& to, const QString& integration);

}  // namespace vadavuv::duck
