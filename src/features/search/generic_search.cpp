/*
 * Finds the training sessions, nights and days of activity that match one typed text and returns
 * them as a single list of JSON records, newest first. The text is read in two ways: as LIKE
 * patterns for ids, names and notes, and as the calendar days it may name. Tags that match the
 * patterns contribute the days they cover, and each table is queried for pattern or day, in
 * several statements when the spans are long, with repeated rows dropped by key. Tags to display
 * are looked up only after the records are known, because the lookups need their session ids and
 * days. Data passes between the functions as arguments and return values, with no shared mutable
 * state.
 */
#include "features/search/generic_search.h"

#include "features/search/search_conditions.h"

#include "data/table/database.h"
#include "features/sleep/model/sleep_session_search_result.h"
#include "utils/util.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <set>
#include <map>

namespace vadavuv::search {

namespace {

using namespace conditions;

// Limits one statement, not the whole search: a table queried in three span parts can yield up to
// 300 rows, and sessions, nights and activity days are each limited separately.
constexpr int kMaxRows = 100;

// An absent column, a NULL and a value that isn't text all give an empty string, so a numeric id
// can't be read this way; Polar activity ids go through integerOf.
QString textOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  return v && std::holds_alternative<QString>(*v) ? std::get<QString>(*v) : QString();
}

// Accepts either numeric type and cuts a real toward zero, so 82.9 gives 82. A missing column,
// NULL or text gives nullopt, which lets a caller tell "no value" from 0.
std::optional<qint64> integerOf(const db::Row& row, const char* name) {
  const auto* v = row.find(QString::fromLatin1(name));
  if (v && std::holds_alternative<qint64>(*v)) return std::get<qint64>(*v);
  if (v && std::holds_alternative<double>(*v)) return static_cast<qint64>(std::get<double>(*v));
  return std::nullopt;
}

// The counterpart of integerOf for fractions: a whole number stored as an integer is widened,
// where a check for double alone would report it as missing.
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
  // A search without sessions needs no statement, and the IN list below always has at least one
  // mark.
  if (ids.isEmpty()) return out;
  QStringList marks;
  db::SqlArgs args;
  for (const auto& id : ids) {
    marks << QStringLiteral("?");
    args.push_back(id);
  }
  // Only question marks are put into the SQL text; the ids themselves are bound, in the same order
  // as their marks.
  const auto rows = database.select(
      QStringLiteral("SELECT t.session_id AS session_id, a.tag_type_code AS code, a.custom_name AS name, "
                     "a.color AS color FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id "
                     "WHERE t.session_id IN (%1) ORDER BY t.rowid")
          .arg(marks.join(QLatin1Char(','))),
      args);
  for (const auto& row : rows) {
    // Indexing the map creates a null Json for a new session, which becomes an array before its
    // first tag is added. A session without tags gets no entry, so the caller supplies the empty
    // array.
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
  // The set sorts the days and removes repeats, since a night and an activity record often share a
  // day. Its order is also what makes the lower_bound search below possible.
  const std::set<qint64> wanted(days.begin(), days.end());
  const std::vector<qint64> ordered(wanted.begin(), wanted.end());
  // Two values a day, in parts below SQLite's variable limit.
  constexpr std::size_t kDaysPerStatement = 400;
  // With 900 distinct days this runs three statements, for 400, 400 and 100 days, the largest
  // binding 800 values.
  for (std::size_t at = 0; at < ordered.size(); at += kDaysPerStatement) {
    QStringList ranges;
    db::SqlArgs args;
    for (std::size_t i = at; i < std::min(ordered.size(), at + kDaysPerStatement); ++i) {
      // An overlap test between the tag and one day: it must start before the next midnight and
      // end at or after this one. A tag stored as 09:00 to 10:00 therefore still matches its day,
      // which an equality test on midnights would miss.
      ranges << QStringLiteral("(t.start_day < ? AND t.end_day >= ?)");
      // The next midnight comes from the calendar rather than from adding 86400 seconds, because a
      // day on which the clocks change lasts 23 or 25 hours.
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
      // Both ends are moved back to local midnight so they compare with the requested days.
      // Without this, a tag starting at 09:00 would begin after its own day's midnight and
      // lower_bound would skip that day.
      const qint64 first =
          QDateTime::fromSecsSinceEpoch(integerOf(row, "start_day").value_or(0)).date().startOfDay().toSecsSinceEpoch();
      const qint64 lastDay = QDateTime::fromSecsSinceEpoch(integerOf(row, "end_day").value_or(0)).date().startOfDay().toSecsSinceEpoch();
      // Jumps to the first requested day not before the tag's first day and walks on to its last,
      // so days inside the span that weren't asked for get no entry.
      for (auto it = wanted.lower_bound(first); it != wanted.end() && *it <= std::max(first, lastDay); ++it) {
        auto& list = out[*it];
        if (!list.is_array()) list = Json::array();
        list.push_back(searchTagOf(row));
      }
    }
  }
  return out;
}

// Spans cut into parts of at most this many days: one statement's share of SQLite's variables.
constexpr qint64 kDaysPerStatement = 5000;
std::vector<std::vector<DaySpan>> spanParts(const std::vector<DaySpan>& spans) {
  // Starts with one empty part, so an empty list of spans still yields one round. Text matches
  // depend on this, as inSpanParts runs its query once per part.
  std::vector<std::vector<DaySpan>> parts(1);
  qint64 inPart = 0;
  // The span is copied because its first day moves forward as pieces are cut off. A span whose
  // first day is after its last adds nothing.
  for (DaySpan s : spans) {
    while (s.first <= s.last) {
      // A new part is opened only when there is another day to place, so exactly 5000 days give
      // one part and no empty second one.
      if (inPart == kDaysPerStatement) {
        parts.emplace_back();
        inPart = 0;
      }
      const qint64 room = kDaysPerStatement - inPart;
      // Spans include both ends, hence the minus one here and the plus one when counting. If a
      // part already holds 4990 days and a span of 30 follows, room is 10: ten days complete this
      // part and the other twenty start the next.
      const QDate last = std::min(s.last, s.first.addDays(room - 1));
      parts.back().push_back({s.first, last});
      inPart += s.first.daysTo(last) + 1;
      s.first = last.addDays(1);
    }
  }
  return parts;
}

// Runs `query` once per part of the spans (once when there are none), each part with the text
// condition too, and keeps each key's first row (each part gives its newest kMaxRows).
template <class Query>
std::vector<db::Row> inSpanParts(const std::vector<DaySpan>& spans, const char* keyColumn, Query query) {
  std::vector<db::Row> rows;
  std::set<QString> seen;
  // The text condition is repeated in every part, so the same row can come back several times; the
  // set of seen keys keeps only its first copy. Rows are in date order within a part but not
  // across parts, which the final sort in performGenericSearch settles.
  for (const std::vector<DaySpan>& part : spanParts(spans)) {
    for (db::Row& row : query(part)) {
      const db::SqlValue* key = row.find(QString::fromLatin1(keyColumn));
      // The key is compared as text, so integer and text ids both work. Rows with a NULL key all
      // count as the empty key, and only the first of them is kept.
      const QString k = key && !db::isNull(*key) ? db::sqlValueToString(*key) : QString();
      if (seen.insert(k).second) rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The Oura, Polar and Garmin nights whose id, type, day or device contain a pattern, or whose
// provider day lies in a span (a typed day, a matching tag's days).
std::vector<sleep::SleepSessionSearchResult> searchSleeps(db::Database& database, const std::vector<QString>& patterns,
                                                          const std::vector<DaySpan>& spans) {
  std::vector<sleep::SleepSessionSearchResult> out;
  // A day that can't be parsed becomes an invalid QDateTime instead of dropping the night;
  // performGenericSearch checks isValid before using it for tags.
  const auto dayOf = [](const QString& text) { return tryParseIsoDateTime(text).value_or(QDateTime()); };
  for (const auto& row : inSpanParts(spans, "id", [&](const std::vector<DaySpan>& part) {
         db::SqlArgs args;
         // The conditions are built in the order in which they stand in the SQL, since the values
         // in args are bound to the question marks by position. Swapping these two calls without
         // swapping %1 and %2 would bind patterns to days.
         const QString text = likeAny({QStringLiteral("id"), QStringLiteral("type"), QStringLiteral("day")}, patterns, args);
         const QString days = dayTextInSpans(QStringLiteral("day"), part, args);
         return database.select(QStringLiteral("SELECT id, type, day, total_sleep_duration, sleep_score FROM oura_sleeps "
                                               "WHERE %1 OR %2 ORDER BY day DESC LIMIT %3")
                                    .arg(text, days)
                                    .arg(kMaxRows),
                                args);
       })) {
    sleep::SleepSessionSearchResult r;
    r.id = textOf(row, "id");
    r.type = textOf(row, "type");
    r.date = dayOf(textOf(row, "day"));
    r.duration = integerOf(row, "total_sleep_duration").value_or(0);
    r.sleepScore = integerOf(row, "sleep_score").value_or(0);
    r.integration = QStringLiteral("oura");
    out.push_back(std::move(r));
  }
  for (const auto& row : inSpanParts(spans, "date", [&](const std::vector<DaySpan>& part) {
         db::SqlArgs args;
         const QString text = likeAny({QStringLiteral("date"), QStringLiteral("device_id")}, patterns, args);
         const QString days = dayTextInSpans(QStringLiteral("date"), part, args);
         return database.select(QStringLiteral("SELECT date, deep_sleep, light_sleep, rem_sleep, sleep_score FROM polar_sleeps "
                                               "WHERE %1 OR %2 ORDER BY date DESC LIMIT %3")
                                    .arg(text, days)
                                    .arg(kMaxRows),
                                args);
       })) {
    sleep::SleepSessionSearchResult r;
    // The night's date serves as its id, and it is also the key by which repeated rows are
    // dropped.
    r.id = textOf(row, "date");
    r.type = QStringLiteral("long_sleep");
    r.date = dayOf(r.id);
    // This table is read as separate sleep stages, so the duration is their sum: 5400 deep, 14400
    // light and 6300 REM give 26100. A missing stage counts as 0.
    r.duration = integerOf(row, "deep_sleep").value_or(0) + integerOf(row, "light_sleep").value_or(0) +
                 integerOf(row, "rem_sleep").value_or(0);
    // A missing score is passed on as an empty optional here and for Garmin, while the Oura rows
    // above turn it into 0.
    r.sleepScore = integerOf(row, "sleep_score");
    r.integration = QStringLiteral("polar");
    out.push_back(std::move(r));
  }
  for (const auto& row : inSpanParts(spans, "summary_id", [&](const std::vector<DaySpan>& part) {
         db::SqlArgs args;
         const QString text = likeAny({QStringLiteral("summary_id"), QStringLiteral("calendar_date")}, patterns, args);
         const QString days = dayTextInSpans(QStringLiteral("calendar_date"), part, args);
         return database.select(QStringLiteral("SELECT summary_id, calendar_date, duration_in_seconds, sleep_score "
                                               "FROM garmin_sleeps WHERE %1 OR %2 ORDER BY calendar_date DESC LIMIT %3")
                                    .arg(text, days)
                                    .arg(kMaxRows),
                                args);
       })) {
    sleep::SleepSessionSearchResult r;
    r.id = textOf(row, "summary_id");
    r.type = QStringLiteral("sleep");
    r.date = dayOf(textOf(row, "calendar_date"));
    r.duration = integerOf(row, "duration_in_seconds").value_or(0);
    r.sleepScore = integerOf(row, "sleep_score");
    r.integration = QStringLiteral("garmin");
    out.push_back(std::move(r));
  }
  return out;
}

// The Oura and Garmin days whose id contains a pattern or that lie in a span (typed days, the
// days of matching tags), and the Polar days on a typed day, or inside a tag's span when their
// id contains the text too.
std::vector<Json> searchActivityDays(db::Database& database, const std::vector<QString>& patterns,
                                     const std::vector<QDate>& typedDays, const std::vector<DaySpan>& tagSpans) {
  std::vector<Json> out;
  const auto add = [&out](const db::Row& row, const QString& id, const char* dayColumn, qint64 calories, qint64 steps,
                          const char* integration) {
    Json r = Json::object();
    r["id"] = utf8(id);
    const auto day = integerOf(row, dayColumn);
    // Written as local time without a zone suffix. performGenericSearch parses this text back into
    // seconds to find the day's tags, so format and parser must agree to the second. A missing day
    // becomes a JSON null, which later counts as undated.
    r["date"] = day ? Json(utf8(QDateTime::fromSecsSinceEpoch(*day).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))))
                    : Json();
    r["calories"] = calories;
    r["steps"] = steps;
    r["integration"] = integration;
    r["resultType"] = "activity";
    out.push_back(std::move(r));
  };
  const std::vector<DaySpan> spans = withDays(tagSpans, typedDays);
  for (const auto& row : inSpanParts(spans, "id", [&](const std::vector<DaySpan>& part) {
         db::SqlArgs args;
         const QString text = likeAny({QStringLiteral("id")}, patterns, args);
         const QString days = secondsInSpans(QStringLiteral("day"), part, args);
         return database.select(QStringLiteral("SELECT id, day, total_calories AS calories, steps FROM oura_activity_summary "
                                               "WHERE %1 OR %2 ORDER BY day DESC LIMIT %3")
                                    .arg(text, days)
                                    .arg(kMaxRows),
                                args);
       }))
    add(row, textOf(row, "id"), "day", integerOf(row, "calories").value_or(0), integerOf(row, "steps").value_or(0), "oura");
  for (const auto& row : inSpanParts(spans, "summary_id", [&](const std::vector<DaySpan>& part) {
         db::SqlArgs args;
         const QString text = likeAny({QStringLiteral("summary_id")}, patterns, args);
         const QString days = secondsInSpans(QStringLiteral("day"), part, args);
         return database.select(QStringLiteral("SELECT summary_id, day, active_kilocalories + bmr_kilocalories AS calories, "
                                               "steps FROM garmin_daily_activity_entities WHERE %1 OR %2 "
                                               "ORDER BY day DESC LIMIT %3")
                                    .arg(text, days)
                                    .arg(kMaxRows),
                                args);
       }))
    add(row, textOf(row, "summary_id"), "day", integerOf(row, "calories").value_or(0), integerOf(row, "steps").value_or(0),
        "garmin");
  // Polar's days have no text of their own: a tag's span finds one only when its id holds the text.
  const std::vector<DaySpan> typed = withDays({}, typedDays);
  // Only the tag spans are split into parts. The typed days, at most eleven from searchDays, are
  // repeated whole in each statement, and inSpanParts drops the resulting duplicates. Without tag
  // spans there is still one round, so typed days are searched regardless.
  for (const auto& row : inSpanParts(withDays(tagSpans, {}), "id", [&](const std::vector<DaySpan>& part) {
         db::SqlArgs args;
         // Three conditions share args here, and their order must stay that of %1, %2 and %3.
         const QString onTypedDay = secondsInSpans(QStringLiteral("date"), typed, args);
         const QString inTag = secondsInSpans(QStringLiteral("date"), part, args);
         const QString idText = likeAny({QStringLiteral("CAST(id AS TEXT)")}, patterns, args);
         return database.select(QStringLiteral("SELECT id, date, calories, active_steps FROM polar_activity_summary "
                                               "WHERE %1 OR (%2 AND %3) ORDER BY date DESC LIMIT %4")
                                    .arg(onTypedDay, inTag, idText)
                                    .arg(kMaxRows),
                                args);
       }))
    add(row, QString::number(integerOf(row, "id").value_or(0)), "date", integerOf(row, "calories").value_or(0),
        integerOf(row, "active_steps").value_or(0), "polar");
  return out;
}

// The instant a result sorts by: a session's start, a night's day; none sorts last.
std::optional<qint64> resultSortKey(const Json& row) {
  // Sessions carry a UTC start and the other records a local day; converting both to milliseconds
  // since the epoch makes them comparable. A missing, null or unreadable value gives nullopt.
  const char* key = row.value("resultType", std::string()) == "training" ? "startTime" : "date";
  const auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return std::nullopt;
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(it->get<std::string>()));
  if (!parsed) return std::nullopt;
  return parsed->toMSecsSinceEpoch();
}


}  // namespace

