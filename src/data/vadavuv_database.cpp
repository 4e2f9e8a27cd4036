/*
 * Binds the general Database to this application's schema by overriding its hooks for preparing
 * the file and opening connections, and for widening changes. The hooks delegate the work to the
 * schema and file-check functions. The table accessors are generated from the macro list in the
 * header, and each returns a description owned elsewhere.
 */
#include "data/vadavuv_database.h"

#include "data/database/database_file_check.h"
#include "data/database/database_opener.h"
#include "data/schema/current_tables.h"
#include "data/schema/schema_history.h"
#include "data/schema/schema_migration.h"
#include "data/table/sqlite_connection.h"

namespace vadavuv::db {

// Stops the build when the header's version number and the schema code's number drift apart.
static_assert(VadavuvDatabase::schemaVersion == schema::currentSchemaVersion);

VadavuvDatabase::VadavuvDatabase(QString filePath, Options options) : Database(std::move(filePath), options) {}

VadavuvDatabase::VadavuvDatabase(PathProvider pathProvider, Options options)
    : Database(std::move(pathProvider), options) {}

std::shared_ptr<VadavuvDatabase> VadavuvDatabase::createDefault(std::function<QString()> appDirectory) {
  return std::make_shared<VadavuvDatabase>(
      PathProvider([appDirectory = std::move(appDirectory)] { return defaultDatabasePath(appDirectory()); }), Options{});
}

// The static reference is bound on the first call, so later calls skip the lookup by SQL name.
#define VADAVUV_DB_ACCESSOR_(accessor, sql)                                \
  const TableDescription& VadavuvDatabase::accessor() const {              \
    static const TableDescription& t = schema::currentTableDescription(QStringLiteral(sql)); \
    return t;                                                              \
  }
VADAVUV_DB_TABLES(VADAVUV_DB_ACCESSOR_)
#undef VADAVUV_DB_ACCESSOR_

const std::vector<TableDescription>& VadavuvDatabase::allTables() const { return schema::currentTables(); }

void VadavuvDatabase::prepareFile(const QString& path) { prepareDatabaseFile(path); }

void VadavuvDatabase::onReaderOpened(SqliteConnection& reader) { schema::runReaderOpening(reader); }

void VadavuvDatabase::onWriterOpened(SqliteConnection& writer) {
  try {
    schema::runOpeningSequence(writer, schema::currentTables());
  } catch (const DatabaseException& e) {
    // SQLite's bare "file is not a database" does not say which file; the user needs to know.
    if (!isDamageCode(e.sqliteCode())) throw;
    // Errors that are not damage codes are rethrown unchanged above. The new exception keeps the
    // SQLite code, so callers can still tell the kind of failure.
    throw DatabaseException(damagedFileMessage(writer.path(), sqliteReason(e.sqliteCode())), e.sqliteCode());
  }
}

// Returns only the additional changes, not the one passed in. Removing from training_sessions
// yields three entries; an insert or update there yields none.
std::vector<std::pair<QString, ChangeKind>> VadavuvDatabase::widenChange(const QString& table, ChangeKind kind) const {
  // The foreign-key actions of a session deletion: cascades and a set-null.
  if (table == QLatin1String("training_sessions") && kind == ChangeKind::remove) {
    // Cascaded rows disappear and count as removals, while capacity_estimates rows stay with a
    // cleared reference and count as updates. This list has to follow the foreign-key actions in
    // the schema, or watchers of those tables miss changes.
    return {{QStringLiteral("training_session_devices"), ChangeKind::remove},
            {QStringLiteral("power_best_efforts"), ChangeKind::remove},
            {QStringLiteral("capacity_estimates"), ChangeKind::update}};
  }
  return {};
}

}  // namespace vadavuv::db
