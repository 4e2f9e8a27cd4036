/*
 * Builds the description of each example table on the first call and returns that same static
 * object from then on.
 */
#include "data/table/example_tables.h"

namespace vadavuv::db::testing {

const TableDescription& ExampleOwner::table() {
  static const auto t = describeTable(QStringLiteral("example_owners"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const TableDescription& ExampleNote::table() {
  // SQLite treats NULLs as distinct, so notes without an owner may share a title.
  static const auto t = describeTable(QStringLiteral("example_notes"), columnDescriptions(), {QStringLiteral("id")},
                                      {{QStringLiteral("owner_id"), QStringLiteral("title")}});
  return t;
}

}  // namespace vadavuv::db::testing
