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
// A reader's own pragmas: the writer's memory-mapped reads, so a whole-table read maps the file's
// pages rather than copying each through the connection's small page cache.
void runReaderOpening(SqliteConnection& reader);

// Creates every current table in order (auto_vacuum first, since it only takes effect on a file
// without tables) and records the current version.
void createSchema(SqliteConnection& writer, const std::vector<TableDescription>& currentTables);

// The lookups by session that every save, read and delete makes, and the cascades of a delete:
// without an index each one scans its whole table, so a save slowed with every session stored.
// The sessions' start orders the history's reads and bounds its ranges: without its index each
// scans every session and sorts what it keeps. Made at every opening where missing, for new and
// upgraded files alike. Indexes only: a file holding them reads and writes the same for an
// earlier version of the app, so they leave the schema version as it is.
inline constexpr const char* kLookupIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_training_sessions_start_time ON training_sessions (start_time)",
    "CREATE INDEX IF NOT EXISTS idx_training_session_sessions_session_id ON training_session_sessions (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_training_session_laps_session_id ON training_session_laps (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_tags_session_id ON tags (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_session_links_training_session_id ON session_links (training_session_id)",
    "CREATE INDEX IF NOT EXISTS idx_route_session_matches_session_id ON route_session_matches (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_section_efforts_session_id ON section_efforts (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_capacity_estimates_session_id ON capacity_estimates (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_power_best_efforts_session_id ON power_best_efforts (session_id)",
    "CREATE INDEX IF NOT EXISTS idx_power_best_efforts_sport_duration_start "
    "ON power_best_efforts (sport_type, duration_seconds, session_start_at)",
};
void ensureLookupIndexes(SqliteConnection& writer);

// Upgrades from `from` to `to`; throws for a downgrade or a version without a step.
void upgrade(SqliteConnection& writer, int from, int to);

// The statements of one step, from version `from` to `from + 1`.
void runUpgradeStep(SqliteConnection& writer, int from);

}  // namespace vadavuv::db::schema
