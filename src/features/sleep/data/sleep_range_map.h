#pragma once

// The sleep rows of the metric query: one flat row per stored night with "sleep." keys,
// "integration" and "sleep.calendar_date". Oura, Polar and Apple Health are read with one
// statement each that selects only the columns the requested variables need (column names come
// from the constant definition tables below, every value is bound); Garmin nights go through the
// Sleep record's domain-prefixed form. Durations are seconds for every provider (Apple Health's
// minutes are converted). A failed statement or mapping fails the read.
#include "core/query_row.h"
#include "features/sleep/model/sleep.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
class Row;
}  // namespace vadavuv::db

namespace vadavuv::sleep {

struct SleepMetricDefinition {
  const char* name;
  const char* column;  // nullptr for a computed variable
  SleepMetricValueType valueType;
  std::vector<const char*> aliases;
  bool computed = false;
};

const std::vector<SleepMetricDefinition>& appleHealthSleepMetricDefinitions();
const std::vector<SleepMetricDefinition>& polarSleepMetricDefinitions();
const std::vector<SleepMetricDefinition>& ouraSleepMetricDefinitions();
// Worked out from the start, end and day of every provider's row.
const std::vector<SleepMetricDefinition>& commonComputedSleepMetricDefinitions();

using SleepColumnTypes = QHash<QString, SleepMetricValueType>;

struct SleepQuerySelection {
  QStringList columns;  // base columns, then the requested ones, no repeats
  SleepColumnTypes columnTypes;
  QSet<QString> requestedFields;  // canonical names with a definition, computed ones included
};

// "sleep.duration" gives "duration", "duration" itself; names of three parts or more give nothing.
QStringList extractFieldNamesFromVariables(const QStringList& variables);

QHash<QString, const SleepMetricDefinition*> buildSleepMetricDefinitionLookup(
    const std::vector<const SleepMetricDefinition*>& definitions);
QHash<QString, QStringList> buildSleepColumnToCanonicalFieldMap(const std::vector<SleepMetricDefinition>& definitions);

SleepQuerySelection buildSleepQuerySelection(const SleepColumnTypes& baseColumnTypes, const QStringList& baseColumns,
                                             const std::vector<SleepMetricDefinition>& definitions,
                                             const std::optional<QStringList>& requestedFields);

// One result row as "sleep.<name>" keys (each name its column maps to), the date column also as
// "date" and the id column as "id"; null values left out. minuteColumns hold whole minutes,
// written as seconds.
Json buildCanonicalSleepRowFromQuery(const QHash<QString, QStringList>& columnToVariableMap,
                                     const SleepColumnTypes& columnTypes, const QStringList& columns,
                                     const QString& dateColumn, const QString& idColumn, const db::Row& row,
                                     const QSet<QString>& skippedColumns = {}, const QSet<QString>& minuteColumns = {});

void addSleepProviderMetadata(Json& row, const QString& provider, const std::optional<QString>& sourceId = std::nullopt,
                              const std::optional<QString>& sourceName = std::nullopt);
void addCommonComputedSleepFields(Json& row, const QSet<QString>& requestedFields);

// "garmin.sleep.x" -> "sleep.x"; other keys stay.
Json convertToDomainPrefixed(const Json& row);
// Keys without a point, other than "integration", "id", "date" and "tags", get "sleep.".
Json addSleepPrefix(const Json& row);
// Adds "sleep.calendar_date" from "sleep.date", "date" or "sleep.start_time" when missing.
Json enrichSleepRowCalendarDate(Json row);

// The providers' own readers; `variables` are plain field names.
std::vector<Json> getOuraSleepForRangeWithSampleFilter(db::Database& database, const QDateTime& start,
                                                       const QDateTime& end, const QStringList& variables,
                                                       bool longSleepOnly = false);
std::vector<Json> getPolarSleepForRangeWithSampleFilter(db::Database& database, const QDateTime& start,
                                                        const QDateTime& end, const QStringList& variables);
std::vector<Json> getAppleHealthSleepForRangeWithSampleFilter(db::Database& database, const QDateTime& start,
                                                              const QDateTime& end, const QStringList& variables);

struct SleepRangeMapOptions {
  bool getSamples = false;  // accepted; no series are read here
  std::optional<QString> integration;
  std::optional<QStringList> integrations;
  bool longSleepOnly = false;
  QStringList variables;  // metric names
};

// Rows of every requested provider (in any letter case; none or an empty list: Oura, Polar,
// Garmin, Apple Health), in that order, each provider's latest start first.
core::QueryRows getSleepForRangeMap(db::Database& database, const QDateTime& start, const QDateTime& end,
                                    const SleepRangeMapOptions& options = {});

}  // namespace vadavuv::sleep
