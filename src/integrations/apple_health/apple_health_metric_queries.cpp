/*
 * Answers metric queries for names such as "sleep.duration" from stored Apple Health data, as JSON
 * rows keyed by the full metric name. Sleep, workouts and activity share readRows, which maps the
 * last part of a name to a table column and leaves special cases to a callback. Vitals are instead
 * grouped in memory by local day and kind, then reduced to daily statistics. Rows that end up
 * without a requested metric are dropped. queryAppleHealthData chooses the queries by the names'
 * domains, while AppleHealthAugmentedReader adds the rows of one domain to those of another
 * reader.
 */
#include "integrations/apple_health/apple_health_metric_queries.h"

#include <QRegularExpression>

#include <cmath>

#include "data/table/database.h"
#include "features/sensing/integrations/apple_health/apple_health_vitals_processor.h"
#include "utils/unity_id.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {
namespace VADAVUV_UNITY_ID {

// "training.duration" gives "duration". Without a dot, lastIndexOf returns -1 and the whole name
// comes back.
QString lastSegment(const QString& name) { return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1); }

Json dateValue(const QDateTime& t) { return core::dateTimeValue(DateTime::fromQDateTime(t.toLocalTime())); }
// The start of the local day: a time of 23:40 becomes 00:00 of that same day, not of the next.
Json midnight(const QDateTime& t) { return dateValue(QDateTime(t.toLocalTime().date(), QTime(0, 0))); }

// isTime matters for integers alone, which are then read as seconds since the epoch. A value that
// is neither number nor text becomes JSON null.
Json columnValue(const db::SqlValue& v, bool isTime = false) {
  if (const qint64* i = std::get_if<qint64>(&v)) {
    return isTime ? dateValue(QDateTime::fromSecsSinceEpoch(*i)) : Json(*i);
  }
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const QString* s = std::get_if<QString>(&v)) return s->toStdString();
  return nullptr;
}

