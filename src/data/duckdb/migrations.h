#pragma once

#include <QString>

#include <vector>

namespace vadavuv::duck {

class DuckDBConnection;

struct DuckDBMigration {
  int version;
  QString name;
  QString statements;  // one or more statements separated by semicolons
};

// The schema history of the analytical database, newest version 5 (there is no version 2).
const std::vector<DuckDBMigration>& duckDBMigrations();

// Applies, in ascending order, every migration above the highest recorded version.
// Raises when a migration fails; the ones before it stay recorded.
void runMigrations(DuckDBConnection& connection);

// The highest recorded version; 0 when none is recorded or the query fails.
int currentSchemaVersion(DuckDBConnection& connection);

}  // namespace vadavuv::duck
