/*
 * Declares two linked example tables as column lists, each expanded by macros into a row type for
 * reading and a companion type for writing. Both types come from the same list, so a column is
 * added or changed there alone.
 */
#pragma once

// A small table declared the way feature tables are, for the table-layer tests.
#include "data/table/table_macros.h"

namespace vadavuv::db::testing {

// The key is NOT NULL, yet an insert may leave it out because the column is marked AutoIncrement.
#define EXAMPLE_OWNERS_COLUMNS(C)                                                          \
  C(id, "id", ::vadavuv::db::Integer, NotNull | AutoIncrement, "", "PRIMARY KEY AUTOINCREMENT") \
  C(name, "name", ::vadavuv::db::Text, NotNull, "", "")

// The tests compare the CREATE text and columnNames() literally, so the order here matters. pinned
// and created_at have defaults, so a new note needs just id, title and writtenAt.
#define EXAMPLE_NOTES_COLUMNS(C)                                                                          \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "")                                                       \
  C(title, "title", ::vadavuv::db::Text, NotNull, "", "")                                                 \
  C(body, "body", ::vadavuv::db::Text, Nullable, "", "")                                                  \
  C(pinned, "pinned", ::vadavuv::db::Bool, NotNull, "0", "")                                              \
  C(score, "score", ::vadavuv::db::Real, Nullable, "", "")                                                \
  C(writtenAt, "written_at", ::vadavuv::db::DateTime, NotNull, "", "")                                    \
  C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull,                                            \
    "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)", "")                                             \
  C(ownerId, "owner_id", ::vadavuv::db::Integer, Nullable, "", "REFERENCES example_owners (id)")

VADAVUV_DB_ROW(ExampleOwner, EXAMPLE_OWNERS_COLUMNS)
VADAVUV_DB_COMPANION(ExampleOwnersCompanion, ExampleOwner, EXAMPLE_OWNERS_COLUMNS)
VADAVUV_DB_ROW(ExampleNote, EXAMPLE_NOTES_COLUMNS)
VADAVUV_DB_COMPANION(ExampleNotesCompanion, ExampleNote, EXAMPLE_NOTES_COLUMNS)

}  // namespace vadavuv::db::testing
