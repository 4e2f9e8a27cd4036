#pragma once

#include <QString>

namespace vadavuv::db {

// "beta-vadavuv.sqlite": the storage-namespaced database file name.
QString getDatabaseFileName();

// The database file in the app folder `appDirectory` (empty when the app folder is unknown).
QString defaultDatabasePath(const QString& appDirectory);

// Makes the database file usable before any connection opens: creates the folder, creates the
// file if missing, proves it can be written (an append of zero bytes), and switches the file to
// write-ahead logging. Throws DatabaseException with the user-facing message when the file
// cannot be written; a failed WAL switch is only logged.
void prepareDatabaseFile(const QString& filePath);

}  // namespace vadavuv::db
