#pragma once

#include "data/table/table_description.h"

#include <vector>

namespace vadavuv::db {
class SqliteConnection;
}

namespace vadavuv::db::schema {

// The opening sequence on the writer, before any other statement: a new file gets the current
// tables, an older file is upgraded one version at a time, then the per-opening pragmas run.
// Each upgrade step commits together with its user_version, so a failure leaves the file at the
// last completed version and the next opening resumes there.
void runOpeningSequence(SqliteConnection& writer, const std::vector<TableDescription>& currentTables);

// Creates every current table in order (auto_vacuum first, since it only takes effect on a file
// without tables) and records the current version.
void createSchema(SqliteConnection& writer, const std::vector<TableDescription>& currentTables);

// Upgrades from `from` to `to`; throws for a downgrade or a version without a step.
void upgrade(SqliteConnection& writer, int from, int to);

// The statements of one step, from version `from` to `from + 1`.
void runUpgradeStep(SqliteConnection& writer, int from);

}  // namespace vadavuv::db::schema