// Wraps the text for a "contains" match and escapes the LIKE wildcards so they match literally:
// 50%_a becomes %50\%\_a%. The backslash only works as an escape if the SQL using the pattern
// declares it with ESCAPE.
QString likePattern(const QString& text) {
  QString pattern = QStringLiteral("%");
  qsizetype bytes = 2;  // the two "%"
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character with its escape, never split: a surrogate pair is one character of four bytes.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QString piece = pair ? text.mid(i, 2) : QString(text[i]);
    const bool wildcard = piece == QLatin1String("\\") || piece == QLatin1String("%") || piece == QLatin1String("_");
    const qsizetype size = piece.toUtf8().size() + (wildcard ? 1 : 0);
    // The limit is in UTF-8 bytes, and the closing "%" was counted from the start, so it always
    // fits. An overlong text is cut at the first character that doesn't fit and then matches by
    // its beginning.
    if (bytes + size > kMaxLikePatternBytes) break;
    if (wildcard) pattern += QLatin1Char('\\');
    pattern += piece;
    bytes += size;
    if (pair) ++i;
  }
  return pattern + QLatin1Char('%');
}

// Accepts a complete date only, ignoring surrounding spaces, and reads the day before the month
// unless the year comes first: 5/3/2024 is 5 March. An impossible date such as 31.2.2024 fails
// every format and gives nullopt.
std::optional<QDate> parseSearchDate(const QString& text) {
  const QString t = text.trimmed();
  for (const char* format : {"yyyy-MM-dd", "d.M.yyyy", "dd.MM.yyyy", "d/M/yyyy", "dd/MM/yyyy"}) {
    const QDate date = QDate::fromString(t, QString::fromLatin1(format));
    if (date.isValid()) return date;
  }
  return std::nullopt;
}

