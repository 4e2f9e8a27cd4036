/*
 * Reads stored nights for a time range as flat JSON rows keyed "sleep.<name>", so that charts can
 * ask for metrics by name. Oura, Polar and Apple Health share one path: a table description and
 * its metric definitions turn the requested names into a column list, one SELECT runs, and each
 * result row is renamed, labelled and given its computed fields. Garmin nights instead come as
 * typed records that are mapped to JSON and then topped up with further columns.
 * getSleepForRangeMap picks the providers, appends their rows one provider after another without
 * sorting them together, and finally fills in a calendar date. The descriptions, definitions and
 * column maps are function-local statics, built on first use and shared by later calls.
 */
#include "features/sleep/data/sleep_range_map.h"

#include "data/table/database.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/model/sleep_mappers.h"
#include "utils/date_time.h"
#include "utils/time_utils.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::sleep {

namespace {

using VT = SleepMetricValueType;

// Added to the range's end so that a night ending after it is still found: with an end of 10 March
// 00:00, nights ending up to 11 March 00:00 are read.
constexpr qint64 kSleepMapEndReachSeconds = 86'400;
constexpr qint64 kSecondsPerMinute = 60;

// What the shared reader needs to know about one provider's table. The instances are told apart by
// address, so pass them by reference: a copy would get Polar's column map. They are filled by
// position, and the four column names in a row are all QString, so swapping two of them still
// compiles.
struct SleepProviderTable {
  const char* provider;
  const char* table;
  const std::vector<SleepMetricDefinition>& (*definitions)();
  // Holds a type for each of baseColumns. A column without one is read as text, which would leave
  // a time column unusable for the computed fields.
  SleepColumnTypes baseTypes;
  // Selected whatever the caller asks for, because the id, the date, the source label and the
  // computed fields are built from them.
  QStringList baseColumns;
  QString dateColumn;
  QString idColumn;
  // The column compared with the range; in all three tables it is the night's end, while the rows
  // are ordered by its start.
  QString filterColumn;
  QString orderColumn;
  // Columns that are selected but kept out of the JSON row; Apple Health's source columns serve
  // only to build the provider key and label.
  QSet<QString> skipped;
  // Columns stored in minutes, which are multiplied by 60 so that a row's durations are in
  // seconds.
  QSet<QString> minuteColumns;
};

SleepColumnTypes typesOf(std::initializer_list<std::pair<const char*, VT>> columns) {
  SleepColumnTypes t;
  for (const auto& [c, v] : columns) t.insert(QString::fromLatin1(c), v);
  return t;
}

QStringList namesOf(std::initializer_list<const char*> columns) {
  QStringList out;
  for (const char* c : columns) out << QString::fromLatin1(c);
  return out;
}

// The returned reference is also this provider's identity: readProviderSleepRows compares its
// address to decide whether to read the source columns.
const SleepProviderTable& appleHealthSleepTable() {
  static const SleepProviderTable t{
      "apple_health", "apple_health_sleeps", &appleHealthSleepMetricDefinitions,
      typesOf({{"id", VT::stringType}, {"bedtime_start", VT::dateTimeType}, {"bedtime_end", VT::dateTimeType},
               {"day", VT::stringType}, {"source_device_id", VT::stringType}, {"source_name", VT::stringType}}),
      namesOf({"id", "bedtime_start", "bedtime_end", "day", "source_device_id", "source_name"}),
      QStringLiteral("day"), QStringLiteral("id"), QStringLiteral("bedtime_end"), QStringLiteral("bedtime_start"),
      QSet<QString>{QStringLiteral("source_device_id"), QStringLiteral("source_name")},
      // The table keeps whole minutes.
      QSet<QString>{QStringLiteral("total_sleep_duration"), QStringLiteral("rem_sleep_duration"),
                    QStringLiteral("deep_sleep_duration"), QStringLiteral("light_sleep_duration"),
                    QStringLiteral("awake_duration"), QStringLiteral("unrecognized_sleep_duration"),
                    QStringLiteral("time_in_bed"), QStringLiteral("latency")}};
  return t;
}

const SleepProviderTable& ouraSleepTable() {
  static const SleepProviderTable t{
      "oura", "oura_sleeps", &ouraSleepMetricDefinitions,
      typesOf({{"id", VT::stringType}, {"bedtime_start", VT::dateTimeType}, {"bedtime_end", VT::dateTimeType},
               {"day", VT::stringType}}),
      namesOf({"id", "bedtime_start", "bedtime_end", "day"}),
      QStringLiteral("day"), QStringLiteral("id"), QStringLiteral("bedtime_end"), QStringLiteral("bedtime_start"), {}, {}};
  return t;
}

// The "date" column is both date and id here, so a row's "id" is the bare day, such as
// "2024-03-10", without the "-polar" ending that getSleepById's ids carry.
const SleepProviderTable& polarSleepTable() {
  static const SleepProviderTable t{
      "polar", "polar_sleeps", &polarSleepMetricDefinitions,
      typesOf({{"start_time", VT::dateTimeType}, {"end_time", VT::dateTimeType}, {"date", VT::stringType}}),
      namesOf({"start_time", "end_time", "date"}),
      QStringLiteral("date"), QStringLiteral("date"), QStringLiteral("end_time"), QStringLiteral("start_time"), {}, {}};
  return t;
}

// Maps each stored column to the names it fills, built once per provider. The match is by address
// and whatever is neither Apple Health nor Oura gets Polar's map, so a further table needs its own
// branch here.
const QHash<QString, QStringList>& columnMapOf(const SleepProviderTable& table) {
  static const QHash<QString, QStringList> apple = buildSleepColumnToCanonicalFieldMap(appleHealthSleepMetricDefinitions());
  static const QHash<QString, QStringList> oura = buildSleepColumnToCanonicalFieldMap(ouraSleepMetricDefinitions());
  static const QHash<QString, QStringList> polar = buildSleepColumnToCanonicalFieldMap(polarSleepMetricDefinitions());
  if (&table == &appleHealthSleepTable()) return apple;
  if (&table == &ouraSleepTable()) return oura;
  return polar;
}

// Stored times are whole seconds since the epoch, while the date type counts microseconds, hence
// the factor of 1,000,000.
Json sleepLocalTimeValue(qint64 seconds) { return core::dateTimeValue(DateTime::fromMicroseconds(seconds * 1'000'000, false)); }

// Converts one database value to the type its definition states. A value that does not fit, such
// as text in a number column, becomes null instead of an error, and the row builder then leaves
// the key out.
Json readSleepValue(const db::SqlValue& v, VT type) {
  if (db::isNull(v)) return nullptr;
  switch (type) {
    case VT::stringType:
      if (const auto* s = std::get_if<QString>(&v)) return s->toStdString();
      return db::sqlValueToString(v).toStdString();
    case VT::intType:
      if (const auto* i = std::get_if<qint64>(&v)) return *i;
      // Fractions are cut, not rounded, when the definition says integer: a stored 57.9 becomes
      // 57.
      if (const auto* d = std::get_if<double>(&v)) return static_cast<qint64>(std::trunc(*d));
      return nullptr;
    case VT::doubleType:
      if (const auto* d = std::get_if<double>(&v)) return *d;
      if (const auto* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
      return nullptr;
    case VT::dateTimeType:
      if (const auto* i = std::get_if<qint64>(&v)) return sleepLocalTimeValue(*i);
      return nullptr;
    case VT::boolType:
      if (const auto* i = std::get_if<qint64>(&v)) return *i != 0;
      return nullptr;
  }
  return nullptr;
}

// Finds the calendar day in any of the forms a row may hold: a date value, an integer or ISO text.
// An integer counts as milliseconds since the epoch in local time, unlike the seconds kept in the
// tables. Other or unreadable input gives no day.
std::optional<QDate> sleepDayOf(const Json& v) {
  if (const auto dt = core::dateTimeOf(v)) return dt->toQDateTime().date();
  if (v.is_number_integer()) return QDateTime::fromMSecsSinceEpoch(v.get<qint64>(), Qt::LocalTime).date();
  if (v.is_string()) {
    if (const auto parsed = tryParseIsoDateTime(QString::fromStdString(v.get<std::string>()))) return parsed->date();
  }
  return std::nullopt;
}

// Runs the one query behind the Oura, Polar and Apple Health readers. The steps for each row
// depend on their order: the computed fields read the start, end and date that the row builder has
// just written.
std::vector<Json> readProviderSleepRows(db::Database& database, const SleepProviderTable& table, const QDateTime& start,
                                        const QDateTime& end, const QStringList& variables, bool longSleepOnly) {
  const SleepQuerySelection selection =
      buildSleepQuerySelection(table.baseTypes, table.baseColumns, table.definitions(), variables);
  // Column names come from the definition tables only; the values are bound.
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ?")
                    .arg(selection.columns.join(QStringLiteral(", ")), QLatin1String(table.table), table.filterColumn);
  // Bound in the order of the placeholders, start, end and then the type if it is asked for.
  // BETWEEN includes both limits.
  db::SqlArgs args{db::DateTime::toSql(start), db::DateTime::toSql(end.addSecs(kSleepMapEndReachSeconds))};
  // Needs a "type" column in the table, so only the Oura reader passes this flag on; the other two
  // pass false.
  if (longSleepOnly) {
    sql += QStringLiteral(" AND type = ?");
    args.emplace_back(QStringLiteral("long_sleep"));
  }
  sql += QStringLiteral(" ORDER BY %1 DESC").arg(table.orderColumn);
  const auto rows = database.select(sql, args);
  std::vector<Json> out;
  out.reserve(rows.size());
  const bool apple = &table == &appleHealthSleepTable();
  for (const db::Row& row : rows) {
    Json r = buildCanonicalSleepRowFromQuery(columnMapOf(table), selection.columnTypes, selection.columns,
                                             table.dateColumn, table.idColumn, row, table.skipped, table.minuteColumns);
    // Taken from the database row itself, because the source columns are skipped when the JSON row
    // is built. They stay empty for the other providers and for null columns.
    std::optional<QString> sourceId, sourceName;
    if (apple) {
      if (const auto* v = row.find(u"source_device_id"); v && !db::isNull(*v)) sourceId = db::sqlValueToString(*v);
      if (const auto* v = row.find(u"source_name"); v && !db::isNull(*v)) sourceName = db::sqlValueToString(*v);
    }
    addSleepProviderMetadata(r, QString::fromLatin1(table.provider), sourceId, sourceName);
    addCommonComputedSleepFields(r, selection.requestedFields);
    r["integration"] = table.provider;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

// Each entry gives the name in the row, the stored column, the type to read it as and further
// names a caller may use. A further name only helps to find the entry: asking for "hr_avg" reads
// "heart_rate_avg" and yields "sleep.hr_average".
const std::vector<SleepMetricDefinition>& appleHealthSleepMetricDefinitions() {
  static const std::vector<SleepMetricDefinition> d{
      {"start_time", "bedtime_start", VT::dateTimeType, {}},
      {"end_time", "bedtime_end", VT::dateTimeType, {}},
      {"duration", "total_sleep_duration", VT::intType, {"total_sleep_duration"}},
      {"date", "day", VT::stringType, {}},
      {"light_sleep_duration", "light_sleep_duration", VT::intType, {}},
      {"deep_sleep_duration", "deep_sleep_duration", VT::intType, {}},
      {"rem_sleep_duration", "rem_sleep_duration", VT::intType, {}},
      {"awake_duration", "awake_duration", VT::intType, {}},
      {"unrecognized_sleep_duration", "unrecognized_sleep_duration", VT::intType, {}},
      {"total_time_in_bed", "time_in_bed", VT::intType, {"time_in_bed"}},
      {"efficiency", "sleep_efficiency", VT::doubleType, {"sleep_efficiency"}},
      {"latency", "latency", VT::intType, {}},
      {"rem_sleep_percentage", "rem_sleep_percentage", VT::doubleType, {}},
      {"deep_sleep_percentage", "deep_sleep_percentage", VT::doubleType, {}},
      {"light_sleep_percentage", "light_sleep_percentage", VT::doubleType, {}},
      {"awake_percentage", "awake_percentage", VT::doubleType, {}},
      {"hr_average", "heart_rate_avg", VT::intType, {"hr_avg"}},
      {"hr_min", "heart_rate_min", VT::intType, {}},
      {"hr_max", "heart_rate_max", VT::intType, {}},
      {"hrv_average", "hrv_avg", VT::intType, {"hrv_avg"}},
      {"hrv_min", "hrv_min", VT::intType, {}},
      {"hrv_max", "hrv_max", VT::intType, {}},
      {"breathing_average", "breathing_rate_avg", VT::doubleType, {"breathing_rate_avg"}},
      {"breathing_min", "breathing_rate_min", VT::doubleType, {"breathing_rate_min"}},
      {"breathing_max", "breathing_rate_max", VT::doubleType, {"breathing_rate_max"}},
      // The stored stages, so the clock graph's phase modes draw Apple Health nights too.
      {"sleep_phase", "hypnogram_json", VT::stringType, {}},
  };
  return d;
}

// No further names are listed, so a request must use the first name: "light_sleep_duration" is
// found, the column name "light_sleep" is not. Two columns fill two names each:
// "total_interruption_duration" also gives "awake_duration", and "unrecognized_sleep" gives both
// the duration and the stage entry. There is no stored "duration"; it comes from the computed
// definitions.
const std::vector<SleepMetricDefinition>& polarSleepMetricDefinitions() {
  static const std::vector<SleepMetricDefinition> d{
      {"start_time", "start_time", VT::dateTimeType, {}},
      {"end_time", "end_time", VT::dateTimeType, {}},
      {"date", "date", VT::stringType, {}},
      {"light_sleep_duration", "light_sleep", VT::intType, {}},
      {"deep_sleep_duration", "deep_sleep", VT::intType, {}},
      {"rem_sleep_duration", "rem_sleep", VT::intType, {}},
      {"awake_duration", "total_interruption_duration", VT::intType, {}},
      {"unrecognized_sleep_duration", "unrecognized_sleep", VT::intType, {}},
      {"sleep_phase", "hypnogram", VT::stringType, {}},
      {"sleep_score", "sleep_score", VT::intType, {}},
      {"hr_average", "heart_rate_avg", VT::intType, {}},
      {"hr_min", "heart_rate_min", VT::intType, {}},
      {"hr_max", "heart_rate_max", VT::intType, {}},
      {"hrv_average", "hrv_avg", VT::intType, {}},
      {"hrv_min", "hrv_min", VT::intType, {}},
      {"hrv_max", "hrv_max", VT::intType, {}},
      {"breathing_average", "breathing_rate_avg", VT::doubleType, {}},
      {"breathing_min", "breathing_rate_min", VT::doubleType, {}},
      {"breathing_max", "breathing_rate_max", VT::doubleType, {}},
      {"total_interruption_duration", "total_interruption_duration", VT::intType, {}},
      {"short_interruption_duration", "short_interruption_duration", VT::intType, {}},
      {"long_interruption_duration", "long_interruption_duration", VT::intType, {}},
      {"sleep_charge", "sleep_charde", VT::intType, {}},
      {"sleep_goal", "sleep_goal", VT::intType, {}},
      {"sleep_rating", "sleep_rating", VT::intType, {}},
      {"ans_charge", "ans_charge", VT::doubleType, {}},
      {"ans_charge_status", "ans_charge_status", VT::intType, {}},
      {"nightly_recharge_status", "nightly_recharge_status", VT::intType, {}},
      // Stored columns the metric picker offers by name.
      {"continuity", "continuity", VT::doubleType, {}},
      {"continuity_class", "continuity_class", VT::intType, {}},
      {"unrecognized_sleep_stage", "unrecognized_sleep", VT::intType, {}},
      {"sleep_cycles", "sleep_cycles", VT::intType, {}},
      {"group_duration_score", "group_duration_score", VT::doubleType, {}},
      {"group_solidity_score", "group_solidity_score", VT::doubleType, {}},
      {"group_regeneration_score", "group_regeneration_score", VT::doubleType, {}},
      {"beat_to_beat_avg", "beat_to_beat_avg", VT::intType, {}},
      {"beat_to_beat_min", "beat_to_beat_min", VT::intType, {}},
      {"beat_to_beat_max", "beat_to_beat_max", VT::intType, {}},
  };
  return d;
}

// Durations are passed on as stored, since the Oura table lists no minute columns. The "day" and
// "id" columns have no entry here and so reach the row only as "date" and "id", without a "sleep."
// form.
const std::vector<SleepMetricDefinition>& ouraSleepMetricDefinitions() {
  static const std::vector<SleepMetricDefinition> d{
      {"start_time", "bedtime_start", VT::dateTimeType, {}},
      {"end_time", "bedtime_end", VT::dateTimeType, {}},
      {"duration", "total_sleep_duration", VT::intType, {}},
      {"deep_sleep_duration", "deep_sleep_duration", VT::intType, {}},
      {"light_sleep_duration", "light_sleep_duration", VT::intType, {}},
      {"rem_sleep_duration", "rem_sleep_duration", VT::intType, {}},
      {"awake_duration", "awake_time", VT::intType, {}},
      {"efficiency", "efficiency", VT::intType, {}},
      {"latency", "latency", VT::intType, {}},
      {"hr_average", "average_heart_rate", VT::doubleType, {}},
      {"hr_min", "min_heart_rate", VT::doubleType, {}},
      {"hr_max", "max_heart_rate", VT::doubleType, {}},
      {"hrv_average", "average_hrv", VT::intType, {}},
      {"hrv_min", "min_hrv", VT::intType, {}},
      {"hrv_max", "max_hrv", VT::intType, {}},
      {"breathing_average", "average_breath", VT::doubleType, {}},
      {"sleep_score", "sleep_score", VT::intType, {}},
      {"readiness_score", "readiness_score", VT::intType, {}},
      {"sleep_phase", "sleep_phase5_min", VT::stringType, {}},
      {"total_time_in_bed", "time_in_bed", VT::intType, {}},
      {"type", "type", VT::stringType, {}},
      // Stored columns the metric picker offers by name.
      {"readiness_score_activity_balance", "readiness_score_activity_balance", VT::intType, {}},
      {"readiness_score_body_temperature", "readiness_score_body_temperature", VT::intType, {}},
      {"readiness_score_hrv_balance", "readiness_score_hrv_balance", VT::intType, {}},
      {"readiness_score_previous_day_activity", "readiness_score_previous_day_activity", VT::intType, {}},
      {"readiness_score_previous_night", "readiness_score_previous_night", VT::intType, {}},
      {"readiness_score_recovery_index", "readiness_score_recovery_index", VT::intType, {}},
      {"readiness_score_resting_heart_rate", "readiness_score_resting_heart_rate", VT::intType, {}},
      {"readiness_score_sleep_balance", "readiness_score_sleep_balance", VT::intType, {}},
      {"readiness_score_delta", "readiness_score_delta", VT::intType, {}},
      {"sleep_score_deep_sleep", "sleep_score_deep_sleep", VT::intType, {}},
      {"sleep_score_efficiency", "sleep_score_efficiency", VT::intType, {}},
      {"sleep_score_latency", "sleep_score_latency", VT::intType, {}},
      {"sleep_score_rem_sleep", "sleep_score_rem_sleep", VT::intType, {}},
      {"sleep_score_restfulness", "sleep_score_restfulness", VT::intType, {}},
      {"sleep_score_timing", "sleep_score_timing", VT::intType, {}},
      {"sleep_score_total_sleep", "sleep_score_total_sleep", VT::intType, {}},
      {"sleep_score_delta", "sleep_score_delta", VT::intType, {}},
      {"temperature_deviation", "temperature_deviation", VT::doubleType, {}},
      {"temperature_trend_deviation", "temperature_trend_deviation", VT::doubleType, {}},
      {"restless_periods", "restless_periods", VT::intType, {}},
      {"period", "period", VT::intType, {}},
  };
  return d;
}

// Metrics worked out from a night's start, end and day, with no column of their own. Each name
// must match a branch in addCommonComputedSleepFields; one added only here would be accepted as a
// request and yield nothing.
const std::vector<SleepMetricDefinition>& commonComputedSleepMetricDefinitions() {
  static const std::vector<SleepMetricDefinition> d{
      {"duration", nullptr, VT::intType, {}, true},
      {"start_time_from_midnight_minutes", nullptr, VT::intType, {}, true},
      {"start_time_from_midnight_seconds", nullptr, VT::intType, {}, true},
      {"start_time_from_midnight_hours", nullptr, VT::intType, {}, true},
      {"end_time_from_midnight_minutes", nullptr, VT::intType, {}, true},
      {"end_time_from_midnight_seconds", nullptr, VT::intType, {}, true},
      {"end_time_from_midnight_hours", nullptr, VT::intType, {}, true},
      {"weekday", nullptr, VT::stringType, {}, true},
      {"weekday_number", nullptr, VT::intType, {}, true},
  };
  return d;
}

// Takes the field name from a variable: "sleep.hr_average" and "hr_average" both give
// "hr_average". The part before the dot is not checked, and a name with two or more dots is
// dropped.
QStringList extractFieldNamesFromVariables(const QStringList& variables) {
  QStringList out;
  for (const QString& v : variables) {
    const QStringList parts = v.split(QLatin1Char('.'));
    if (parts.size() == 2) out << parts[1];
    if (parts.size() == 1) out << parts[0];
  }
  return out;
}

// Indexes definitions by name and by alias. A later definition replaces an earlier one under the
// same key, so the order of the input matters. The result holds pointers into the caller's
// definitions, which must outlive it.
QHash<QString, const SleepMetricDefinition*> buildSleepMetricDefinitionLookup(
    const std::vector<const SleepMetricDefinition*>& definitions) {
  QHash<QString, const SleepMetricDefinition*> out;
  for (const SleepMetricDefinition* d : definitions) {
    out.insert(QString::fromLatin1(d->name), d);
    for (const char* alias : d->aliases) out.insert(QString::fromLatin1(alias), d);
  }
  return out;
}

// The reverse direction, from column to names. It is a list because one column may fill several
// names; aliases are left out, so a row carries only the main names.
QHash<QString, QStringList> buildSleepColumnToCanonicalFieldMap(const std::vector<SleepMetricDefinition>& definitions) {
  QHash<QString, QStringList> out;
  for (const SleepMetricDefinition& d : definitions)
    if (d.column) out[QString::fromLatin1(d.column)] << QString::fromLatin1(d.name);
  return out;
}

// Turns requested names into the columns to select, their types and the set of names for the
// computed step. Names without a definition are ignored, so a caller's text never becomes part of
// the SQL.
SleepQuerySelection buildSleepQuerySelection(const SleepColumnTypes& baseColumnTypes, const QStringList& baseColumns,
                                             const std::vector<SleepMetricDefinition>& definitions,
                                             const std::optional<QStringList>& requestedFields) {
  std::vector<const SleepMetricDefinition*> all;
  for (const auto& d : definitions) all.push_back(&d);
  // Appended last on purpose of lookup order: a name defined in both lists resolves to the
  // computed entry, so "duration" adds no column to the query.
  for (const auto& d : commonComputedSleepMetricDefinitions()) all.push_back(&d);
  const auto lookup = buildSleepMetricDefinitionLookup(all);
  SleepQuerySelection s{baseColumns, baseColumnTypes, {}};
  // No list and an empty list both leave just the base columns.
  if (!requestedFields) return s;
  for (const QString& name : *requestedFields) {
    const SleepMetricDefinition* d = lookup.value(name);
    if (!d) continue;
    // The main name is stored, not the alias that was asked for, since the computed step compares
    // main names.
    s.requestedFields.insert(QString::fromLatin1(d->name));
    if (d->computed || !d->column) continue;
    const QString column = QString::fromLatin1(d->column);
    // Two requested names can share a column, and a base column can be asked for by name; either
    // way it is selected once.
    if (!s.columns.contains(column)) s.columns << column;
    s.columnTypes.insert(column, d->valueType);
  }
  return s;
}

// Builds one JSON row from a database row. A column that is missing or null, or whose value does
// not fit its type, leaves no key, so readers must test for a key's presence and not for null.
Json buildCanonicalSleepRowFromQuery(const QHash<QString, QStringList>& columnToVariableMap,
                                     const SleepColumnTypes& columnTypes, const QStringList& columns,
                                     const QString& dateColumn, const QString& idColumn, const db::Row& row,
                                     const QSet<QString>& skippedColumns, const QSet<QString>& minuteColumns) {
  Json out = Json::object();
  for (const QString& column : columns) {
    if (skippedColumns.contains(column)) continue;
    const db::SqlValue* raw = row.find(column);
    if (!raw) continue;
    Json value = readSleepValue(*raw, columnTypes.value(column, VT::stringType));
    if (value.is_null()) continue;
    // Applied after the type conversion and to integers only: a stored 432 minutes becomes 25,920
    // seconds.
    if (minuteColumns.contains(column) && value.is_number_integer()) value = value.get<qint64>() * kSecondsPerMinute;
    // A column fills all the names mapped to it, even if only one of them was requested. A column
    // without a mapping, such as Oura's "day", adds nothing here.
    for (const QString& name : columnToVariableMap.value(column)) out["sleep." + name.toStdString()] = value;
    // The plain "date" and "id" keys are set in addition to the "sleep." names; Polar's one date
    // column fills both.
    if (column == dateColumn) out["date"] = value;
    if (column == idColumn) out["id"] = value;
  }
  return out;
}

void addSleepProviderMetadata(Json& row, const QString& provider, const std::optional<QString>& sourceId,
                              const std::optional<QString>& sourceName) {
  row["sleep.provider_key"] = buildSleepProviderKey(provider, sourceId, sourceName).toStdString();
  row["sleep.provider_label"] = buildSleepProviderLabel(provider, sourceId, sourceName).toStdString();
}

// Adds the requested computed metrics to a row that already holds "sleep.start_time" and
// "sleep.end_time". If either is absent or is not a date value, the row stays as it is, weekday
// included.
void addCommonComputedSleepFields(Json& row, const QSet<QString>& requestedFields) {
  const auto startIt = row.find("sleep.start_time");
  const auto endIt = row.find("sleep.end_time");
  if (startIt == row.end() || endIt == row.end()) return;
  const auto start = core::dateTimeOf(*startIt);
  const auto end = core::dateTimeOf(*endIt);
  if (!start || !end) return;
  bool anyComputed = false;
  for (const auto& d : commonComputedSleepMetricDefinitions()) anyComputed = anyComputed || requestedFields.contains(QString::fromLatin1(d.name));
  // Leaves before the time conversions below, which would be wasted on each row when no computed
  // name is requested.
  if (!anyComputed) return;
  const QDateTime a = start->toQDateTime();
  const QDateTime b = end->toQDateTime();
  std::optional<QDate> day;
  if (const auto dateIt = row.find("date"); dateIt != row.end()) day = sleepDayOf(*dateIt);
  // The provider's day decides the weekday, and the bedtime's day is only the fallback. A night
  // from Saturday 23:30 that is filed under Sunday counts as Sunday, weekday number 7 in Qt's
  // Monday-is-1 numbering.
  const QDate weekdayDay = day ? *day : a.date();
  for (const auto& d : commonComputedSleepMetricDefinitions()) {
    const QString name = QString::fromLatin1(d.name);
    if (!requestedFields.contains(name)) continue;
    const std::string key = "sleep." + name.toStdString();
    // Plain clock times that are not shifted across midnight: a start at 23:30:15 gives 1410
    // minutes, 84,615 seconds or 23 hours, while a start at 00:10 gives 10 minutes.
    const QTime s = a.time(), e = b.time();
    // The span from start to end, time awake included: 23:30 to 07:00 gives 27,000 seconds. It
    // replaces a duration already in the row.
    if (name == QLatin1String("duration")) row[key] = wholeSeconds(end->difference(*start));
    else if (name == QLatin1String("start_time_from_midnight_minutes")) row[key] = s.hour() * 60 + s.minute();
    else if (name == QLatin1String("start_time_from_midnight_seconds")) row[key] = s.hour() * 3600 + s.minute() * 60 + s.second();
    else if (name == QLatin1String("start_time_from_midnight_hours")) row[key] = s.hour();
    else if (name == QLatin1String("end_time_from_midnight_minutes")) row[key] = e.hour() * 60 + e.minute();
    else if (name == QLatin1String("end_time_from_midnight_seconds")) row[key] = e.hour() * 3600 + e.minute() * 60 + e.second();
    else if (name == QLatin1String("end_time_from_midnight_hours")) row[key] = e.hour();
    else if (name == QLatin1String("weekday")) row[key] = getWeekDayString(QDateTime(weekdayDay, QTime(12, 0))).toStdString();
    else if (name == QLatin1String("weekday_number")) row[key] = weekdayDay.dayOfWeek();
  }
}

// Shortens keys such as "garmin.sleep.hr_average" to "sleep.hr_average" and keeps the others. If
// two keys end up the same, the one visited later wins.
Json convertToDomainPrefixed(Json row) {
  const auto rewritten = [](const std::string& key) {
    const std::size_t dot = key.find('.');
    // "sleep." takes the six characters after the dot, so the rest starts at dot + 7. The size
    // check demands at least one more character, which leaves "garmin.sleep." alone.
    return dot != std::string::npos && key.compare(dot + 1, 6, "sleep.") == 0 && key.size() > dot + 7;
  };
  // Most rows need no rewrite; copying them key by key costs a search per key.
  if (!std::any_of(row.items().begin(), row.items().end(), [&](const auto& item) { return rewritten(item.key()); }))
    return row;
  Json out = Json::object();
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& key = it.key();
    // "<first>.sleep.<rest>": the second part is "sleep" and at least a third follows.
    const std::size_t dot = key.find('.');
    if (dot != std::string::npos && key.compare(dot + 1, 6, "sleep.") == 0 && key.size() > dot + 7) {
      out["sleep." + key.substr(dot + 7)] = std::move(it.value());
    } else {
      out[key] = std::move(it.value());
    }
  }
  return out;
}

// Garmin's stored columns the metric picker offers by name that the night's record leaves out;
// a name its record already holds keeps the record's value.
void addGarminSleepColumns(Json& row, const GarminSleep& g) {
  // Skips empty values and writes only where the row has no value yet; a key that is present but
  // null is filled.
  const auto put = [&row](const char* key, Json value) {
    if (value.is_null()) return;
    if (const auto it = row.find(key); it != row.end() && !it->is_null()) return;
    row[key] = std::move(value);
  };
  const auto number = [](const std::optional<qint64>& v) { return v ? Json(*v) : Json(); };
  const auto text = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); };
  put("sleep.stress_average", number(g.stressAverage));
  put("sleep.stress_min", number(g.stressMin));
  put("sleep.stress_max", number(g.stressMax));
  put("sleep.overall_sleep_score_value", number(g.overallSleepScoreValue));
  put("sleep.overall_sleep_score_qualifier", text(g.overallSleepScoreQualifier));
  put("sleep.sleep_score_duration", text(g.sleepScoreDuration));
  put("sleep.sleep_score_stress", text(g.sleepScoreStress));
  put("sleep.sleep_score_awake_count", text(g.sleepScoreAwakeCount));
  put("sleep.sleep_score_rem_percentage", text(g.sleepScoreRemPercentage));
  put("sleep.sleep_score_restlessness", text(g.sleepScoreRestlessness));
  put("sleep.sleep_score_light_percentage", text(g.sleepScoreLightPercentage));
  put("sleep.sleep_score_deep_percentage", text(g.sleepScoreDeepPercentage));
  put("sleep.unmeasurable_sleep", Json(g.unmeasurableSleepInSeconds));
  // Not optional in the record, so it is offered for each night, even as empty text.
  put("sleep.validation", Json(g.validation.toStdString()));
  put("sleep.hrv_min", number(g.hrvMin));
  put("sleep.hrv_max", number(g.hrvMax));
}

// Gives bare names the "sleep." prefix, except for the few keys shared by all rows. Names that
// already contain a dot are kept, so running it twice changes nothing more.
Json addSleepPrefix(const Json& row) {
  Json out = Json::object();
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& k = it.key();
    const bool keep = k.find('.') != std::string::npos || k == "integration" || k == "id" || k == "date" || k == "tags";
    out[keep ? k : "sleep." + k] = it.value();
  }
  return out;
}

