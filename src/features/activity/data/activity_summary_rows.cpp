/*
 * Turns stored daily activity rows of three providers into flat JSON rows with shared key names. A
 * request is first resolved into a column list per provider, plus flags for samples and derived
 * values. Then each wanted provider gets one SELECT, and its values are typed, renamed and
 * completed with copies, sums and intraday samples. The static tables tie metric names, columns
 * and output keys together, and they are all indexed by the same provider number. Columns must be
 * chosen before the SELECT is built, and the renamed keys must be in the row before the derived
 * values are worked out.
 */
#include "features/activity/data/activity_summary_rows.h"

#include "core/metric_domain.h"
#include "data/duckdb/activity/activity_samples.h"
#include "data/table/column_types.h"
#include "data/table/database.h"
#include "utils/time_utils.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

namespace vadavuv::activity {

namespace {

// These values index every three-element array below, and the loops over 0 to 2 rely on the same
// order. Adding or reordering a provider means changing all the arrays together.
enum ActivityProvider { kOura = 0, kPolar = 1, kGarmin = 2 };
constexpr std::array<const char*, 3> kProviderNames{"oura", "polar", "garmin"};
constexpr std::array<const char*, 3> kProviderLabels{"Oura", "Polar", "Garmin"};
// Table and column names come from these constants and not from the request, which matters because
// they are placed in the SQL text and not bound as values.
constexpr std::array<const char*, 3> kProviderTables{"oura_activity_summary", "polar_activity_summary",
                                                     "garmin_daily_activity_entities"};
// Key and date column of each provider. Both are selected for every read, whatever metrics were
// asked for, so a row can be dated and matched to its samples.
constexpr std::array<const char*, 3> kProviderKeys{"id", "id", "summary_id"};
constexpr std::array<const char*, 3> kProviderDates{"day", "date", "day"};

// Metric (last segment of the name) to each provider's column; scope "all" or one provider.
struct ActivityColumnEntry {
  // Compared with the last dotted segment of a requested name: "garmin.activity.steps" is looked
  // up as "steps".
  const char* metric;
  // Either "all" or a lower-case provider name, spelled as in kProviderNames because it is
  // compared with those strings.
  const char* scope;
  // Indexed by ActivityProvider. A nullptr means that nothing is added to that provider's SELECT
  // for this metric.
  std::array<const char*, 3> columns;
};

// Example: "steps" adds steps for Oura, active_steps for Polar and steps for Garmin. An entry with
// three nullptrs is a known name without a column of its own: "integration" is written to each row
// from a constant, and "hr_samples" turns samples on through its name. "date" can leave out Oura
// and Garmin because the date columns are selected anyway.
constexpr ActivityColumnEntry kActivityVariableToColumnMap[] = {
    {"date", "all", {nullptr, "date", nullptr}},
    {"integration", "all", {nullptr, nullptr, nullptr}},
    {"steps", "all", {"steps", "active_steps", "steps"}},
    {"calories_active", "all", {"active_calories", "active_calories", "active_kilocalories"}},
    {"calories_total", "all", {"total_calories", "calories", "bmr_kilocalories"}},
    {"active_time_minutes", "all", {nullptr, "duration", nullptr}},
    {"average_heart_rate", "all", {"average_heart_rate", "average_heart_rate", "average_heart_rate_in_beats_per_minute"}},
    {"max_heart_rate", "all", {"max_heart_rate", "max_heart_rate", "max_heart_rate_in_beats_per_minute"}},
    {"min_heart_rate", "all", {"min_heart_rate", "min_heart_rate", "min_heart_rate_in_beats_per_minute"}},
    {"inactivity_alerts", "all", {"inactivity_alerts", "inactivity_alert_count", nullptr}},
    {"equivalent_walking_distance_meters", "all", {"equivalent_walking_distance_meters", "equivalent_walking_distance_meters", nullptr}},
    {"average_met_minutes", "all", {"average_met_minutes", "average_met_minutes", nullptr}},
    {"non_wear_time", "all", {"non_wear_time", "non_wear_time_seconds", nullptr}},
    {"sedentary_time", "all", {"sedentary_time", "sedentary_time_seconds", nullptr}},
    {"low_activity_time", "all", {"low_activity_time", "light_activity_time_seconds", nullptr}},
    {"medium_activity_time", "all", {"medium_activity_time", "moderate_activity_time_seconds", nullptr}},
    {"high_activity_time", "all", {"high_activity_time", "high_activity_time_seconds", nullptr}},
    {"steps_target", "oura", {"target_meters", nullptr, nullptr}},
    {"calories_target", "oura", {"target_calories", nullptr, nullptr}},
    {"sedentary_met_minutes", "oura", {"sedentary_met_minutes", nullptr, nullptr}},
    {"resting_time", "oura", {"resting_time", nullptr, nullptr}},
    {"score", "oura", {"score", nullptr, nullptr}},
    {"duration", "polar", {nullptr, "duration", nullptr}},
    {"distance_in_meters", "garmin", {nullptr, nullptr, "distance_in_meters"}},
    {"floors_climbed", "garmin", {nullptr, nullptr, "floors_climbed"}},
    {"floors_climbed_goal", "garmin", {nullptr, nullptr, "floors_climbed_goal"}},
    {"steps_goal", "garmin", {nullptr, nullptr, "steps_goal"}},
    {"duration_seconds", "garmin", {nullptr, nullptr, "duration_in_seconds"}},
    {"active_time_seconds", "garmin", {nullptr, nullptr, "active_time_in_seconds"}},
    {"hr_samples", "all", {nullptr, nullptr, nullptr}},
    {"step_samples", "all", {nullptr, "step_samples", nullptr}},
    {"met_samples", "all", {"met_samples", nullptr, nullptr}},
};

// Exact, case-sensitive search. The pointer refers to the constant table, so it stays valid for
// the life of the program.
const ActivityColumnEntry* activityColumnEntry(const QString& metric) {
  for (const auto& e : kActivityVariableToColumnMap)
    if (metric == QLatin1String(e.metric)) return &e;
  // An unknown metric is not an error: the caller adds no column for it and goes on to the picked
  // names.
  return nullptr;
}

// Names the metric picker offers that the table above gives under another name or not at all:
// each is read from its own column and written under the picked name, so a chart of it is not
// empty. Order: Oura, Polar, Garmin.
struct ActivityPickedNameEntry {
  // Also the last segment of the output key, which is "activity." plus this name.
  const char* metric;
  // Must hold real column names, since the value is found again later by passing the column
  // through activityOutputName.
  std::array<const char*, 3> columns;
};

// Example: "hr_max" on Garmin reads max_heart_rate_in_beats_per_minute. The row then holds the
// value as "activity.max_heart_rate" and again as "activity.hr_max". A metric may stand in both
// tables: "duration" gives Polar's column in the first and Garmin's in this one, and the reader
// consults both.
constexpr ActivityPickedNameEntry kActivityPickedNames[] = {
    {"hr_average", {"average_heart_rate", "average_heart_rate", "average_heart_rate_in_beats_per_minute"}},
    {"hr_max", {"max_heart_rate", "max_heart_rate", "max_heart_rate_in_beats_per_minute"}},
    {"hr_min", {"min_heart_rate", "min_heart_rate", "min_heart_rate_in_beats_per_minute"}},
    {"hr_resting", {nullptr, nullptr, "resting_heart_rate_in_beats_per_minute"}},
    {"calories_bmr", {nullptr, nullptr, "bmr_kilocalories"}},
    {"duration", {nullptr, nullptr, "duration_in_seconds"}},
    {"active_time", {nullptr, nullptr, "active_time_in_seconds"}},
    {"floors_goal", {nullptr, nullptr, "floors_climbed_goal"}},
    {"moderate_intensity_duration", {nullptr, nullptr, "moderate_intensity_duration_in_seconds"}},
    {"vigorous_intensity_duration", {nullptr, nullptr, "vigorous_intensity_duration_in_seconds"}},
    {"intensity_goal_duration", {nullptr, nullptr, "intensity_duration_goal_in_seconds"}},
    {"stress_average", {nullptr, nullptr, "average_stress_level"}},
    {"stress_max", {nullptr, nullptr, "max_stress_level"}},
    {"stress_duration", {nullptr, nullptr, "stress_duration_in_seconds"}},
    {"rest_stress_duration", {nullptr, nullptr, "rest_stress_duration_in_seconds"}},
    {"activity_stress_duration", {nullptr, nullptr, "activity_stress_duration_in_seconds"}},
    {"low_stress_duration", {nullptr, nullptr, "low_stress_duration_in_seconds"}},
    {"medium_stress_duration", {nullptr, nullptr, "medium_stress_duration_in_seconds"}},
    {"stress_qualifier", {nullptr, nullptr, "stress_qualifier"}},
    {"activity_type", {nullptr, nullptr, "activity_type"}},
    {"target_meters", {"target_meters", nullptr, nullptr}},
    {"meters_to_target", {"meters_to_target", nullptr, nullptr}},
    {"low_activity_met_minutes", {"low_activity_met_minutes", nullptr, nullptr}},
    {"medium_activity_met_minutes", {"medium_activity_met_minutes", nullptr, nullptr}},
    {"high_activity_met_minutes", {"high_activity_met_minutes", nullptr, nullptr}},
    {"contribution_meet_daily_targets", {"contribution_meet_daily_targets", nullptr, nullptr}},
    {"contribution_move_every_hour", {"contribution_move_every_hour", nullptr, nullptr}},
    {"contribution_recovery_time", {"contribution_recovery_time", nullptr, nullptr}},
    {"contribution_stay_active", {"contribution_stay_active", nullptr, nullptr}},
    {"contribution_training_frequency", {"contribution_training_frequency", nullptr, nullptr}},
    {"contribution_training_volume", {"contribution_training_volume", nullptr, nullptr}},
};

// Same exact search as activityColumnEntry. The two lookups are independent, so a match in one
// does not stop the other.
const ActivityPickedNameEntry* activityPickedNameEntry(const QString& metric) {
  for (const auto& e : kActivityPickedNames)
    if (metric == QLatin1String(e.metric)) return &e;
  return nullptr;
}

// Columns read when the request names no variables. Polar's list leaves out duration, so its
// default rows carry no active minutes. Garmin's has both energy parts but no total, because the
// sum is made on request.
const std::array<QStringList, 3>& defaultSelections() {
  // Built once on the first call and shared afterwards. The inner lists follow the
  // ActivityProvider order.
  static const std::array<QStringList, 3> lists{
      QStringList{"id", "day", "steps", "active_calories", "total_calories", "sedentary_met_minutes", "resting_time",
                  "non_wear_time", "medium_activity_time", "high_activity_time", "low_activity_time", "score",
                  "average_heart_rate", "max_heart_rate", "min_heart_rate"},
      QStringList{"id", "date", "active_steps", "active_calories", "calories", "sedentary_time_seconds",
                  "non_wear_time_seconds", "light_activity_time_seconds", "moderate_activity_time_seconds",
                  "high_activity_time_seconds", "average_heart_rate", "max_heart_rate", "min_heart_rate"},
      QStringList{"summary_id", "day", "steps", "active_kilocalories", "bmr_kilocalories", "distance_in_meters",
                  "active_time_in_seconds", "duration_in_seconds", "floors_climbed", "steps_goal",
                  "average_heart_rate_in_beats_per_minute", "max_heart_rate_in_beats_per_minute",
                  "min_heart_rate_in_beats_per_minute"},
  };
  return lists;
}

// Extra columns of the summary tables that are selected when samples are on for a provider.
// Garmin's list is empty, so its samples can come from the analytical store alone.
const std::array<QStringList, 3>& sampleColumns() {
  static const std::array<QStringList, 3> lists{
      QStringList{"class5min", "met_samples", "met_sample_interval", "met_sample_time_stamp"},
      QStringList{"step_samples", "zone_samples"}, QStringList{}};
  return lists;
}

// Maps a column to the key it gets after "activity."; a column that is not listed keeps its own
// name. The provider is used as an index without a check, so it must be 0 to 2. Within one
// provider no two selected columns may share an output name, or the later one would overwrite the
// earlier.
QString activityOutputName(int provider, const QString& column) {
  static const std::array<QHash<QString, QString>, 3> names{
      QHash<QString, QString>{{"day", "date"},
                              {"active_calories", "calories_active"},
                              {"total_calories", "calories_total"},
                              {"target_calories", "calories_target"},
                              {"class5min", "activity_classes"}},
      QHash<QString, QString>{{"active_steps", "steps"},
                              {"active_calories", "calories_active"},
                              {"calories", "calories_total"},
                              {"duration", "active_time_minutes"},
                              {"inactivity_alert_count", "inactivity_alerts"},
                              {"sedentary_time_seconds", "sedentary_time"},
                              {"non_wear_time_seconds", "non_wear_time"},
                              {"light_activity_time_seconds", "low_activity_time"},
                              {"moderate_activity_time_seconds", "medium_activity_time"},
                              {"high_activity_time_seconds", "high_activity_time"}},
      QHash<QString, QString>{{"day", "date"},
                              {"summary_id", "id"},
                              {"active_kilocalories", "calories_active"},
                              {"bmr_kilocalories", "calories_bmr"},
                              {"duration_in_seconds", "duration_seconds"},
                              {"active_time_in_seconds", "active_time_seconds"},
                              {"min_heart_rate_in_beats_per_minute", "min_heart_rate"},
                              {"max_heart_rate_in_beats_per_minute", "max_heart_rate"},
                              {"average_heart_rate_in_beats_per_minute", "average_heart_rate"}},
  };
  // The column is passed as its own fallback: Oura's "score" has no entry and stays "score", while
  // "day" becomes "date".
  return names[provider].value(column, column);
}

// The type a column is expected to hold, which decides the stored values readActivityValue
// accepts.
enum class ActivityValueKind { dateTime, text, real, integer };

// Integer is the fallback, so a new column holding text, fractions or dates has to be listed here.
// Otherwise its values raise in readActivityValue and are logged and left out of the row.
ActivityValueKind activityColumnKind(int provider, const QString& column) {
  if (column == QLatin1String("day") || column == QLatin1String("date") || column == QLatin1String("created") ||
      column == QLatin1String("met_sample_time_stamp"))
    return ActivityValueKind::dateTime;
  // The provider matters for "id": Oura's is text, while Polar's falls through to integer.
  if ((provider == kOura && column == QLatin1String("id")) || column == QLatin1String("summary_id") ||
      column == QLatin1String("class5min") || column == QLatin1String("met_samples") ||
      column == QLatin1String("step_samples") || column == QLatin1String("zone_samples") ||
      column == QLatin1String("stress_qualifier") || column == QLatin1String("activity_type"))
    return ActivityValueKind::text;
  // "average_met_minutes" is fractional for Oura and a whole number for Polar, hence the provider
  // test.
  if ((provider == kOura && column == QLatin1String("average_met_minutes")) ||
      column == QLatin1String("met_sample_interval") || column == QLatin1String("distance_in_meters"))
    return ActivityValueKind::real;
  return ActivityValueKind::integer;
}

// The value as its kind; none for NULL; raises for a value of another kind.
std::optional<Json> readActivityValue(ActivityValueKind kind, const db::SqlValue& v) {
  // An empty result lets the caller leave the key out, so a missing measurement does not look like
  // a zero.
  if (db::isNull(v)) return std::nullopt;
  switch (kind) {
    case ActivityValueKind::dateTime:
      // Converted to local time, because days are matched by local date further down.
      return core::dateTimeValue(DateTime::fromQDateTime(db::DateTime::fromSql(v).toLocalTime()));
    case ActivityValueKind::text:
      if (const auto* s = std::get_if<QString>(&v)) return Json(s->toStdString());
      throw std::runtime_error("not a text");
    case ActivityValueKind::real:
      // Whole numbers are accepted for a real column too and widened, so a stored 12 is written as
      // 12.0.
      if (const auto* d = std::get_if<double>(&v)) return Json(*d);
      if (const auto* i = std::get_if<qint64>(&v)) return Json(static_cast<double>(*i));
      throw std::runtime_error("not a number");
    case ActivityValueKind::integer:
      if (const auto* i = std::get_if<qint64>(&v)) return Json(*i);
      // A double passes if it holds a whole number: 72.0 becomes 72, while 72.5 raises. The finite
      // test is needed because an infinity equals its own truncation and would otherwise be cast.
      if (const auto* d = std::get_if<double>(&v); d && std::isfinite(*d) && std::trunc(*d) == *d)
        return Json(static_cast<qint64>(*d));
      throw std::runtime_error("not an integer");
  }
  // Reached only for a kind outside the enumerators, since each case above returns or throws.
  return std::nullopt;
}

// Keeps the first position and skips repeats, since several metrics can lead to one column:
// "max_heart_rate" and "hr_max" both ask for the same one.
void addColumn(QStringList& selection, const QString& column) {
  if (!selection.contains(column)) selection << column;
}

// Gives 0 for a key that is missing or not an integer, so a sum over several keys works when some
// columns were NULL.
qint64 rowSeconds(const Json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// Keeps the order of the entries it is given and writes the timestamps in local time, like the row
// dates.
Json activitySampleList(const std::vector<duck::ActivityMetricEntry>& entries) {
  Json list = Json::array();
  for (const auto& e : entries) {
    Json sample = Json::object();
    sample["timestamp"] = core::dateTimeValue(DateTime::fromQDateTime(e.timestamp.toLocalTime()));
    sample["metric"] = e.metric.toStdString();
    sample["value"] = e.value;
    list.push_back(std::move(sample));
  }
  return list;
}

}  // namespace

// The day's end is taken as the next calendar day's start minus one millisecond, and not as 24
// hours added, so it also holds on days of 23 or 25 hours. An end of 10 March 00:00 becomes 10
// March 23:59:59.999; an end of 10 March 08:30 comes back unchanged. An invalid time is returned
// as it is.
QDateTime activityRangeLastInstant(const QDateTime& end) {
  if (!end.isValid()) return end;
  const QDateTime local = end.toLocalTime();
  if (local != local.date().startOfDay()) return end;
  return local.date().addDays(1).startOfDay().addMSecs(-1);
}

// Works in two stages: the request is resolved for all providers first, then the wanted ones are
// queried in turn. The derived values depend on flags set in the first stage, so a new derived
// metric needs both its columns and its flag set there.
core::QueryRows readActivitySummaryRows(db::Database& database, duck::DuckDBService* analytical,
                                        const ActivitySummaryRequest& request) {
  std::array<bool, 3> wanted{true, true, false};
  // A given list replaces the defaults completely. Names are compared exactly in lower case, and
  // unknown ones are ignored.
  if (request.integrations) {
    wanted = {false, false, false};
    for (const QString& name : *request.integrations)
      for (int p = 0; p < 3; ++p)
        if (name == QLatin1String(kProviderNames[p])) wanted[p] = true;
  }

  std::array<QStringList, 3> selections;
  // Seeds each list with the key and date columns. The loops below go through addColumn, so a
  // default list that repeats them does not select them twice.
  for (int p = 0; p < 3; ++p) selections[p] = {QString::fromLatin1(kProviderKeys[p]), QString::fromLatin1(kProviderDates[p])};
  std::array<bool, 3> samples{false, false, false};
  bool ouraActiveTime = false;
  bool garminTotalCalories = false;
  // Picked names to write, per provider: the name and its column.
  std::array<std::vector<std::pair<QString, QString>>, 3> pickedNames;

  // Without named variables the default columns apply and the request's sample flag holds for all
  // three providers. The derived flags stay off.
  if (!request.variables) {
    for (int p = 0; p < 3; ++p) {
      for (const QString& c : defaultSelections()[p]) addColumn(selections[p], c);
      samples[p] = request.getSamples;
    }
  } else {
    for (const QString& name : *request.variables) {
      // "activity.steps" splits into two parts and "garmin.activity.steps" into three. A bare
      // "steps" is one part and is taken without the domain test.
      const QStringList parts = name.split(QLatin1Char('.'));
      // Names of other domains the query mixes in are not ours to read.
      if (parts.size() > 1 && core::getDomainTypeStringFromMetric(name) != QLatin1String("activity")) continue;
      // The provider prefix counts only from three parts on. A prefix that is no known provider
      // matches none of them, so such a name adds no columns.
      const QString restriction = parts.size() >= 3 ? parts.front() : QString();
      const QString metric = parts.back();
      const auto matches = [&](int p) { return restriction.isEmpty() || restriction == QLatin1String(kProviderNames[p]); };
      // Oura has no single column for active minutes, so the three intensity times are selected
      // and added up once the row is filled.
      if (metric == QLatin1String("active_time_minutes") && matches(kOura)) {
        for (const char* c : {"low_activity_time", "medium_activity_time", "high_activity_time"})
          addColumn(selections[kOura], QString::fromLatin1(c));
        ouraActiveTime = true;
      }
      if (const auto* entry = activityColumnEntry(metric)) {
        // Every output row gets its "integration" key at the end, so this name needs no column.
        // The continue also skips the sample step below for this name.
        if (metric == QLatin1String("integration")) continue;
        for (int p = 0; p < 3; ++p) {
          const bool inScope = QLatin1String(entry->scope) == QLatin1String("all") ||
                               QLatin1String(entry->scope) == QLatin1String(kProviderNames[p]);
          // Three conditions must hold: the metric exists for the provider, the request's prefix
          // does not exclude it, and there is a column to read.
          if (inScope && matches(p) && entry->columns[p]) addColumn(selections[p], QString::fromLatin1(entry->columns[p]));
        }
      }
      // The first table gave Garmin's BMR column for this metric; the sum also needs the active
      // part, which is added here.
      if (metric == QLatin1String("calories_total") && matches(kGarmin)) {
        addColumn(selections[kGarmin], QStringLiteral("active_kilocalories"));
        garminTotalCalories = true;
      }
      if (const auto* picked = activityPickedNameEntry(metric)) {
        for (int p = 0; p < 3; ++p) {
          // Leaves out providers excluded by the prefix and those without a column for the picked
          // name.
          if (!matches(p) || !picked->columns[p]) continue;
          const QString column = QString::fromLatin1(picked->columns[p]);
          addColumn(selections[p], column);
          // The output key drops a provider prefix: "garmin.activity.hr_max" is written as
          // "activity.hr_max", and the row's "integration" tells the providers apart.
          pickedNames[p].emplace_back(QStringLiteral("activity.") + metric, column);
        }
      }
      // Samples are turned on per provider. "polar.activity.step_samples" affects Polar alone,
      // while a set request flag covers each provider that a named activity metric matches.
      if (metric.contains(QLatin1String("samples")) || request.getSamples)
        for (int p = 0; p < 3; ++p)
          if (matches(p)) samples[p] = true;
    }
  }

  // Worked out once, so the SQL range and the sample range of all providers end at the same
  // instant.
  const QDateTime last = activityRangeLastInstant(request.end);
  core::QueryRows out;
  for (int p = 0; p < 3; ++p) {
    if (!wanted[p]) continue;
    const QString label = QString::fromLatin1(kProviderLabels[p]);
    // An exception that gets here ends this provider's loop. Rows already appended stay in the
    // result, and the next provider is still read.
    try {
      QStringList selection = selections[p];
      if (samples[p])
        for (const QString& c : sampleColumns()[p]) addColumn(selection, c);
      QStringList quoted;
      for (const QString& c : selection) quoted << db::quoteIdentifier(c);
      const QString dateColumn = QString::fromLatin1(kProviderDates[p]);
      // The identifiers are quoted constants and the two dates are bound values. All three
      // placeholders are filled in a single arg call, so a percent sign in one text is not taken
      // for another placeholder.
      const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ? ORDER BY %3")
                              .arg(quoted.join(QStringLiteral(", ")), db::quoteIdentifier(QString::fromLatin1(kProviderTables[p])),
                                   db::quoteIdentifier(dateColumn));
      const std::vector<db::Row> rows =
          database.select(sql, {db::DateTime::toSql(request.start), db::DateTime::toSql(last)});

      std::map<QDate, std::vector<duck::ActivityMetricEntry>> daySamples;
      // The analytical store is not asked when there are no rows, because samples are attached to
      // daily rows and have no place without one.
      if (samples[p] && !rows.empty()) {
        // A failed sample read has its own handler, so the daily rows are still returned, just
        // without "activity.duckdb_samples".
        try {
          // Adding one millisecond turns a last instant of 23:59:59.999 back into the following
          // midnight as the upper bound of the sample read.
          daySamples = duck::getActivitySamplesForRange(analytical, request.start, last.addMSecs(1),
                                                        QString::fromLatin1(kProviderNames[p]));
        } catch (const std::exception& e) {
          getLogger().warning(QStringLiteral("DuckDB read failed for %1 activity samples: %2").arg(label, QString::fromUtf8(e.what())));
        }
      }

      for (const db::Row& r : rows) {
        Json row = Json::object();
        for (const QString& column : selection) {
          const db::SqlValue* v = r.find(column);
          // A selected column that the row does not offer is skipped like a NULL.
          if (!v) continue;
          // Polar stores duration as text, so it is parsed here instead of going through
          // readActivityValue. A NULL or empty text gives 0 minutes and not a missing key, unlike
          // the other columns.
          if (p == kPolar && column == QLatin1String("duration")) {
            const QString* text = std::get_if<QString>(v);
            qint64 minutes = 0;
            // Whole minutes are kept and the rest is cut off: a count of 5,430,000 gives 90.
            if (text && !text->isEmpty()) minutes = parseDuration(*text).count() / 60'000;
            row["activity.active_time_minutes"] = minutes;
            continue;
          }
          // Guards a single value: one of the wrong kind is logged and costs its own key, while
          // the rest of the row is kept.
          try {
            if (auto value = readActivityValue(activityColumnKind(p, column), *v))
              row["activity." + activityOutputName(p, column).toStdString()] = std::move(*value);
          } catch (const std::exception& e) {
            getLogger().warning(QStringLiteral("Error reading column '%1' from %2 data: %3")
                                    .arg(column, label, QString::fromUtf8(e.what())));
          }
        }
        // The picked columns were read above under their own names; the picked name takes a copy.
        for (const auto& [name, column] : pickedNames[p]) {
          // Looks under the output name and not the column name, because that is the key the loop
          // above wrote. A column that was NULL left no key, so the picked name stays absent too.
          const auto it = row.find("activity." + activityOutputName(p, column).toStdString());
          if (it == row.end()) continue;
          // Copied out before the assignment, so inserting the new key cannot disturb the place
          // the value is read from.
          Json value = *it;
          row[name.toStdString()] = std::move(value);
        }
        // Garmin keeps no total of the day: it is the active and the resting (BMR) energy.
        if (p == kGarmin && garminTotalCalories) {
          const auto active = row.find("activity.calories_active");
          const auto bmr = row.find("activity.calories_bmr");
          // Both parts must be present; with one missing, no total is written rather than a
          // partial one. Active 500 and BMR 1600 give 2100.
          if (active != row.end() && bmr != row.end() && active->is_number() && bmr->is_number())
            row["activity.calories_total"] = active->get<qint64>() + bmr->get<qint64>();
        }
        // Runs after the columns are in the row, since it adds up their output keys. The stored
        // times are seconds: 3600, 1800 and 600 make 6000, written as 100 minutes. Parts that are
        // NULL count as 0.
        if (p == kOura && ouraActiveTime && !row.contains("activity.active_time_minutes")) {
          const qint64 total = rowSeconds(row, "activity.low_activity_time") + rowSeconds(row, "activity.medium_activity_time") +
                               rowSeconds(row, "activity.high_activity_time");
          row["activity.active_time_minutes"] = total / 60;
        }
        if (!daySamples.empty()) {
          // A row whose date could not be read gets no samples, because the local date is the key
          // that joins them.
          if (const auto date = core::dateTimeOf(row.value("activity.date", Json()))) {
            const auto it = daySamples.find(date->toQDateTime().toLocalTime().date());
            if (it != daySamples.end() && !it->second.empty()) row["activity.duckdb_samples"] = activitySampleList(it->second);
          }
        }
        // These two keys carry no "activity." prefix, and "integration" holds the lower-case name,
        // not the label used in log messages.
        row["domainType"] = "activity";
        row["integration"] = kProviderNames[p];
        out.push_back(std::move(row));
      }
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error querying %1 activity data: %2").arg(label, QString::fromUtf8(e.what())));
    }
  }
  // Rows are ordered by date within a provider but not across providers, so a caller that needs
  // one timeline has to sort them.
  return out;
}

// The database is held by reference and must outlive the reader, while the analytical service is
// shared and kept alive by it.
ActivityDomainReader::ActivityDomainReader(db::Database& database, std::shared_ptr<duck::DuckDBService> analytical)
    : database_(database), analytical_(std::move(analytical)) {}

QString ActivityDomainReader::domain() const { return QStringLiteral("activity"); }

// The requested names decide the sample flag and the variables decide the columns. A false flag
// does not rule samples out, since a variable containing "samples" turns them on in
// readActivitySummaryRows. Absent optionals are passed on as absent, which keeps their default
// meaning.
core::QueryRows ActivityDomainReader::read(const core::DomainReadRequest& request) {
  ActivitySummaryRequest r;
  r.start = request.start;
  r.end = request.end;
  r.getSamples = std::any_of(request.requestedNames.begin(), request.requestedNames.end(),
                             [](const QString& n) { return n.endsWith(QLatin1String("_samples")); });
  r.integrations = request.integrations;
  r.variables = request.variables;
  return readActivitySummaryRows(database_, analytical_.get(), r);
}

}  // namespace vadavuv::activity
