#pragma once

#include "data/database/damaged_file.h"
#include "data/duckdb/duckdb_value.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vadavuv::duck {

// DuckDB's write-ahead log beside the analytical file.
inline const QStringList kDuckDBCompanionSuffixes = {QStringLiteral(".wal")};

// The analytical file exists but is no DuckDB database or is corrupt (not merely locked).
class DuckDBDamagedFileError : public DuckDBError {
 public:
  explicit DuckDBDamagedFileError(db::DamagedFile damage);
  const db::DamagedFile& damage() const { return damage_; }

 private:
  db::DamagedFile damage_;
};

// The damage DuckDB's failure to open `path` (with `error`, its message) shows, if any.
std::optional<db::DamagedFile> duckDBDamageOf(const QString& path, const QString& error);
// A file at `path` whose header is not DuckDB's; nothing for a missing file (a new database).
std::optional<db::DamagedFile> duckDBHeaderDamage(const QString& path);

}  // namespace vadavuv::duck
