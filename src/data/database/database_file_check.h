#pragma once

#include <QString>

#include <optional>

#include "data/database/damaged_file.h"
#include "data/database/sqlite_damage.h"

namespace vadavuv::db {

// Reads the relational file's header and schema through a read-only connection, which never
// changes the file or its log (SQLite may rebuild the "-shm" index, which holds no data). The damage when SQLite calls the file corrupt or no database at all; nothing
// for a missing or empty file (a new database) and for failures that are not damage, such as a
// locked or unreadable file, which the normal opening reports.
std::optional<DamagedFile> findRelationalDatabaseDamage(const QString& path);

}  // namespace vadavuv::db
