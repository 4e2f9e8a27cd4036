#pragma once

#include "data/table/row.h"
#include "data/table/sql_value.h"

#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <map>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vadavuv::db {

// The row a statement stands on, read in place: a text is a view of the statement's own bytes,
// valid until the next row.
class RowCursor {
 public:
  // How the cell is stored: a caller reading numbers asks once, then takes the number.
  enum class Storage { null, integer, real, text, blob };

  explicit RowCursor(sqlite3_stmt* statement) : stmt_(statement) {}
  Storage storage(int column) const;
  qint64 integer(int column) const;
  double real(int column) const;
  bool isNull(int column) const;
  bool isText(int column) const;
  std::string_view text(int column) const;
  // The value as SqliteConnection::query gives it (a text or blob copied).
  SqlValue value(int column) const;

 private:
  sqlite3_stmt* stmt_;
};

// One SQLite connection with a cache of prepared statements keyed by SQL text.
// Not thread-safe: the owner uses it from one thread at a time.
class SqliteConnection {
 public:
  enum class Mode { readWrite, readWriteCreate, readOnly };

  // Throws DatabaseException when the file cannot be opened.
  SqliteConnection(const QString& path, Mode mode, int statementCacheSize = 64);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs one statement with bound arguments; returns its rows (empty for non-queries).
  std::vector<Row> query(const QString& sql, const SqlArgs& args = {});
  // The same rows handed to onRow one at a time, read in place: thousands of rows are read
  // without a copy of each value.
  void forEachRow(const QString& sql, const SqlArgs& args, const std::function<void(const RowCursor&)>& onRow);
  // Runs one statement with bound arguments, discarding rows; returns the number of changed rows.
  qint64 execute(const QString& sql, const SqlArgs& args = {});
  // Runs a script of statements without arguments (schema texts, pragmas).
  void executeScript(const QString& sql);

  qint64 lastInsertRowId() const;
  int userVersion();
  sqlite3* handle() const { return db_; }
  const QString& path() const { return path_; }
  // A damaged file met by a statement is reported (damage_reports.h) besides raising; the
  // app's store turns this on, a start-up check that handles the damage itself leaves it off.
  void setReportsDamage(bool reports) { reportsDamage_ = reports; }

 private:
  struct CachedStatement;
  sqlite3_stmt* prepare(const QString& sql, bool& cached);
  [[noreturn]] void fail(const QString& what, int code) const;

  QString path_;
  bool reportsDamage_ = false;
  sqlite3* db_ = nullptr;
  int cacheSize_;
  std::list<std::pair<QString, sqlite3_stmt*>> lru_;  // front = most recently used
  std::map<QString, std::list<std::pair<QString, sqlite3_stmt*>>::iterator> cache_;
};

}  // namespace vadavuv::db
