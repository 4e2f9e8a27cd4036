/*
 * Describes the three tag tables, each keyed by its id column; every description is a
 * function-local static, built on the first call and returned by reference from then on.
 */
#include "features/tags/tag_tables.h"

namespace vadavuv::tags {

const db::TableDescription& AbstractTag::table() {
  static const auto t = describeTable(QStringLiteral("abstract_tags"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const db::TableDescription& Tag::table() {
  static const auto t = describeTable(QStringLiteral("tags"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const db::TableDescription& TemplateTag::table() {
  static const auto t = describeTable(QStringLiteral("template_tags"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

}  // namespace vadavuv::db
