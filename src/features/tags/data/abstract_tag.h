#pragma once

#include "features/tags/tag_tables.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// Database failures reach the caller in every operation below.

// Every tag type, in table order.
std::vector<AbstractTag> getAbstractTags(db::Database& database);
// Inserts the type, or replaces every column of the type with that id.
void insertAbstractTag(db::Database& database, const AbstractTag& type);
// The first type, in table order, whose display name equals the name without case and blanks.
std::optional<AbstractTag> findAbstractTagByName(db::Database& database, const QString& name);
// Throws std::invalid_argument "A tag with the name "<found>" already exists" when one is found.
void validateTagNameUnique(db::Database& database, const QString& name);
// Code, custom name, integration and colour of the type `id` from `type`; the id stays.
void updateAbstractTag(db::Database& database, const QString& id, const AbstractTag& type);
// The type with its tags and template tags, in one transaction.
void deleteAbstractTag(db::Database& database, const QString& id);

// What deleting a type takes with it.
struct AbstractTagUses {
  qint64 tags = 0;
  qint64 templates = 0;
};
AbstractTagUses countAbstractTagUses(db::Database& database, const QString& id);

// "custom_<name>", or with "_2", "_3"... when that id is taken (renamed types keep their ids).
QString freeCustomTagId(db::Database& database, const QString& name);

}  // namespace vadavuv::tags