std::vector<QString> generateSearchPatterns(const QString& text, int currentYear) {
  static const QRegularExpression full(QStringLiteral("^(\\d{1,2})[.-](\\d{1,2})[.-](\\d{4})$"));
  static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})[.-](\\d{1,2})$"));
  // Builds eight patterns for a date, four as typed and four padded to two digits. For 5, 3 and
  // 2024 they begin with %2024-3-5%, %2024/3/5%, %5-3-2024% and %5/3/2024%. The parts are digits,
  // so nothing needs escaping; two-digit input gives the same four twice.
  const auto forms = [](const QString& day, const QString& month, const QString& year) {
    const QString d2 = day.rightJustified(2, QLatin1Char('0')), m2 = month.rightJustified(2, QLatin1Char('0'));
    std::vector<QString> out;
    for (const auto& [d, m] : {std::pair{day, month}, std::pair{d2, m2}}) {
      for (const QString& sep : {QStringLiteral("-"), QStringLiteral("/")}) out.push_back(QStringLiteral("%%1%2%3%2%4%").arg(year, sep, m, d));
      for (const QString& sep : {QStringLiteral("-"), QStringLiteral("/")}) out.push_back(QStringLiteral("%%1%2%3%2%4%").arg(d, sep, m, year));
    }
    return out;
  };
  std::vector<QString> patterns;
  if (const auto m = full.match(text); m.hasMatch()) {
    // The raw text must stay first: performGenericSearch compares the front pattern with
    // likePattern(text) to decide whether to keep it.
    patterns.push_back(likePattern(text));
    for (QString& f : forms(m.captured(1), m.captured(2), m.captured(3))) patterns.push_back(std::move(f));
  } else if (const auto m2 = dayMonth.match(text); m2.hasMatch()) {
    // A day and month stand for eleven years around the current one. With 2025, "5.3" covers 2020
    // to 2030, making 88 patterns, and the raw text isn't among them.
    for (int year = currentYear - 5; year <= currentYear + 5; ++year)
      for (QString& f : forms(m2.captured(1), m2.captured(2), QString::number(year))) patterns.push_back(std::move(f));
  } else {
    patterns.push_back(likePattern(text));
  }
  return patterns;
}

