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

// Instants in ms since the epoch, from <= t < to.
struct SeriesRange {
  qint64 fromMs = 0;
  qint64 toMs = 0;
};

// Replaces one integration's points of `table` within the ranges by `points`, in the caller's
// transaction, so that writing a day again gives the same rows; returns the rows it removed, for
// restoreSeriesRanges. Raises on failure.
std::vector<DuckRow> replaceSeriesRanges(DuckDBConnection& connection, SeriesTable table, const QString& integration,
                                         const std::vector<SeriesRange>& ranges, const std::vector<SeriesPoint>& points);
// Puts back within the ranges the rows replaceSeriesRanges removed, in the caller's transaction.
void restoreSeriesRanges(DuckDBConnection& connection, SeriesTable table, const QString& integration,
                         const std::vector<SeriesRange>& ranges, const std::vector<DuckRow>& removed);

// Points of one integration with from <= timestamp < to, in time order; prints the timing line.
std::vector<SeriesRow> readSeriesRange(DuckDBConnection& connection, SeriesTable table, const QDateTime& from,
                                       const QDateTime& to, const QString& integration);

}  // namespace vadavuv::duck