// Fills "sleep.calendar_date" from the first source that yields a day. The start time comes last
// because a night begun at 23:30 would give the evening's date instead of the provider's day. An
// existing value is kept, and a row without a readable day is returned without the key.
Json enrichSleepRowCalendarDate(Json row) {
  if (row.contains("sleep.calendar_date")) return row;
  for (const char* key : {"sleep.date", "date", "sleep.start_time"}) {
    const auto it = row.find(key);
    if (it == row.end()) continue;
    if (const auto day = sleepDayOf(*it)) {
      row["sleep.calendar_date"] = sleepCalendarDateString(QDateTime(*day, QTime(0, 0))).toStdString();
      return row;
    }
  }
  return row;
}

std::vector<Json> getOuraSleepForRangeWithSampleFilter(db::Database& database, const QDateTime& start,
                                                       const QDateTime& end, const QStringList& variables,
                                                       bool longSleepOnly) {
  return readProviderSleepRows(database, ouraSleepTable(), start, end, variables, longSleepOnly);
}

// Selects by the night's end, as its table description says, whereas getPolarSleepForRange selects
// by the start; the two can return different nights for the same range.
std::vector<Json> getPolarSleepForRangeWithSampleFilter(db::Database& database, const QDateTime& start,
                                                        const QDateTime& end, const QStringList& variables) {
  return readProviderSleepRows(database, polarSleepTable(), start, end, variables, false);
}