std::vector<QString> generateSearchPatterns(const QString& text) {
  return generateSearchPatterns(text, QDate::currentDate().year());
}

// Gives the days a text may name, or an empty list when it names none. The year is a parameter so
// that the caller can use one value here and for the patterns.
std::vector<QDate> searchDays(const QString& text, int currentYear) {
  if (auto date = parseSearchDate(text)) return {*date};
  // Catches forms that parseSearchDate doesn't list, such as 5-3-2024. The groups are day, month,
  // year, while QDate takes them the other way round.
  static const QRegularExpression full(QStringLiteral("^(\\d{1,2})[.-](\\d{1,2})[.-](\\d{4})$"));
  if (const auto m = full.match(text); m.hasMatch()) {
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? std::vector<QDate>{d} : std::vector<QDate>{};
  }
  static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})[.-](\\d{1,2})$"));
  std::vector<QDate> days;
  if (const auto m = dayMonth.match(text); m.hasMatch()) {
    for (int year = currentYear - 5; year <= currentYear + 5; ++year) {
      const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
      // Impossible dates are skipped year by year: "29.2" with 2025 gives only 2020, 2024 and
      // 2028.
      if (d.isValid()) days.push_back(d);
    }
  }
  return days;
}

std::vector<Json> performGenericSearch(db::Database& database, const QString& text) {
  // The clock is read once, so the patterns and the days use the same year even at the turn of a
  // year.
  const int year = QDate::currentDate().year();
  // Dates are found through the days they name, which covers every stored form of a day; the
  // texts of ids, names and notes are matched by the text itself (a day and month alone has
  // no pattern of its own).
  std::vector<QString> patterns = generateSearchPatterns(text, year);
  // The list is never empty, so front() is valid. For "5.3" the front is a dated form, and all
  // patterns are dropped; for "5.3.2024" the raw text is in front, and only the eight date forms
  // go.
  if (patterns.front() != likePattern(text)) patterns.clear();
  else patterns.resize(1);
  const std::vector<QDate> typedDays = searchDays(text, year);
  // Tags are matched by pattern, so this has to follow the trimming above. The tag spans are also
  // kept apart from the typed days, because searchActivityDays treats the two differently for
  // Polar.
  const std::vector<DaySpan> tagSpans = matchingTagSpans(database, patterns);
  const std::vector<DaySpan> spans = withDays(tagSpans, typedDays);
  const auto rows = inSpanParts(spans, "id", [&](const std::vector<DaySpan>& part) {
    db::SqlArgs args;
    // This local text is an SQL condition and hides the typed text of the same name. The three
    // conditions are again built in the order of their placeholders.
    const QString text = likeAny({QStringLiteral("s.type"), QStringLiteral("s.integration"), QStringLiteral("s.notes")},
                                 patterns, args);
    const QString days = secondsInSpans(QStringLiteral("s.start_time"), part, args);
    const QString tagged = likeAny({QStringLiteral("t.id"), QStringLiteral("a.tag_type_code"), QStringLiteral("a.custom_name")},
                                   patterns, args);
    // A session also matches through a tag attached to it; tags without a session are left out of
    // that subquery. Undated sessions sort last and are therefore the first to be cut by the
    // limit.
    return database.select(
        QStringLiteral(
            "SELECT s.id AS id, s.type AS type, s.integration AS integration, s.total_distance AS distance, "
            "s.duration_seconds AS duration, s.hr_average AS hr, s.start_time AS start_time "
            "FROM training_sessions s WHERE %1 OR %2 OR s.id IN (SELECT t.session_id FROM tags t "
            "JOIN abstract_tags a ON a.id = t.abstract_tag_id WHERE t.session_id IS NOT NULL AND %3) "
            "ORDER BY s.start_time IS NULL, s.start_time DESC LIMIT %4")
            .arg(text, days, tagged)
            .arg(kMaxRows),
        args);
  });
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
    // The heart rate and the start time are left out when unknown, not written as 0. A session
    // without startTime has no sort key and ends up behind the dated records.
    if (auto hr = integerOf(row, "hr")) r["avgHeartRate"] = *hr;
    if (auto start = integerOf(row, "start_time")) {
      // Formatted in UTC to match the literal Z: 1700000000 becomes 2023-11-14T22:13:20Z.
      r["startTime"] = utf8(QDateTime::fromSecsSinceEpoch(*start, QTimeZone::utc())
                                .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    }
    auto it = tags.find(id);
    r["tags"] = it != tags.end() ? it->second : Json::array();
    out.push_back(std::move(r));
  }

  const auto sleeps = searchSleeps(database, patterns, spans);
  // The days of nights and activity records are gathered first, so one tagsByDay call serves both.
  // The lookups further down must compute the seconds exactly as here, because the map is searched
  // by equality.
  std::vector<qint64> days;
  for (const auto& s : sleeps)
    if (s.date.isValid()) days.push_back(s.date.toSecsSinceEpoch());
  auto activityDays = searchActivityDays(database, patterns, typedDays, tagSpans);
  // Reads back the date text written by searchActivityDays; a null or unreadable one gives
  // nullopt, and that record gets an empty tag list.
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
  // Two undated records compare as equal, which keeps the ordering valid for the sort. Being
  // stable, it leaves ties as they were added: sessions, then nights, then activity days.
  std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
    const auto ka = resultSortKey(a), kb = resultSortKey(b);
    if (!ka || !kb) return ka.has_value() && !kb.has_value();
    return *ka > *kb;
  });
  return out;
}

}  // namespace vadavuv::search
