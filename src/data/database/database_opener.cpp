/*
 * Works out the path of the relational file and prepares that file in order: folder, file, write
 * probe, then journal mode. Trouble with the folder or the probe throws, since nothing can be
 * stored there; a DatabaseException from the SQLite step is only logged.
 */
#include "data/database/database_opener.h"

#include "data/table/database_error.h"
#include "data/table/sqlite_connection.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vadavuv::db {

QString getDatabaseFileName() { return namespacedStorageName(QStringLiteral("vadavuv.sqlite")); }

QString defaultDatabasePath(const QString& folder) {
  // QDir reads an empty string as the working directory, so an unknown folder has to yield an
  // empty path here.
  if (folder.isEmpty()) return {};
  return QDir(folder).filePath(getDatabaseFileName());
}

void prepareDatabaseFile(const QString& filePath) {
  const QFileInfo info(filePath);
  const QString folder = info.absolutePath();
  if (!QFileInfo(folder).isDir()) {
    if (!QDir().mkpath(folder)) {
      const QString err = QStringLiteral("Cannot create the folder %1").arg(folder);
      getLogger().error(QStringLiteral("Failed to create database directory"), err, {});
      throw DatabaseException(err);
    }
    getLogger().info(QStringLiteral("Created database directory: ") + folder);
  }

  // Writability probe: the file is created if missing, then opened for appending nothing.
  QString probeError;
  QFile file(filePath);
  if (!file.exists()) {
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
      file.close();
      getLogger().info(QStringLiteral("Created database file: ") + filePath);
    } else {
      probeError = file.errorString();
    }
  }
  // Skipped when creating the file failed, so the message logged below is that first error.
  if (probeError.isEmpty()) {
    // Append is essential: WriteOnly alone would truncate an existing database to nothing.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
      file.write(QByteArray());
      file.close();
    } else {
      probeError = file.errorString();
    }
  }
  if (!probeError.isEmpty()) {
    getLogger().error(QStringLiteral("Database file is not writable"), probeError, {});
    throw DatabaseException(DatabaseException::Reason::notWritable, QStringLiteral("Cannot access database file at ") + filePath +
                            QStringLiteral(". Please check app permissions or choose a different location in settings."));
  }

  // Measured before SQLite opens the file, since the journal switch writes to it. A file just
  // created above has size 0 and counts as new; one with content keeps its auto_vacuum setting.
  const bool emptyFile = QFileInfo(filePath).size() == 0;
  try {
    SqliteConnection plain(filePath, SqliteConnection::Mode::readWrite, 0);
    // Switching to WAL writes the file header, after which auto_vacuum would need a VACUUM.
    if (emptyFile) plain.query(QStringLiteral("PRAGMA auto_vacuum = 1"));
    plain.query(QStringLiteral("PRAGMA journal_mode = WAL"));
  } catch (const DatabaseException& e) {
    getLogger().warning(QStringLiteral("Failed to pre-set WAL mode, pool will attempt to set it"), e.message(), {});
  }
}

}  // namespace vadavuv::db
