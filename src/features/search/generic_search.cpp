#include "features/search/generic_search.h"

#include "data/table/database.h"
#include "features/sleep/model/sleep_session_search_result.h"
#include "utils/util.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <set>
#include <map>

namespace vadavuv::search {

namespace {

constexpr int kMaxRows = 100;

QString textOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  return v && std::holds_alternative<QString>(*v) ? std::get<QString>(*v) : QString();
}

std::optional<qint64> integerOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  if (v && std::holds_alternative<qint64>(*v)) return std::get<qint64>(*v);
  if (v && std::holds_alternative<double>(*v)) return static_cast<qint64>(std::get<double>(*v));
  return std::nullopt;
}

std::optional<double> realOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
  if (v && std::holds_alternative<qint64>(*v)) return static_cast<double>(std::get<qint64>(*v));
  return std::nullopt;
}

std::string utf8(const QString& s) { return s.toStdString(); }

// One tag of a result: its type's colour, custom name (when set) and code.
Json searchTagOf(const db::Row& row) {
  Json tag = Json::object();
  tag["color"] = utf8(textOf(row, "color"));
  const QString name = textOf(row, "name");
  if (!name.isEmpty()) tag["customName"] = utf8(name);
  tag["tagTypeCode"] = utf8(textOf(row, "code"));
  return tag;
}

// Tags of the found sessions, by session id, in the order they were placed.
std::map<QString, Json> tagsBySession(db::Database& database, const QStringList& ids) {
  std::map<QString, Json> out;
  if (ids.isEmpty()) return out;
  QStringList marks;
  db::SqlArgs args;
  for (const auto& id : ids) {
    marks << QStringLiteral("?");
    args.push_back(id);
  }
  const auto rows = database.select(
      QStringLiteral("SELECT t.session_id AS session_id, a.tag_type_code AS code, a.custom_name AS name, "
                     "a.color AS color FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id "
                     "WHERE t.session_id IN (%1) ORDER BY t.rowid")
          .arg(marks.join(QLatin1Char(','))),
      args);
  for (const auto& row : rows) {
    auto& list = out[textOf(row, "session_id")];
    if (!list.is_array()) list = Json::array();
    list.push_back(searchTagOf(row));
  }
  return out;
}

// Tags by each given local midnight (stored seconds) whose span of days takes it in, from the
// tag's first day to its last. A session tag stored before the day columns held midnights carries
// its start and end times there; they count for the days those times fall on.
std::map<qint64, Json> tagsByDay(db::Database& database, const std::vector<qint64>& days) {
  std::map<qint64, Json> out;
  if (days.empty()) return out;
  const std::set<qint64> wanted(days.begin(), days.end());
  const std::vector<qint64> ordered(wanted.begin(), wanted.end());
  // Two values a day, in parts below SQLite's variable limit.
  constexpr std::size_t kDaysPerStatement = 400;
  for (std::size_t at = 0; at < ordered.size(); at += kDaysPerStatement) {
    QStringList ranges;
    db::SqlArgs args;
    for (std::size_t i = at; i < std::min(ordered.size(), at + kDaysPerStatement); ++i) {
      ranges << QStringLiteral("(t.start_day < ? AND t.end_day >= ?)");
      args.push_back(QDateTime::fromSecsSinceEpoch(ordered[i]).date().addDays(1).startOfDay().toSecsSinceEpoch());
      args.push_back(ordered[i]);
    }
    const auto rows = database.select(
        QStringLiteral("SELECT t.start_day AS start_day, t.end_day AS end_day, a.tag_type_code AS code, "
                       "a.custom_name AS name, a.color AS color "
                       "FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id WHERE %1 ORDER BY t.rowid")
            .arg(ranges.join(QStringLiteral(" OR "))),
        args);
    for (const auto& row : rows) {
      const qint64 first =
          QDateTime::fromSecsSinceEpoch(integerOf(row, "start_day").value_or(0)).date().startOfDay().toSecsSinceEpoch();
      const qint64 lastDay = QDateTime::fromSecsSinceEpoch(integerOf(row, "end_day").value_or(0)).date().startOfDay().toSecsSinceEpoch();
      for (auto it = wanted.lower_bound(first); it != wanted.end() && *it <= std::max(first, lastDay); ++it) {
        auto& list = out[*it];
        if (!list.is_array()) list = Json::array();
        list.push_back(searchTagOf(row));
      }
    }
  }
  return out;
}

