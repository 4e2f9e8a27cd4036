/*
 * Translates between the training domain's variable names and SQL columns, and gives the value
 * type of a column. One constant table feeds two JSON maps, one for each direction, and the two
 * lookup functions read those maps rather than the table. The column type map is a separate
 * hand-written list, so a change to the table doesn't reach it. Each map is built on the first
 * call of its function and then stays constant, so the returned references hold until the program
 * ends. getColumnType uses none of the maps: it goes by the table description its caller passes
 * in.
 */
#include "features/training/data/session_column_mapping.h"

#include "data/table/table_description.h"
#include "vadavuv_logger/log_manager.h"

#include <QStringList>

namespace vadavuv::training {

namespace {

// One row of the table both name maps are built from. The strings are literals, so the pointers
// stay valid for the whole run and the array can be constexpr.
struct Spec {
  const char* variable;
  const char* column;  // nullptr: same as the variable
  const char* type;
  // Written to the map only when true, as is duckdbCte; columnForVariable passes this one on,
  // while duckdbCte can be read only from the map itself.
  bool calculated;
  bool duckdbCte;
};

// Variables and columns must each be unique here. A repeated variable would overwrite the earlier
// entry in variableToColumnMap, and a repeated column would make columnToVariableMap keep only the
// last variable, so the two would no longer be inverses.
constexpr Spec kEntries[] = {
    {"id", nullptr, kTypeString, false, false},
    {"start_time", nullptr, kTypeDateTime, false, false},
    {"end_time", nullptr, kTypeDateTime, false, false},
    {"type", nullptr, kTypeString, false, false},
    {"integration", nullptr, kTypeString, false, false},
    {"device_id", nullptr, kTypeInt, false, false},
    {"distance", "total_distance", kTypeDouble, false, false},
    {"duration", "duration_seconds", kTypeInt, false, false},
    {"calories", "calories_total", kTypeInt, false, false},
    {"pace_average", nullptr, kTypeDouble, false, false},
    {"pace_max", nullptr, kTypeDouble, true, false},
    {"speed_average", "speed_avg", kTypeDouble, false, false},
    {"speed_max", nullptr, kTypeDouble, false, false},
    {"cadence_average", nullptr, kTypeDouble, false, false},
    {"cadence_max", nullptr, kTypeDouble, false, false},
    {"ascent_total", nullptr, kTypeDouble, false, false},
    {"descent_total", nullptr, kTypeDouble, false, false},
    {"altitude_max", nullptr, kTypeDouble, false, false},
    {"altitude_min", nullptr, kTypeDouble, false, false},
    {"altitude_average", nullptr, kTypeDouble, false, false},
    {"power_average", nullptr, kTypeDouble, false, false},
    {"power_max", nullptr, kTypeDouble, false, false},
    {"steps_total", nullptr, kTypeInt, false, false},
    {"hr_average", nullptr, kTypeInt, false, false},
    {"hr_max", nullptr, kTypeInt, false, false},
    {"altitude_samples", nullptr, kTypeString, false, false},
    {"position_samples", nullptr, kTypeString, false, false},
    {"distance_samples", nullptr, kTypeString, false, false},
    {"speed_samples", nullptr, kTypeString, false, false},
    {"cadence_samples", nullptr, kTypeString, false, false},
    {"power_samples", nullptr, kTypeString, false, false},
    {"hr_samples", nullptr, kTypeString, false, false},
    {"rr_samples", nullptr, kTypeString, false, false},
    {"primary_benefit", nullptr, kTypeString, false, false},
    {"exercise_load", nullptr, kTypeDouble, false, false},
    {"anaerobic_training_effect", nullptr, kTypeDouble, false, false},
    {"aerobic_training_effect", nullptr, kTypeDouble, false, false},
    {"cardio_load", "polar_cardio_load", kTypeDouble, false, false},
    {"cardio_load_interpretation", "polar_cardio_load_interpretation", kTypeString, false, false},
    {"muscle_load", "polar_muscle_load", kTypeDouble, false, false},
    {"muscle_load_interpretation", "polar_muscle_load_interpretation", kTypeString, false, false},
    {"perceived_load", "polar_perceived_load", kTypeDouble, false, false},
    {"perceived_load_interpretation", "polar_perceived_load_interpretation", kTypeString, false, false},
    {"rpe", "user_rpe", kTypeString, false, false},
    {"protein_percentage", nullptr, kTypeDouble, false, false},
    {"fat_percentage", nullptr, kTypeDouble, false, false},
    {"carbs_percentage", nullptr, kTypeDouble, false, false},
    // The column is an integer column; readers going by this entry read it as a real.
    {"running_index", nullptr, kTypeDouble, false, false},
    {"hr_pace_factor", nullptr, kTypeDouble, false, false},
    {"hr_power_factor", nullptr, kTypeDouble, false, false},
    {"decoupling", nullptr, kTypeDouble, false, false},
    {"running_economy", nullptr, kTypeDouble, false, false},
    {"split_type", nullptr, kTypeString, true, true},
    {"split_difference_percent", nullptr, kTypeDouble, true, true},
};

}  // namespace

// The static local is filled by a lambda that runs once, on the first call; the language makes
// that initialization safe when several threads arrive together.
const Json& variableToColumnMap() {
  static const Json map = [] {
    Json m = Json::object();
    for (const auto& e : kEntries) {
      // The column is written out even where the table has nullptr, so readers need no fallback of
      // their own: "distance" gives {"column": "total_distance", "type": "double"}, and "hr_max"
      // gives the column "hr_max" with type "int".
      Json entry = {{"column", e.column ? e.column : e.variable}, {"type", e.type}};
      // A false flag leaves its key out, so a reader must treat a missing key as false. "pace_max"
      // gets "calculated" alone, "split_type" gets both keys.
      if (e.calculated) entry["calculated"] = true;
      if (e.duckdbCte) entry["duckdb_cte"] = true;
      m[e.variable] = std::move(entry);
    }
    return m;
  }();
  return map;
}

const Json& columnToVariableMap() {
  static const Json map = [] {
    Json m = Json::object();
    // Applies the same nullptr rule as variableToColumnMap, which keeps the two maps in step:
    // "speed_avg" leads to "speed_average", "id" to "id".
    for (const auto& e : kEntries) m[e.column ? e.column : e.variable] = e.variable;
    return m;
  }();
  return map;
}

// Keyed by column, not by variable: "total_distance" is found here, "distance" is not. The types
// can differ from those in kEntries, as with running_index, which is an int here and a double
// there.
const Json& trainingSessionsColumnTypes() {
  static const Json map = [] {
    Json m = Json::object();
    for (const char* c : {"id", "type", "integration", "notes", "trigger_method", "polar_cardio_load_interpretation",
                          "polar_muscle_load_interpretation", "polar_perceived_load_interpretation", "user_rpe",
                          "primary_benefit"})
      m[c] = kTypeString;
    for (const char* c : {"start_time", "end_time"}) m[c] = kTypeDateTime;
    for (const char* c : {"start_time_utc_offset", "device_id", "duration_seconds", "calories_total", "steps_total",
                          "hr_average", "hr_max", "polar_rpe", "running_index", "hr_zone1", "hr_zone2", "hr_zone3",
                          "hr_zone4", "hr_zone5", "hr_zone6", "hr_zone7", "hr_zone8"})
      m[c] = kTypeInt;
    for (const char* c : {"total_distance", "pace_average", "altitude_average", "altitude_max", "altitude_min",
                          "ascent_total", "descent_total", "cadence_average", "cadence_max", "speed_max", "speed_avg",
                          "power_average", "power_max", "polar_cardio_load", "polar_muscle_load",
                          "polar_perceived_load", "exercise_load", "anaerobic_training_effect",
                          "aerobic_training_effect", "protein_percentage", "fat_percentage", "carbs_percentage",
                          "hr_pace_factor", "hr_power_factor", "decoupling", "running_economy"})
      m[c] = kTypeDouble;
    return m;
  }();
  return map;
}

// Returns a copy, so the caller may change the entry without touching the shared map. An unknown
// name gives nullopt; "cardio_load" gives the column polar_cardio_load, type double, not
// calculated.
std::optional<ColumnEntry> columnForVariable(const QString& variable) {
  const Json& m = variableToColumnMap();
  auto it = m.find(variable.toStdString());
  if (it == m.end() || !it->contains("column")) return std::nullopt;
  ColumnEntry e;
  e.column = QString::fromStdString((*it)["column"].get<std::string>());
  if (it->contains("type")) e.type = QString::fromStdString((*it)["type"].get<std::string>());
  // The default covers the entries that were stored without the key.
  e.calculated = it->value("calculated", false);
  return e;
}

// An unmapped name comes back unchanged, so the result alone doesn't tell whether the map knew it:
// "total_distance" becomes "distance", while "hr_zone1" stays "hr_zone1".
QString variableForColumn(const QString& column) {
  const Json& m = columnToVariableMap();
  auto it = m.find(column.toStdString());
  return it == m.end() ? column : QString::fromStdString(it->get<std::string>());
}

QString getColumnType(const db::TableDescription& trainingSessions, const QString& column) {
  // Both values go in through one arg call, which replaces the markers in a single pass; with
  // chained calls, a "%2" inside the column name would be taken for the second marker. The text,
  // with the joined column list, is built on every call, before the logger sees it.
  getLogger().debug(QStringLiteral("[getColumnType] Searching for column: \"%1\", available: %2")
                        .arg(column, trainingSessions.columnNames().join(QStringLiteral(", "))));
  const db::ColumnDescription* c = trainingSessions.column(column);
  // Unknown columns must leave here, as the switch below dereferences the pointer.
  if (!c) return QString::fromLatin1(kTypeString);
  switch (c->type) {
    case db::ValueType::text: return QString::fromLatin1(kTypeString);
    case db::ValueType::integer: return QString::fromLatin1(kTypeInt);
    case db::ValueType::real: return QString::fromLatin1(kTypeDouble);
    case db::ValueType::dateTime: return QString::fromLatin1(kTypeDateTime);
    case db::ValueType::boolean: return QString::fromLatin1(kTypeBool);
    // Value types without a case above are reported as "String", the same answer as for a column
    // the table lacks.
    default: return QString::fromLatin1(kTypeString);
  }
}

}  // namespace vadavuv::training