// Tells whether a row got at least one requested metric. Fixed keys such as "date" and "id" lack
// the prefix and do not count, but a metric whose value is null does. Something must follow the
// dot, so "sleep." alone is not enough.
bool hasDomainKey(const Json& row, const std::string& domain) {
  const std::string prefix = domain + ".";
  for (const auto& [key, value] : row.items()) {
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

// Moves the end on by 86,400 seconds, one day, so that an end given as a day's midnight still
// takes in that day. With an end of 5 May 00:00 the range runs to 6 May 00:00, and BETWEEN
// includes both bounds.
db::SqlArgs dayRange(const QDateTime& start, const QDateTime& end) {
  return {db::DateTime::toSql(start), db::DateTime::toSql(end.addSecs(86'400))};
}

// Last segment -> column for the plain-column metrics of one domain.
using Columns = std::vector<std::pair<const char*, const char*>>;

// Runs the query and builds one JSON row per table row, in the order the SQL gives. The special
// callback is asked first for each name; when it returns true the column list is not consulted,
// whether or not it wrote a value.
core::QueryRows readRows(db::Database& database, const QString& sql, const db::SqlArgs& args, const char* domain,
                         const QStringList& names, const Columns& columns, const QStringList& timeColumns,
                         const char* dateColumn,
                         const std::function<bool(const db::Row&, Json&, const QString& name)>& special = {}) {
  core::QueryRows out;
  const QString prefix = QString::fromLatin1(domain) + QLatin1Char('.');
  for (const db::Row& r : database.select(sql, args)) {
    Json row = Json::object();
    const db::SqlValue date = r.value(QString::fromLatin1(dateColumn));
    // The row's date is the local midnight of the date column, or null when that column holds no
    // integer.
    row["date"] = std::holds_alternative<qint64>(date) ? midnight(QDateTime::fromSecsSinceEpoch(std::get<qint64>(date)))
                                                    : Json(nullptr);
    row["domainType"] = domain;
    row["integration"] = "apple_health";
    row["id"] = columnValue(r.value(u"id"));
    for (const QString& name : names) {
      // Callers may pass names of several domains, so those of the others are passed over here.
      if (!name.startsWith(prefix)) continue;
      const QString segment = lastSegment(name);
      if (special && special(r, row, name)) continue;
      for (const auto& [seg, column] : columns) {
        // A segment that is not in the list adds no key, which differs from a known column holding
        // null: that one is written as null.
        if (segment == QLatin1String(seg)) {
          const QString c = QString::fromLatin1(column);
          row[name.toStdString()] = columnValue(r.value(c), timeColumns.contains(c));
        }
      }
    }
    // A table row that matched none of the names carries just the fixed keys and is left out.
    if (hasDomainKey(row, domain)) out.push_back(std::move(row));
  }
  return out;
}

}  // namespace VADAVUV_UNITY_ID
}  // namespace

// Tests the name against each older form and logs an error on the first match. The patterns are
// anchored at the start: "apple_health.sleep.duration" matches, "sleep.duration" does not. They
// are static so that they are built once.
bool detectDeprecatedAppleHealthFormat(const QString& name) {
  static const QRegularExpression patterns[] = {
      QRegularExpression(QStringLiteral("^apple_health\\.(sleep|training|activity|sensing)\\.")),
      QRegularExpression(QStringLiteral("^health_[^.]+\\.(sleep|activity|sensing)\\.")),
      QRegularExpression(QStringLiteral("^health\\.(sleep|training|activity|sensing)\\."))};
  for (const auto& p : patterns) {
    if (p.match(name).hasMatch()) {
      getLogger().error(QStringLiteral("Deprecated Apple Health metric format: %1\nAfter task-086, use 2-part format: "
                                       "{domain}.{field}\nExamples: sleep.total_sleep_duration, training.duration, "
                                       "activity.steps")
                            .arg(name));
      return true;
    }
  }
  return false;
}

QSet<QString> getAppleHealthDataTypesFromVariables(const QStringList& names) {
  QSet<QString> domains;
  for (const QString& name : names) {
    // A single old name empties the whole result, so queryAppleHealthData then returns no rows,
    // even for the valid names beside it.
    if (detectDeprecatedAppleHealthFormat(name)) return {};
    for (const char* d : {"sleep", "training", "activity", "sensing"}) {
      // The dot is part of the test, so a name that merely begins with the same letters, as
      // "sleepiness.score", is not taken for sleep.
      if (name.startsWith(QString::fromLatin1(d) + QLatin1Char('.'))) domains.insert(QString::fromLatin1(d));
    }
  }
  return domains;
}

QString normalizeAppleHealthVitalType(const QString& dataType) {
  static const QRegularExpression other(QStringLiteral("[^a-z0-9]+"));
  // Lower case has to come before the replacement, since the pattern would turn capitals into
  // underscores. "Heart Rate (bpm)" becomes "heart rate (bpm)", then "heart_rate_bpm_", and the
  // loops below trim the ends. A text without letters or digits from a-z and 0-9 ends up empty.
  QString t = dataType.toLower();
  t.replace(other, QStringLiteral("_"));
  while (t.startsWith(QLatin1Char('_'))) t.remove(0, 1);
  while (t.endsWith(QLatin1Char('_'))) t.chop(1);
  return t;
}

core::QueryRows queryAppleHealthSleep(db::Database& database, const QDateTime& start, const QDateTime& end,
                                      const QStringList& names) {
  // Several names may share a column: "hr_average" and "resting_heart_rate_avg" both read
  // heart_rate_avg. Each is written under the name that was asked for.
  static const VADAVUV_UNITY_ID::Columns columns = {
      {"duration", "total_sleep_duration"}, {"total_sleep_duration", "total_sleep_duration"},
      {"rem_sleep_duration", "rem_sleep_duration"}, {"deep_sleep_duration", "deep_sleep_duration"},
      {"light_sleep_duration", "light_sleep_duration"}, {"awake_duration", "awake_duration"},
      {"time_in_bed_duration", "time_in_bed"}, {"time_in_bed", "time_in_bed"}, {"sleep_efficiency", "sleep_efficiency"},
      {"bedtime_start", "bedtime_start"}, {"bedtime_end", "bedtime_end"}, {"hr_average", "heart_rate_avg"},
      {"resting_heart_rate_avg", "heart_rate_avg"}, {"hr_max", "heart_rate_max"},
      {"resting_heart_rate_max", "heart_rate_max"}, {"hr_min", "heart_rate_min"},
      {"resting_heart_rate_min", "heart_rate_min"}};
  // Nights are chosen by when they end but dated by when they start. Sleep from 23:30 on 4 May to
  // 07:00 on 5 May is found by a range that begins on 5 May, and its row carries 4 May. The latest
  // come first.
  return VADAVUV_UNITY_ID::readRows(
      database, QStringLiteral("SELECT * FROM apple_health_sleeps WHERE bedtime_end BETWEEN ? AND ? ORDER BY bedtime_start DESC"),
      VADAVUV_UNITY_ID::dayRange(start, end), "sleep", names, columns, {QStringLiteral("bedtime_start"), QStringLiteral("bedtime_end")},
      "bedtime_start");
}

core::QueryRows queryAppleHealthWorkouts(db::Database& database, const QDateTime& start, const QDateTime& end,
                                         const QStringList& names) {
  static const VADAVUV_UNITY_ID::Columns columns = {
      {"duration", "duration_seconds"}, {"type", "type"}, {"calories", "calories_total"},
      {"total_energy_burned", "calories_total"}, {"distance", "total_distance"}, {"total_distance", "total_distance"},
      {"hr_average", "hr_average"}, {"avg_heart_rate", "hr_average"}, {"hr_max", "hr_max"},
      {"max_heart_rate", "hr_max"}, {"start_time", "start_time"}, {"end_time", "end_time"}};
  // readRows marks each row as "apple_health", so the filter on integration has to keep sessions
  // of other integrations out.
  return VADAVUV_UNITY_ID::readRows(
      database,
      QStringLiteral("SELECT * FROM training_sessions WHERE integration = 'apple_health' AND start_time BETWEEN ? AND ? "
                     "ORDER BY start_time DESC"),
      VADAVUV_UNITY_ID::dayRange(start, end), "training", names, columns, {QStringLiteral("start_time"), QStringLiteral("end_time")},
      "start_time", [](const db::Row&, Json& row, const QString& name) {
        const QString segment = VADAVUV_UNITY_ID::lastSegment(name);
        if (segment == QLatin1String("hr_min") || segment == QLatin1String("min_heart_rate")) {
          // The lowest heart rate is answered with an explicit null, without reading a column. As
          // the key exists, a row asked for this metric alone is still returned.
          row[name.toStdString()] = nullptr;
          return true;
        }
        return false;
      });
}

core::QueryRows queryAppleHealthActivities(db::Database& database, const QDateTime& start, const QDateTime& end,
                                           const QStringList& names) {
  static const VADAVUV_UNITY_ID::Columns columns = {
      {"steps", "steps"}, {"calories_active", "active_energy_burned"}, {"active_energy_burned", "active_energy_burned"},
      {"calories_basal", "basal_energy_burned"}, {"basal_energy_burned", "basal_energy_burned"},
      {"distance_walking_running", "distance_walking_running"},
      {"equivalent_walking_distance_meters", "distance_walking_running"}, {"flights_climbed", "flights_climbed"},
      {"exercise_time", "exercise_time"}, {"active_time_minutes", "exercise_time"}};
  // Days without a source name are left out. Unlike sleep and workouts, these rows come oldest
  // first.
  return VADAVUV_UNITY_ID::readRows(
      database,
      QStringLiteral("SELECT * FROM apple_health_activities WHERE date BETWEEN ? AND ? AND source_name IS NOT NULL "
                     "AND source_name <> '' ORDER BY date ASC"),
      VADAVUV_UNITY_ID::dayRange(start, end), "activity", names, columns, {}, "date", [](const db::Row& r, Json& row, const QString& name) {
        if (VADAVUV_UNITY_ID::lastSegment(name) != QLatin1String("calories_total")) return false;
        const db::SqlValue active = r.value(u"active_energy_burned");
        const db::SqlValue basal = r.value(u"basal_energy_burned");
        // Accepts both number types a column may hold; null or text gives nothing.
        auto number = [](const db::SqlValue& v) -> std::optional<double> {
          if (const double* d = std::get_if<double>(&v)) return *d;
          if (const qint64* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
          return std::nullopt;
        };
        // The total exists when both parts do, rounded to a whole number: 412.4 active and 1500.3
        // basal give 1913. If a part is missing no key is written, and a row asked just for the
        // total is dropped.
        if (number(active) && number(basal)) row[name.toStdString()] = std::llround(*number(active) + *number(basal));
        return true;
      });
}

// Collects the readings of each local day and kind, then writes one row per group with its
// average, highest, lowest and count. Groups keep the order in which their first reading came.
core::QueryRows queryAppleHealthVitals(db::Database& database, const QDateTime& start, const QDateTime& end,
                                       const QStringList& names) {
  struct Group {
    QDate day;
    QString type;
    std::vector<double> values;
  };
  std::vector<Group> groups;
  // Maps day and kind to an index into groups. An index stays valid when the vector grows, which a
  // pointer to an element would not.
  QHash<QString, std::size_t> at;
  for (const auto& v : sensing::getAppleHealthVitalsForRange(database)(start, end, std::nullopt)) {
    const QDate day = v.timestamp.toLocalTime().date();
    const QString type = normalizeAppleHealthVitalType(v.dataType);
    const QString key = day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + type;
    auto it = at.constFind(key);
    if (it == at.constEnd()) {
      // The size is taken before push_back, so it is the index of the group added next.
      it = at.insert(key, groups.size());
      groups.push_back({day, type, {}});
    }
    groups[*it].values.push_back(v.value);
  }
  core::QueryRows out;
  for (const Group& g : groups) {
    const auto stats = sensing::calculateDailyVitalStats(g.values);
    Json row = Json::object();
    row["date"] = VADAVUV_UNITY_ID::dateValue(QDateTime(g.day, QTime(0, 0)));
    row["domainType"] = "sensing";
    row["integration"] = "apple_health";
    const QString prefix = QStringLiteral("sensing.") + g.type + QLatin1Char('_');
    for (const QString& name : names) {
      // The prefix is a first filter. For kind "heart_rate" it also lets through
      // "sensing.heart_rate_variability_sdnn_avg", which the comparisons of the whole segment
      // below then refuse. A group without statistics gets no metric and is dropped.
      if (!name.startsWith(prefix) || !stats) continue;
      const QString segment = VADAVUV_UNITY_ID::lastSegment(name);
      if (segment == g.type + QLatin1String("_avg")) row[name.toStdString()] = stats->average;
      else if (segment == g.type + QLatin1String("_max")) row[name.toStdString()] = stats->max;
      else if (segment == g.type + QLatin1String("_min")) row[name.toStdString()] = stats->min;
      else if (segment == g.type + QLatin1String("_count")) row[name.toStdString()] = stats->count;
    }
    if (VADAVUV_UNITY_ID::hasDomainKey(row, "sensing")) out.push_back(std::move(row));
  }
  return out;
}

core::QueryRows queryAppleHealthData(db::Database& database, const QDateTime& start, const QDateTime& end,
                                     const QStringList& names) {
  const QSet<QString> domains = getAppleHealthDataTypesFromVariables(names);
  core::QueryRows rows;
  // Rows are moved, not copied. The domains follow one another in the fixed order below; the
  // joined list is not sorted by date.
  auto append = [&rows](core::QueryRows more) { rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end())); };
  if (domains.contains(QStringLiteral("sleep"))) append(queryAppleHealthSleep(database, start, end, names));
  if (domains.contains(QStringLiteral("training"))) append(queryAppleHealthWorkouts(database, start, end, names));
  if (domains.contains(QStringLiteral("activity"))) append(queryAppleHealthActivities(database, start, end, names));
  if (domains.contains(QStringLiteral("sensing"))) append(queryAppleHealthVitals(database, start, end, names));
  return rows;
}

core::QueryRows AppleHealthAugmentedReader::read(const core::DomainReadRequest& request) {
  core::QueryRows rows = inner_->read(request);
  // No filter at all means every integration is wanted; a filter that does not name Apple Health
  // leaves the inner reader's rows as they are.
  if (request.integrations && !request.integrations->contains(QStringLiteral("apple_health"))) return rows;
  QStringList names;
  const QString prefix = domain() + QLatin1Char('.');
  for (const QString& n : request.variables) {
    if (n.startsWith(prefix)) names << n;
  }
  if (names.isEmpty()) return rows;
  // Any domain but "activity" goes to the vitals query, which fills in "sensing." names alone.
  // Around a reader of another domain it would therefore add no rows.
  core::QueryRows apple = domain() == QLatin1String("activity") ? queryAppleHealthActivities(database_, request.start, request.end, names)
                                                                 : queryAppleHealthVitals(database_, request.start, request.end, names);
  rows.insert(rows.end(), std::make_move_iterator(apple.begin()), std::make_move_iterator(apple.end()));
  return rows;
}

}  // namespace vadavuv::integrations