// The Oura and Polar nights whose id, type, day (Oura) or day, device (Polar) contain the text,
// or whose provider day is the one typed.
std::vector<sleep::SleepSessionSearchResult> searchSleeps(db::Database& database, const QString& pattern,
                                                          const QString& typedDay) {
  std::vector<sleep::SleepSessionSearchResult> out;
  const auto dayOf = [](const QString& text) { return tryParseIsoDateTime(text).value_or(QDateTime()); };
  for (const auto& row : database.select(
           QStringLiteral("SELECT id, type, day, total_sleep_duration, sleep_score FROM oura_sleeps "
                          "WHERE id LIKE ?1 ESCAPE '\\' OR type LIKE ?1 ESCAPE '\\' OR day LIKE ?1 ESCAPE '\\' "
                          "OR day = ?2 ORDER BY day DESC LIMIT %1")
               .arg(kMaxRows),
           {pattern, typedDay})) {
    sleep::SleepSessionSearchResult r;
    r.id = textOf(row, "id");
    r.type = textOf(row, "type");
    r.date = dayOf(textOf(row, "day"));
    r.duration = integerOf(row, "total_sleep_duration").value_or(0);
    r.sleepScore = integerOf(row, "sleep_score").value_or(0);
    r.integration = QStringLiteral("oura");
    out.push_back(std::move(r));
  }
  for (const auto& row : database.select(
           QStringLiteral("SELECT date, deep_sleep, light_sleep, rem_sleep, sleep_score FROM polar_sleeps "
                          "WHERE date LIKE ?1 ESCAPE '\\' OR device_id LIKE ?1 ESCAPE '\\' OR date = ?2 "
                          "ORDER BY date DESC LIMIT %1")
               .arg(kMaxRows),
           {pattern, typedDay})) {
    sleep::SleepSessionSearchResult r;
    r.id = textOf(row, "date");
    r.type = QStringLiteral("long_sleep");
    r.date = dayOf(r.id);
    r.duration = integerOf(row, "deep_sleep").value_or(0) + integerOf(row, "light_sleep").value_or(0) +
                 integerOf(row, "rem_sleep").value_or(0);
    r.sleepScore = integerOf(row, "sleep_score");
    r.integration = QStringLiteral("polar");
    out.push_back(std::move(r));
  }
  return out;
}

// The Oura days whose id contains the text, and the Oura and Polar days on the typed day or
// inside the day span of a tag whose type matches the text (a Polar day found by a tag only
// when its id contains the text too). `dayStart`..`dayEnd` is the typed day in stored seconds.
// A session tag stored before the day columns held midnights carries its start and end times
// there: a day is inside the span when the span starts before the next local midnight and ends
// on or after the day's own.
std::vector<Json> searchActivityDays(db::Database& database, const QString& pattern, qint64 dayStart, qint64 dayEnd) {
  std::vector<Json> out;
  const auto add = [&out](const db::Row& row, const QString& id, const char* dayColumn, const char* steps,
                          const char* integration) {
    Json r = Json::object();
    r["id"] = utf8(id);
    const auto day = integerOf(row, dayColumn);
    r["date"] = day ? Json(utf8(QDateTime::fromSecsSinceEpoch(*day).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))))
                    : Json();
    r["calories"] = integerOf(row, "calories").value_or(0);
    r["steps"] = integerOf(row, steps).value_or(0);
    r["integration"] = integration;
    r["resultType"] = "activity";
    out.push_back(std::move(r));
  };
  const QString taggedDay = QStringLiteral(
      "EXISTS (SELECT 1 FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id "
      "WHERE (a.tag_type_code LIKE ?1 ESCAPE '\\' OR a.custom_name LIKE ?1 ESCAPE '\\') "
      "AND t.end_day >= %1 "
      "AND t.start_day < CAST(strftime('%s', %1, 'unixepoch', 'localtime', 'start of day', '+1 day', 'utc') AS INTEGER))");
  for (const auto& row : database.select(
           QStringLiteral("SELECT id, day, total_calories AS calories, steps FROM oura_activity_summary "
                          "WHERE id LIKE ?1 ESCAPE '\\' OR (day BETWEEN ?2 AND ?3) OR %1 ORDER BY day DESC LIMIT %2")
               .arg(taggedDay.arg(QStringLiteral("day")))
               .arg(kMaxRows),
           {pattern, dayStart, dayEnd}))
    add(row, textOf(row, "id"), "day", "steps", "oura");
  for (const auto& row : database.select(
           QStringLiteral("SELECT id, date, calories, active_steps FROM polar_activity_summary "
                          "WHERE (date BETWEEN ?2 AND ?3) OR (%1 AND CAST(id AS TEXT) LIKE ?1 ESCAPE '\\') "
                          "ORDER BY date DESC LIMIT %2")
               .arg(taggedDay.arg(QStringLiteral("date")))
               .arg(kMaxRows),
           {pattern, dayStart, dayEnd}))
    add(row, QString::number(integerOf(row, "id").value_or(0)), "date", "active_steps", "polar");
  return out;
}

// The instant a result sorts by: a session's start, a night's day; none sorts last.
std::optional<qint64> resultSortKey(const Json& row) {
  const char* key = row.value("resultType", std::string()) == "training" ? "startTime" : "date";
  const auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return std::nullopt;
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(it->get<std::string>()));
  if (!parsed) return std::nullopt;
  return parsed->toMSecsSinceEpoch();
}

}  // namespace

