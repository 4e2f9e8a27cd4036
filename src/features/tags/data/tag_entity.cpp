/*
 * Reads placed tags joined with their types and writes or deletes single tags. The range and full
 * reads both go through readTypedTags, which adds a clause to one shared SELECT and maps each row
 * into two objects. Range limits are built with tagDay, so they fall on local midnights.
 */
#include "features/tags/data/tag_entity.h"

#include "data/table/database.h"

namespace vadavuv::tags {

namespace {

// Both tables have "id" and "integration" columns, so each column gets a prefixed alias, and the
// mapping picks its half by "t" or "a". The trailing space separates the clause appended later.
const QString kJoin = QStringLiteral(
    "SELECT t.id AS \"t.id\", t.abstract_tag_id AS \"t.abstract_tag_id\", t.start_time AS \"t.start_time\", "
    "t.end_time AS \"t.end_time\", t.start_day AS \"t.start_day\", t.end_day AS \"t.end_day\", "
    "t.session_id AS \"t.session_id\", t.comment AS \"t.comment\", t.integration AS \"t.integration\", "
    "a.id AS \"a.id\", a.tag_type_code AS \"a.tag_type_code\", a.custom_name AS \"a.custom_name\", "
    "a.integration AS \"a.integration\", a.color AS \"a.color\" "
    "FROM tags t INNER JOIN abstract_tags a ON a.id = t.abstract_tag_id ");

}  // namespace

std::vector<TypedTag> readTypedTags(db::Database& database, const QString& where, const db::SqlArgs& args) {
  std::vector<TypedTag> out;
  // The clause becomes part of the SQL text, so values belong in `args`, bound to its question
  // marks.
  const auto rows = database.select(kJoin + where, args);
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back({Tag::map(row, QStringLiteral("t")), AbstractTag::map(row, QStringLiteral("a"))});
  return out;
}

QString displayName(const AbstractTag& type) { return type.customName.value_or(type.tagTypeCode); }

std::vector<AbstractTag> tagTypesMatching(const std::vector<AbstractTag>& types, const QString& query) {
  if (query.isEmpty()) return types;
  std::vector<AbstractTag> out;
  for (const auto& type : types)
    if (displayName(type).contains(query, Qt::CaseInsensitive)) out.push_back(type);
  return out;
}

QDateTime tagDay(const QDateTime& moment) {
  // Converting first matters: the day is the local one, which can differ from the date the moment
  // shows in its own zone.
  const QDateTime local = moment.toLocalTime();
  return QDateTime(local.date(), QTime(0, 0));
}

void insertTag(db::Database& database, const Tag& tag) {
  // Every column, absent ones as NULL: a re-inserted tag loses a comment it no longer has.
  database.upsert(Tag::table(), tag.toColumns(false), {QStringLiteral("id")});
}

void deleteTag(db::Database& database, const QString& id) {
  database.from<Tag>().where(QStringLiteral("id"), id).remove();
}

void removeTag(db::Database& database, const QString& id) {
  database.transaction([&] { deleteTag(database, id); });
}

std::vector<TypedTag> getTagsForRange(db::Database& database, const QDateTime& first, const QDateTime& last) {
  // By calendar day: a tag whose first day is the range's last belongs to it whatever its hour.
  const qint64 from = tagDay(first).toSecsSinceEpoch();
  // The upper limit is the midnight after the last day and is excluded. From 3 May 15:00 to 5 May
  // 09:00, the range runs from 3 May 00:00 up to, but not including, 6 May 00:00. Adding a
  // calendar day instead of 86,400 seconds keeps this right when the clocks change.
  const qint64 to = tagDay(last).addDays(1).toSecsSinceEpoch();
  return database.transaction([&] {
    return readTypedTags(database, QStringLiteral("WHERE t.start_day >= ? AND t.start_day < ?"), {from, to});
  });
}

std::vector<TypedTag> getAllTypedTags(db::Database& database) { return readTypedTags(database, QStringLiteral("ORDER BY t.rowid"), {}); }

}  // namespace vadavuv::tags
