#pragma once

#include "features/tags/tag_tables.h"

#include <QDateTime>
#include <QString>

#include "data/table/sql_value.h"

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// A placed tag with the tag type it points to.
struct TypedTag {
  Tag tag;
  AbstractTag abstractTag;
  const QString& color() const { return abstractTag.color; }
};

// The custom name when there is one, else the tag type code.
QString displayName(const AbstractTag& type);
// Every type for an empty query, else those whose display name contains it, without case.
std::vector<AbstractTag> tagTypesMatching(const std::vector<AbstractTag>& types, const QString& query);

// Database failures reach the caller in every operation below.

// Inserts the row, or replaces every column of the row with that id.
void insertTag(db::Database& database, const Tag& tag);
void deleteTag(db::Database& database, const QString& id);
// The same delete inside a transaction.
void removeTag(db::Database& database, const QString& id);
// Tags whose first day lies in [first, last] (by calendar day), joined with their type;
// tags of a type that does not exist are left out.
std::vector<TypedTag> getTagsForRange(db::Database& database, const QDateTime& first, const QDateTime& last);
std::vector<TypedTag> getAllTypedTags(db::Database& database);

// The join of tags and their types followed by `tail` (a WHERE or ORDER BY clause on "t."/"a.").
std::vector<TypedTag> readTypedTags(db::Database& database, const QString& tail, const db::SqlArgs& args);

// The start of the local day of a moment, as the day columns hold it.
QDateTime tagDay(const QDateTime& moment);

}  // namespace vadavuv::tags