// Heart rate, HRV and breathing come from the night's stored columns; the vital-sign enrichment is
// not run here.
std::vector<Json> getAppleHealthSleepForRangeWithSampleFilter(db::Database& database, const QDateTime& start,
                                                              const QDateTime& end, const QStringList& variables) {
  return readProviderSleepRows(database, appleHealthSleepTable(), start, end, variables, false);
}

// A single integration takes precedence over the list, and without either, or with an empty list,
// all four providers are read. Names match in any letter case, and an unknown one adds no rows and
// raises no error. Rows follow the order of the providers, so a caller that needs one timeline
// must sort them.
core::QueryRows getSleepForRangeMap(db::Database& database, const QDateTime& start, const QDateTime& end,
                                    const SleepRangeMapOptions& options) {
  QStringList providers;  // empty text: every provider
  if (options.integration) {
    providers << options.integration->toLower();
  } else if (options.integrations && !options.integrations->isEmpty()) {
    // Compared in lower case so that "Oura" and "oura" in one list do not return the same nights
    // twice.
    for (const QString& i : *options.integrations)
      if (!providers.contains(i.toLower())) providers << i.toLower();
  } else {
    providers << QString();
  }
  const QStringList fields = extractFieldNamesFromVariables(options.variables);
  core::QueryRows rows;
  const auto addOura = [&] {
    for (Json& r : getOuraSleepForRangeWithSampleFilter(database, start, end, fields, options.longSleepOnly)) {
      Json p = addSleepPrefix(r);
      p["integration"] = "oura";
      rows.push_back(std::move(p));
    }
  };
  const auto addPolar = [&] {
    for (Json& r : getPolarSleepForRangeWithSampleFilter(database, start, end, fields)) {
      Json p = addSleepPrefix(r);
      p["integration"] = "polar";
      rows.push_back(std::move(p));
    }
  };
  // The requested fields do not narrow Garmin rows: the whole record is mapped, whatever was asked
  // for.
  const auto addGarmin = [&] {
    for (const GarminSleep& row : getGarminSleepForRange(database, start, end)) {
      Json p;
      // Covers only the mapping of one record. The query in the loop's head lies outside, so a
      // failed read still ends the whole call.
      try {
        p = convertToDomainPrefixed(sleepFromGarmin(row).toMapDomainPrefixed());
      } catch (const std::exception& e) {
        // One unreadable stored night is named and left out, never the whole range.
        getLogger().warning(QStringLiteral("Skipping a stored night that cannot be read"), QString::fromUtf8(e.what()));
        continue;
      }
      p["integration"] = "garmin";
      // Runs after the mapping so that values from the record take precedence over the added
      // columns.
      addGarminSleepColumns(p, row);
      rows.push_back(std::move(p));
    }
  };
  const auto addApple = [&] {
    for (Json& r : getAppleHealthSleepForRangeWithSampleFilter(database, start, end, fields)) {
      r["integration"] = "apple_health";
      rows.push_back(std::move(r));
    }
  };
  for (const QString& provider : providers) {
    if (provider.isEmpty()) {
      addOura();
      addPolar();
      addGarmin();
      addApple();
    } else if (provider == QLatin1String("oura")) {
      addOura();
    } else if (provider == QLatin1String("polar")) {
      addPolar();
    } else if (provider == QLatin1String("garmin")) {
      addGarmin();
    } else if (provider == QLatin1String("apple_health")) {
      addApple();
    }
  }
  // The provider under the name the metric picker offers, when that name is asked for.
  const bool namesIntegration = fields.contains(QStringLiteral("integration"));
  // Done once all providers are in, so Garmin rows and table rows get their calendar date by the
  // same rule.
  for (Json& r : rows) {
    r = enrichSleepRowCalendarDate(std::move(r));
    if (!namesIntegration || r.contains("sleep.integration")) continue;
    if (const auto it = r.find("integration"); it != r.end()) r["sleep.integration"] = *it;
  }
  return rows;
}

}  // namespace vadavuv::sleep
