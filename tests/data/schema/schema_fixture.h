#pragma once

#include <QString>

namespace vadavuv::db::testing {

// Writes a database file at `version` from that version's historical CREATE statements, with one
// row in every table, and user_version set. Foreign keys are off while it is written.
void writeFixtureAtVersion(const QString& path, int version);

}  // namespace vadavuv::db::testing
