/*
 * Makes small SQLite and DuckDB databases and spoils database files in place for tests. The
 * writers fill one table named notes. damageFile then reads the file into memory, changes the
 * bytes according to the kind of damage and writes them all back through the same byte helpers,
 * which throw std::runtime_error when a file cannot be opened.
 */
#include "support/damaged_files.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "data/duckdb/duckdb_service.h"
#include "data/table/sqlite_connection.h"

namespace vadavuv::test {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write throws too, since write returns the number of bytes taken, or -1.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

void writeSqliteDatabase(const QString& path, int rows) {
  db::SqliteConnection c(path, db::SqliteConnection::Mode::readWriteCreate, 0);
  c.query(QStringLiteral("PRAGMA journal_mode = WAL"));
  c.executeScript(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL);"));
  // One transaction around the loop spares a commit for each row.
  c.execute(QStringLiteral("BEGIN"));
  for (int i = 0; i < rows; ++i) c.execute(QStringLiteral("INSERT INTO notes (body) VALUES (?)"), {QString(200, 'x')});
  c.execute(QStringLiteral("COMMIT"));
}

void writeDuckDBDatabase(const QString& path) {
  const QFileInfo info(path);
  duck::DuckDBService service(info.absolutePath(), info.fileName());
  service.initialize();
  service.getConnection()->execute(QStringLiteral("CREATE TABLE notes AS SELECT range AS id FROM range(1000)"));
  service.checkpoint();
  service.close();
}

void damageFile(const QString& path, Damage damage) {
  QByteArray bytes = fileBytes(path);
  switch (damage) {
    case Damage::garbage:
      bytes = QByteArray(16384, '\0');
      // The cast keeps the low byte: i = 36 gives 255, i = 37 gives 262, stored as 6.
      for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
      break;
    case Damage::zeroedHeader:
      for (int i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = 0;
      break;
    case Damage::truncated:
      bytes.truncate(bytes.size() / 2);
      break;
    case Damage::scrambledFirstPage:
      // Starts past SQLite's 100-byte header, which stays readable. XOR with a nonzero mask
      // changes each byte it touches, and a second run would restore them.
      for (int i = 100; i < 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
      break;
    case Damage::scrambledSecondBlock:
      // Touches bytes 4096 to 4295; a file of 4096 bytes or less is written back unchanged.
      for (int i = 4096; i < 4096 + 200 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
      break;
  }
  writeFileBytes(path, bytes);
}

}  // namespace vadavuv::test
