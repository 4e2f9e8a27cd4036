/*
 * Answers the metric query's questions about tags with plain reads. Both tag lookups add their own
 * condition to one shared select and let readTags turn the rows into core::QueryTag values. Name
 * suggestions come from the type table alone. The source holds just a reference to the database,
 * which must outlive it.
 */
#include "features/tags/query_tag_source.h"

#include "data/table/database.h"

#include <QSet>

#include <algorithm>

namespace vadavuv::tags {

namespace {

// The inner join drops tags whose type row does not exist. The aliases are the names readTags asks
// for, and the closing space is needed because "WHERE" is appended directly.
const QString kSelect = QStringLiteral(
    "SELECT t.id AS id, t.abstract_tag_id AS abstract_tag_id, t.start_day AS start_day, t.end_day AS end_day, "
    "t.session_id AS session_id, a.tag_type_code AS tag_type_code, a.custom_name AS custom_name, a.color AS color "
    "FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id ");

std::optional<QString> optionalText(const db::SqlValue& v) {
  if (db::isNull(v)) return std::nullopt;
  return db::sqlValueToString(v);
}

// Stored as whole seconds, read as the local day they fall on: session tags stored before the
// day columns held midnights carry the session's start time there.
DateTime dayOf(const db::SqlValue& v) {
  // 1700000000 seconds become 1700000000000000 microseconds. A value that is no integer, NULL
  // included, counts as 0 and gives the epoch's day.
  const auto* s = std::get_if<qint64>(&v);
  return DateTime::fromMicroseconds(s ? *s * 1'000'000 : 0, false).dateOnly();
}

std::vector<core::QueryTag> readTags(db::Database& database, const QString& sql, const db::SqlArgs& args) {
  std::vector<core::QueryTag> out;
  for (const auto& row : database.select(sql, args)) {
    core::QueryTag t;
    t.id = db::sqlValueToString(row.value(u"id"));
    t.abstractTagId = db::sqlValueToString(row.value(u"abstract_tag_id"));
    t.startDay = dayOf(row.value(u"start_day"));
    t.endDay = dayOf(row.value(u"end_day"));
    t.sessionId = optionalText(row.value(u"session_id"));
    t.tagTypeCode = db::sqlValueToString(row.value(u"tag_type_code"));
    t.customName = optionalText(row.value(u"custom_name"));
    t.color = db::sqlValueToString(row.value(u"color"));
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace

std::vector<core::QueryTag> DatabaseQueryTagSource::tagsForSessions(const QStringList& sessionIds) {
  std::vector<core::QueryTag> out;
  constexpr qsizetype kChunk = 500;  // well below SQLite's bound-parameter limit
  // 1200 ids run as 500, 500 and 200; an empty list runs no query. Row order holds within a chunk,
  // not across them, and an id listed in two chunks brings its tags twice.
  for (qsizetype from = 0; from < sessionIds.size(); from += kChunk) {
    db::SqlArgs args;
    QStringList marks;
    for (qsizetype i = from; i < std::min(sessionIds.size(), from + kChunk); ++i) {
      args.emplace_back(sessionIds[i]);
      marks << QStringLiteral("?");
    }
    auto part = readTags(database_, kSelect + QStringLiteral("WHERE t.session_id IN (") + marks.join(QLatin1Char(',')) +
                                        QStringLiteral(") ORDER BY t.rowid"),
                         args);
    std::move(part.begin(), part.end(), std::back_inserter(out));
  }
  return out;
}

std::vector<core::QueryTag> DatabaseQueryTagSource::tagsForDateRange(const DateTime& first, const DateTime& last) {
  const qint64 firstSeconds = first.microseconds() / 1'000'000;
  const qint64 lastSeconds = last.microseconds() / 1'000'000;
  // Overlap test, both ends included, so the last bound is passed first. For a range of 100 to
  // 200, a tag from 50 to 120 matches and one from 210 to 220 does not.
  return readTags(database_, kSelect + QStringLiteral("WHERE t.start_day <= ? AND t.end_day >= ? ORDER BY t.rowid"),
                  {lastSeconds, firstSeconds});
}

QStringList DatabaseQueryTagSource::tagNameSuggestions() {
  QSet<QString> seen;
  QStringList out;
  for (const auto& row : database_.select(QStringLiteral("SELECT tag_type_code, custom_name FROM abstract_tags"))) {
    const auto custom = optionalText(row.value(u"custom_name"));
    // An empty custom name falls back to the code. Duplicates are compared with case, so "Run" and
    // "run" both stay.
    const QString name = custom && !custom->isEmpty() ? *custom : db::sqlValueToString(row.value(u"tag_type_code"));
    if (name.isEmpty() || seen.contains(name)) continue;
    seen.insert(name);
    out << name;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vadavuv::tags