QString likePattern(const QString& text) {
  QString pattern = QStringLiteral("%");
  qsizetype bytes = 2;  // the two "%"
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character with its escape, never split: a surrogate pair is one character of four bytes.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QString piece = pair ? text.mid(i, 2) : QString(text[i]);
    const bool wildcard = piece == QLatin1String("\\") || piece == QLatin1String("%") || piece == QLatin1String("_");
    const qsizetype size = piece.toUtf8().size() + (wildcard ? 1 : 0);
    if (bytes + size > kMaxLikePatternBytes) break;
    if (wildcard) pattern += QLatin1Char('\\');
    pattern += piece;
    bytes += size;
    if (pair) ++i;
  }
  return pattern + QLatin1Char('%');
}

std::optional<QDate> parseSearchDate(const QString& text) {
  const QString t = text.trimmed();
  for (const char* format : {"yyyy-MM-dd", "d.M.yyyy", "dd.MM.yyyy", "d/M/yyyy", "dd/MM/yyyy"}) {
    const QDate date = QDate::fromString(t, QString::fromLatin1(format));
    if (date.isValid()) return date;
  }
  return std::nullopt;
}

std::vector<Json> performGenericSearch(db::Database& database, const QString& text) {
  const QString pattern = likePattern(text.trimmed());
  // A named day covers the machine's local calendar day.
  qint64 dayStart = 1, dayEnd = 0;  // an empty range unless a date was typed
  if (auto date = parseSearchDate(text)) {
    dayStart = date->startOfDay(QTimeZone::systemTimeZone()).toSecsSinceEpoch();
    dayEnd = date->addDays(1).startOfDay(QTimeZone::systemTimeZone()).toSecsSinceEpoch() - 1;
  }
  const auto rows = database.select(
      QStringLiteral(
          "SELECT s.id AS id, s.type AS type, s.integration AS integration, s.total_distance AS distance, "
          "s.duration_seconds AS duration, s.hr_average AS hr, s.start_time AS start_time "
          "FROM training_sessions s WHERE s.type LIKE ?1 ESCAPE '\\' OR s.integration LIKE ?1 ESCAPE '\\' "
          "OR s.notes LIKE ?1 ESCAPE '\\' OR (s.start_time BETWEEN ?2 AND ?3) OR s.id IN ("
          "SELECT t.session_id FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id "
          "WHERE a.tag_type_code LIKE ?1 ESCAPE '\\' OR a.custom_name LIKE ?1 ESCAPE '\\') "
          "ORDER BY s.start_time IS NULL, s.start_time DESC LIMIT %1")
          .arg(kMaxRows),
      {pattern, dayStart, dayEnd});
  QStringList ids;
  for (const auto& row : rows) ids << textOf(row, "id");
  auto tags = tagsBySession(database, ids);

  std::vector<Json> out;
  for (const auto& row : rows) {
    Json r = Json::object();
    const QString id = textOf(row, "id");
    r["resultType"] = "training";
    r["integration"] = utf8(textOf(row, "integration"));
    r["id"] = utf8(id);
    r["type"] = utf8(textOf(row, "type"));
    r["distance"] = realOf(row, "distance").value_or(0.0);
    r["duration"] = integerOf(row, "duration").value_or(0);
    if (auto hr = integerOf(row, "hr")) r["avgHeartRate"] = *hr;
    if (auto start = integerOf(row, "start_time")) {
      r["startTime"] = utf8(QDateTime::fromSecsSinceEpoch(*start, QTimeZone::utc())
                                .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    }
    auto it = tags.find(id);
    r["tags"] = it != tags.end() ? it->second : Json::array();
    out.push_back(std::move(r));
  }

  const auto typed = parseSearchDate(text);
  const auto sleeps = searchSleeps(database, pattern, typed ? typed->toString(Qt::ISODate) : QString());
  std::vector<qint64> days;
  for (const auto& s : sleeps)
    if (s.date.isValid()) days.push_back(s.date.toSecsSinceEpoch());
  auto activityDays = searchActivityDays(database, pattern, dayStart, dayEnd);
  const auto activityDay = [](const Json& r) -> std::optional<qint64> {
    const auto it = r.find("date");
    if (it == r.end() || !it->is_string()) return std::nullopt;
    const auto parsed = tryParseIsoDateTime(QString::fromStdString(it->get<std::string>()));
    if (!parsed) return std::nullopt;
    return parsed->toSecsSinceEpoch();
  };
  for (const auto& r : activityDays)
    if (auto day = activityDay(r)) days.push_back(*day);
  const auto dayTags = tagsByDay(database, days);
  for (const auto& s : sleeps) {
    Json r = s.toMap();
    const auto tag = s.date.isValid() ? dayTags.find(s.date.toSecsSinceEpoch()) : dayTags.end();
    r["tags"] = tag != dayTags.end() ? tag->second : Json::array();
    out.push_back(std::move(r));
  }
  for (auto& r : activityDays) {
    const auto day = activityDay(r);
    const auto tag = day ? dayTags.find(*day) : dayTags.end();
    r["tags"] = tag != dayTags.end() ? tag->second : Json::array();
    out.push_back(std::move(r));
  }
  std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
    const auto ka = resultSortKey(a), kb = resultSortKey(b);
    if (!ka || !kb) return ka.has_value() && !kb.has_value();
    return *ka > *kb;
  });
  return out;
}

}  // namespace vadavuv::search
