/*
 * Finds the stored sessions of a time range that have a recorded track and prepares them for a
 * map. getSessionsWithRoutesForMap drives the steps: a query built from the filters is run, its
 * rows become records, the route source adds the points and sessions it does not return are
 * dropped, tags are fetched in batches, and each record is flattened to a JSON map for the filter
 * step, whose surviving ids pick the result. SQL narrows by time, type and integration; other
 * conditions rest on that last step, so tags must be loaded before it.
 */
#include "features/training/model/session_with_route.h"

#include "features/training/data/duckdb/training_sample_reader.h"
#include "data/table/database.h"
#include "features/training/data/session_column_mapping.h"
#include "features/training/model/map_codec.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <exception>

namespace vadavuv::training {

using codec::str;

namespace {

// "abc.training.type" gives "type"; a metric without a dot comes back whole.
QString lastPart(const QString& metric) { return metric.section(QLatin1Char('.'), -1); }

// A string is taken without its JSON quotes, which would otherwise become part of the text
// compared in SQL. Other values use their JSON form, so the number 5 gives "5".
QString valueText(const Json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()); }

// Puts a backslash before LIKE's wildcards and before the backslash itself, so the underscore in
// lap_swimming matches only an underscore. It depends on the ESCAPE clause that
// buildSessionRouteQuery writes with each pattern.
QString likeEscaped(const QString& s) {
  QString out;
  for (QChar c : s) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

// Reals are cut towards zero, so -2.7 gives -2. Text counts only when it parses as an integer, and
// anything else gives none.
std::optional<qint64> asInt(const db::SqlValue& v) {
  if (auto i = std::get_if<qint64>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) return static_cast<qint64>(std::trunc(*d));
  if (auto t = std::get_if<QString>(&v)) {
    bool ok = false;
    const qint64 n = t->toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

// Unlike asInt this does not parse text, so a number stored as text gives none.
std::optional<double> asReal(const db::SqlValue& v) {
  if (auto i = std::get_if<qint64>(&v)) return double(*i);
  if (auto d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

QString asText(const db::SqlValue& v) { return db::sqlValueToString(v); }

// Throws on null, so that querySessionsWithRoutes can skip that one row and log which column was
// missing.
QString required(const db::Row& row, const char* column) {
  const db::SqlValue v = row.value(QString::fromLatin1(column));
  if (db::isNull(v)) throw std::runtime_error(std::string("missing ") + column);
  return asText(v);
}

// The column holds seconds since the epoch. A value that asInt cannot read is reported as missing,
// just like null.
DateTime requiredTime(const db::Row& row, const char* column) {
  auto s = asInt(row.value(QString::fromLatin1(column)));
  if (!s) throw std::runtime_error(std::string("missing ") + column);
  return DateTime::utcFromSeconds(*s);
}

// Numbers are compared as doubles, so 5 matches 5.0. Across kinds nothing matches: the text "5" is
// not the number 5.
bool valuesMatch(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return a == b;
}

// Used for the route hash: 48.123456 becomes "48.12346". Five decimals of a degree of latitude are
// about one metre.
QString fiveDecimals(double v) { return QString::number(v, 'f', 5); }

}  // namespace

// ---- record ----

std::optional<Position> TrainingSessionWithRoute::startPosition() const {
  // Parts without points are passed over, in the container's order. None comes back when no part
  // has a point, and the caller then needs another route hash.
  for (const auto& [key, points] : routePoints)
    if (!points.empty()) return points.front();
  return std::nullopt;
}

// A custom name that is set wins over the type code, even if it is empty.
QStringList TrainingSessionWithRoute::tagNames() const {
  QStringList out;
  for (const auto& t : tags) out << t.customName.value_or(t.tagTypeCode);
  return out;
}

// Times are written as ISO text here, while toFilterableMap writes milliseconds. Each route part
// becomes a list of [lat, lng] pairs under its own key.
Json TrainingSessionWithRoute::toMap() const {
  Json m = Json::object();
  m["id"] = str(id);
  m["type"] = str(type);
  m["integration"] = str(integration);
  m["startTime"] = str(startTime.toIso8601String());
  m["endTime"] = str(endTime.toIso8601String());
  m["totalDistance"] = codec::opt(totalDistance);
  m["durationSeconds"] = codec::opt(durationSeconds);
  Json parts = Json::object();
  for (const auto& [key, points] : routePoints) {
    Json list = Json::array();
    for (const auto& p : points) list.push_back(Json::array({p.lat, p.lng}));
    parts[key.toStdString()] = std::move(list);
  }
  m["routePoints"] = std::move(parts);
  Json tagMaps = Json::array();
  for (const auto& t : tags) tagMaps.push_back(t.toMap());
  m["tags"] = std::move(tagMaps);
  m["routeHash"] = str(routeHash);
  m["extraData"] = extraData;
  return m;
}

QString TrainingSessionWithRoute::toJson() const { return codec::dump(toMap()); }

// Keys carry the integration as prefix, so the type of a session from "abc" sits under
// "abc.training.type". There is no separate integration key; applyFiltersToMapsBasic reads the
// integration back from the prefix.
Json TrainingSessionWithRoute::toFilterableMap() const {
  const std::string p = integration.toStdString() + ".training.";
  Json m = Json::object();
  m["domainType"] = "training";
  m["id"] = str(id);
  m["date"] = startTime.milliseconds();
  m[p + "type"] = str(type);
  m[p + "start_time"] = startTime.milliseconds();
  m[p + "end_time"] = endTime.milliseconds();
  // An absent value leaves its key out instead of writing null. The basic filter then finds
  // nothing for the metric and drops the session.
  if (totalDistance) m[p + "distance"] = *totalDistance;
  if (durationSeconds) m[p + "duration"] = *durationSeconds;
  if (!tags.empty()) {
    Json names = Json::array();
    for (const auto& n : tagNames()) names.push_back(str(n));
    // Tags are written under the prefixed key and again as plain "tags", the key that the filter's
    // lookup falls back on when a tags metric has another prefix.
    m[p + "tags"] = names;
    m["tags"] = names;
  }
  for (auto it = extraData.begin(); it != extraData.end(); ++it)
    m[p + variableForColumn(QString::fromStdString(it.key())).toStdString()] = it.value();
  return m;
}

// ---- filter step stand-in ----

std::vector<Json> applyFiltersToMapsBasic(const std::vector<Json>& rows, const std::vector<RouteMapFilter>& filters) {
  // Conditions are joined by "and", the values within one by "or": a row of type run tagged race
  // passes type {run, ride} together with tags {race}.
  if (filters.empty()) return rows;
  auto isIntegration = [](const QString& m) {
    return m == QLatin1String("integration") || m.endsWith(QLatin1String(".integration"));
  };
  // Without an "integration" key the name is cut from the first key with ".training." in it:
  // "abc.training.type" gives "abc".
  auto rowIntegration = [](const Json& row) -> std::optional<std::string> {
    if (row.contains("integration")) return row["integration"].get<std::string>();
    for (auto it = row.begin(); it != row.end(); ++it) {
      const auto pos = it.key().find(".training.");
      if (pos != std::string::npos) return it.key().substr(0, pos);
    }
    return std::nullopt;
  };
  // Tries the exact key, then a key ending in a dot and the metric, so "type" finds
  // "abc.training.type" but not a key ending in "subtype". The pointer refers into the row and is
  // valid only as long as the row is.
  auto lookup = [](const Json& row, const QString& metric) -> const Json* {
    const std::string k = metric.toStdString();
    if (auto it = row.find(k); it != row.end()) return &*it;
    const std::string suffix = "." + k;
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key().size() > suffix.size() && it.key().compare(it.key().size() - suffix.size(), suffix.size(), suffix) == 0)
        return &*it;
    if (metric == QLatin1String("tags") || metric.endsWith(QLatin1String(".tags")))
      if (auto it = row.find("tags"); it != row.end()) return &*it;
    return nullptr;
  };
  std::vector<Json> out;
  for (const auto& row : rows) {
    bool keep = true;
    for (const auto& f : filters) {
      // A condition without metric or values restricts nothing.
      if (f.metric.isEmpty() || f.values.empty()) continue;
      if (isIntegration(f.metric)) {
        const auto integ = rowIntegration(row);
        keep = integ && std::any_of(f.values.begin(), f.values.end(),
                                    [&](const Json& v) { return v.is_string() && v.get<std::string>() == *integ; });
      } else {
        const Json* v = lookup(row, f.metric);
        if (!v) {
          keep = false;
        } else if (v->is_array()) {
          // For a list such as the tags, one element in common with the wanted values is enough.
          keep = std::any_of(f.values.begin(), f.values.end(), [&](const Json& want) {
            return std::any_of(v->begin(), v->end(), [&](const Json& have) { return valuesMatch(have, want); });
          });
        } else {
          keep = std::any_of(f.values.begin(), f.values.end(), [&](const Json& want) { return valuesMatch(*v, want); });
        }
      }
      // Each condition assigns keep anew, so without leaving here a later match would bring back a
      // row already rejected.
      if (!keep) break;
    }
    if (keep) out.push_back(row);
  }
  return out;
}

// ---- route points from the analytical store ----

std::vector<std::pair<QString, RouteParts>> AnalyticalStoreRoutePoints::routePoints(const QStringList& sessionIds) {
  std::vector<std::pair<QString, RouteParts>> out;
  // Samples of all sessions are read in one call, and the loop then restores the order of the
  // given ids.
  const auto samples = training::getMultipleSessionsSamplesByVariable(service_.get(), sessionIds, {QStringLiteral("position")});
  for (const auto& id : sessionIds) {
    auto it = samples.constFind(id);
    // A session without positions is left out of the result, not returned empty;
    // querySessionsWithRoutes drops sessions by that absence.
    if (it == samples.constEnd()) continue;
    auto pos = it->find(QStringLiteral("position"));
    if (pos == it->end()) continue;
    const auto* series = std::get_if<PositionSeries>(&pos->second);
    if (!series || series->isEmpty()) continue;
    std::vector<Position> points;
    points.reserve(series->size());
    for (const auto& e : *series) points.push_back(e.value);
    // The whole track forms a single part, keyed by the session's own id.
    out.emplace_back(id, RouteParts{{id, std::move(points)}});
  }
  return out;
}

// ---- the reads ----

SessionRouteQuery buildSessionRouteQuery(const DateTime& start, const DateTime& end,
                                         const std::vector<RouteMapFilter>& filters, std::optional<qint64> limit) {
  SessionRouteQuery q;
  QStringList columns = {QStringLiteral("id"),          QStringLiteral("start_time"),     QStringLiteral("end_time"),
                         QStringLiteral("type"),        QStringLiteral("integration"),    QStringLiteral("total_distance"),
                         QStringLiteral("duration_seconds")};
  const Json& tableColumns = trainingSessionsColumnTypes();
  for (const auto& f : filters) {
    const auto entry = columnForVariable(lastPart(f.metric));
    // Only real columns of the table: calculated and sample variables have none.
    if (!entry || entry->calculated || !tableColumns.contains(entry->column.toStdString())) continue;
    // Skips the base columns and those an earlier filter added, so no column is selected twice.
    if (columns.contains(entry->column)) continue;
    columns << entry->column;
    q.extraColumns.push_back(entry->column);
    // Pushed together with the column name: both lists are read by the same index later. The
    // mapping's type goes first, and the table's declared type fills in when that is empty.
    q.extraColumnTypes.push_back(!entry->type.isEmpty() ? entry->type
                                                        : QString::fromStdString(tableColumns[entry->column.toStdString()].get<std::string>()));
  }
  QStringList select;
  for (const auto& c : columns) select << QStringLiteral("ts.") + c;
  // The join repeats a session for each of its sub-sessions and removes sessions that have none.
  // DISTINCT folds the repeats, which would otherwise also use up the LIMIT.
  QStringList sql = {QStringLiteral("SELECT DISTINCT ") + select.join(QStringLiteral(", ")),
                     QStringLiteral("FROM training_sessions ts"),
                     QStringLiteral("INNER JOIN training_session_sessions tss ON tss.session_id = ts.id"),
                     QStringLiteral("WHERE ts.start_time BETWEEN ? AND ?")};
  // Placeholders are positional, so arguments must be appended in the order of the clauses: range,
  // types, integrations, limit. Milliseconds are divided down to the seconds the column stores,
  // and BETWEEN includes both ends.
  q.args = {db::SqlValue(start.milliseconds() / 1000), db::SqlValue(end.milliseconds() / 1000)};
  // A condition holds when any of its values does ("bike" or "cycling"; the chosen integration
  // or a file's maker): narrowing by the first value alone hid every session of the others.
  for (const auto& f : filters) {
    if (lastPart(f.metric) != QLatin1String("type") || f.values.empty()) continue;
    QStringList alternatives;
    for (const auto& value : f.values) {
      alternatives << QStringLiteral("ts.type LIKE ? ESCAPE '\\'");
      // Matches anywhere in the type: "run" becomes "%run%" and finds "trail_running".
      q.args.emplace_back(QStringLiteral("%") + likeEscaped(valueText(value)) + QStringLiteral("%"));
    }
    // The brackets are needed because AND binds tighter than OR; without them the later
    // alternatives would ignore the time range.
    sql << QStringLiteral("AND (") + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  for (const auto& f : filters) {
    // Unlike the type, an integration must match in full.
    if (lastPart(f.metric) != QLatin1String("integration") || f.values.empty()) continue;
    QStringList marks;
    for (const auto& value : f.values) {
      marks << QStringLiteral("?");
      q.args.emplace_back(valueText(value));
    }
    sql << QStringLiteral("AND ts.integration IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  sql << QStringLiteral("ORDER BY ts.start_time DESC");
  // The limit takes the newest sessions before routes are looked up and the filter step runs, so
  // fewer than that number may come back.
  if (limit) {
    sql << QStringLiteral("LIMIT ?");
    q.args.emplace_back(*limit);
  }
  q.sql = sql.join(QLatin1Char('\n'));
  return q;
}

std::vector<TrainingSessionWithRoute> querySessionsWithRoutes(db::Database& database, const DateTime& start,
                                                              const DateTime& end,
                                                              const std::vector<RouteMapFilter>& filters,
                                                              std::optional<qint64> limit, RoutePointSource& points) {
  const SessionRouteQuery q = buildSessionRouteQuery(start, end, filters, limit);
  const std::vector<db::Row> rows = database.transaction([&] { return database.select(q.sql, q.args); });

  std::vector<TrainingSessionWithRoute> sessions;
  QStringList ids;
  for (const auto& row : rows) {
    TrainingSessionWithRoute s;
    // Caught per row, so one incomplete session costs only itself. The columns read after this
    // block may be null without the session being skipped.
    try {
      s.id = required(row, "id");
      s.type = required(row, "type");
      s.integration = required(row, "integration");
      s.startTime = requiredTime(row, "start_time");
      s.endTime = requiredTime(row, "end_time");
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Skipping training session on the map: ") + QString::fromUtf8(e.what()),
                          asText(row.value(QStringLiteral("id"))));
      continue;
    }
    s.totalDistance = asReal(row.value(QStringLiteral("total_distance")));
    s.durationSeconds = asInt(row.value(QStringLiteral("duration_seconds")));
    for (std::size_t i = 0; i < q.extraColumns.size(); ++i) {
      const db::SqlValue v = row.value(q.extraColumns[i]);
      // A null leaves the key out of extraData, so toFilterableMap has no entry for it either.
      if (db::isNull(v)) continue;
      const QString& type = q.extraColumnTypes[i];
      const std::string key = q.extraColumns[i].toStdString();
      if (type == QLatin1String(kTypeInt)) {
        if (auto n = asInt(v)) s.extraData[key] = *n;
      } else if (type == QLatin1String(kTypeDouble)) {
        if (auto d = asReal(v)) s.extraData[key] = *d;
      } else if (type == QLatin1String(kTypeDateTime)) {
        // Seconds become milliseconds, the unit toFilterableMap uses for start and end, so date
        // conditions compare like with like.
        if (auto n = asInt(v)) s.extraData[key] = *n * 1000;
      } else if (type == QLatin1String(kTypeBool)) {
        if (auto n = asInt(v)) s.extraData[key] = *n != 0;
      } else {
        s.extraData[key] = str(asText(v));
      }
    }
    ids << s.id;
    sessions.push_back(std::move(s));
  }

  // The lookup by id makes the order of the source's answer irrelevant; the output keeps the
  // query's order, newest first.
  QHash<QString, RouteParts> routes;
  for (auto& [id, parts] : points.routePoints(ids)) routes.insert(id, std::move(parts));
  std::vector<TrainingSessionWithRoute> out;
  for (auto& s : sessions) {
    auto it = routes.constFind(s.id);
    if (it == routes.constEnd()) continue;
    s.routePoints = it.value();
    const auto first = s.startPosition();
    // Sessions whose first points agree to five decimals get the same hash, such as
    // "48.12346_11.50000". With no first point the session id stands in, which keeps such sessions
    // apart.
    s.routeHash = first ? fiveDecimals(first->lat) + QLatin1Char('_') + fiveDecimals(first->lng) : s.id;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<TrainingSessionWithRoute> fetchTagsForRouteSessions(db::Database& database,
                                                                const std::vector<TrainingSessionWithRoute>& sessions) {
  QHash<QString, std::vector<tags::TagModel>> bySession;
  constexpr int kChunk = 500;  // well below SQLite's bound-parameter limit
  // 1200 sessions are read as 500, 500 and 200, with one placeholder per id. An empty list runs no
  // query.
  for (std::size_t from = 0; from < sessions.size(); from += kChunk) {
    db::SqlArgs args;
    QStringList marks;
    for (std::size_t i = from; i < std::min(sessions.size(), from + kChunk); ++i) {
      args.emplace_back(sessions[i].id);
      marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral(
                            "SELECT t.id AS id, t.integration AS integration, t.start_time AS start_time, "
                            "t.end_time AS end_time, t.start_day AS start_day, t.end_day AS end_day, "
                            "t.session_id AS session_id, a.id AS abstract_id, a.tag_type_code AS tag_type_code, "
                            "a.custom_name AS custom_name, a.color AS color "
                            "FROM tags t INNER JOIN abstract_tags a ON a.id = t.abstract_tag_id "
                            "WHERE t.session_id IN (%1)")
                            .arg(marks.join(QStringLiteral(", ")));
    for (const auto& row : database.select(sql, args)) {
      const db::SqlValue sid = row.value(QStringLiteral("session_id"));
      if (db::isNull(sid)) continue;
      tags::TagModel t;
      t.integration = asText(row.value(QStringLiteral("integration")));
      t.id = asText(row.value(QStringLiteral("id")));
      // A missing time throws out of the whole function, not just past this tag.
      t.startTime = requiredTime(row, "start_time").toQDateTime();
      t.endTime = requiredTime(row, "end_time").toQDateTime();
      t.startDay = requiredTime(row, "start_day").toQDateTime();
      t.endDay = requiredTime(row, "end_day").toQDateTime();
      t.sessionId = asText(sid);
      t.tagTypeCode = asText(row.value(QStringLiteral("tag_type_code")));
      const db::SqlValue custom = row.value(QStringLiteral("custom_name"));
      if (!db::isNull(custom)) t.customName = asText(custom);
      t.color = asText(row.value(QStringLiteral("color")));
      t.abstractTagId = asText(row.value(QStringLiteral("abstract_id")));
      bySession[*t.sessionId].push_back(std::move(t));
    }
  }
  std::vector<TrainingSessionWithRoute> out;
  out.reserve(sessions.size());
  for (const auto& s : sessions) {
    TrainingSessionWithRoute copy = s;
    // Replaces whatever tags the copy had; a session without rows gets an empty list.
    copy.tags = bySession.value(s.id);
    out.push_back(std::move(copy));
  }
  return out;
}

std::vector<TrainingSessionWithRoute> getSessionsWithRoutesForMap(db::Database& database, const DateTime& start,
                                                                  const DateTime& end,
                                                                  const std::vector<RouteMapFilter>& filters,
                                                                  std::optional<qint64> limit, RoutePointSource& points,
                                                                  const FilterMapsFn& filterStep) {
  std::vector<TrainingSessionWithRoute> sessions;
  try {
    sessions = querySessionsWithRoutes(database, start, end, filters, limit, points);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error querying sessions with routes: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    return {};
  }
  try {
    // Assigned only on success, so after a failure the sessions go on untagged. A condition on
    // tags may then find nothing to match.
    sessions = fetchTagsForRouteSessions(database, sessions);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching tags for route sessions: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
  }
  // Without filters the JSON maps are not built and filterStep is not called.
  if (filters.empty()) return sessions;
  try {
    std::vector<Json> maps;
    maps.reserve(sessions.size());
    for (const auto& s : sessions) maps.push_back(s.toFilterableMap());
    QSet<QString> kept;
    // Only the ids are taken from the filter's answer, so it may reorder or trim its maps as long
    // as each keeps "id". The full records are then picked in their original order.
    for (const auto& m : filterStep(maps, filters)) kept.insert(QString::fromStdString(m["id"].get<std::string>()));
    std::vector<TrainingSessionWithRoute> out;
    for (auto& s : sessions)
      if (kept.contains(s.id)) out.push_back(std::move(s));
    return out;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error querying sessions with routes: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    // A failing filter step gives an empty result and not the unfiltered sessions, which would
    // look as if they had matched.
    return {};
  }
}

}  // namespace vadavuv::training
