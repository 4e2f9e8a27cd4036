#include "features/search/generic_search.h"

#include "data/table/database.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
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
    Json tag = Json::object();
    tag["color"] = utf8(textOf(row, "color"));
    const QString name = textOf(row, "name");
    if (!name.isEmpty()) tag["customName"] = utf8(name);
    tag["tagTypeCode"] = utf8(textOf(row, "code"));
    auto& list = out[textOf(row, "session_id")];
    if (!list.is_array()) list = Json::array();
    list.push_back(std::move(tag));
  }
  return out;
}

// The Oura and Polar nights whose id, type or day (Oura) or date or device (Polar) match, or that
// fall on a typed day; newest first, each kind at most kMaxRows.
void appendSleepResults(db::Database& database, const QString& pattern, const std::optional<QDate>& day,
                        std::vector<Json>& out) {
  const QString dayText = day ? day->toString(Qt::ISODate) : QString();
  const auto oura = database.select(
      QStringLiteral("SELECT id, type, day, total_sleep_duration AS duration, sleep_score FROM oura_sleeps "
                     "WHERE id LIKE ?1 ESCAPE '\\' OR type LIKE ?1 ESCAPE '\\' OR day LIKE ?1 ESCAPE '\\' OR day = ?2 "
                     "ORDER BY day DESC LIMIT %1")
          .arg(kMaxRows),
      {pattern, dayText});
  for (const auto& row : oura) {
    Json r = Json::object();
    r["resultType"] = "sleep";
    r["id"] = utf8(textOf(row, "id"));
    r["type"] = utf8(textOf(row, "type"));
    r["date"] = utf8(textOf(row, "day"));
    r["duration"] = integerOf(row, "duration").value_or(0);
    r["sleepScore"] = integerOf(row, "sleep_score").value_or(0);
    r["integration"] = "oura";
    r["tags"] = Json::array();
    out.push_back(std::move(r));
  }
  const auto polar = database.select(
      QStringLiteral("SELECT date, deep_sleep, light_sleep, rem_sleep, sleep_score FROM polar_sleeps "
                     "WHERE date LIKE ?1 ESCAPE '\\' OR device_id LIKE ?1 ESCAPE '\\' OR date = ?2 "
                     "ORDER BY date DESC LIMIT %1")
          .arg(kMaxRows),
      {pattern, dayText});
  for (const auto& row : polar) {
    Json r = Json::object();
    r["resultType"] = "sleep";
    // A Polar night is known by its date.
    r["id"] = utf8(textOf(row, "date"));
    r["type"] = "long_sleep";
    r["date"] = utf8(textOf(row, "date"));
    r["duration"] = integerOf(row, "deep_sleep").value_or(0) + integerOf(row, "light_sleep").value_or(0) +
                    integerOf(row, "rem_sleep").value_or(0);
    if (auto score = integerOf(row, "sleep_score")) r["sleepScore"] = *score;
    r["integration"] = "polar";
    r["tags"] = Json::array();
    out.push_back(std::move(r));
  }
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
  appendSleepResults(database, pattern, parseSearchDate(text), out);
  // Newest first across kinds: a session by its start, a night by its day.
  std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
    const auto when = [](const Json& r) -> std::string {
      const char* key = r.value("resultType", std::string()) == "training" ? "startTime" : "date";
      auto it = r.find(key);
      return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return when(a) > when(b);
  });
  return out;
}

}  // namespace vadavuv::search
