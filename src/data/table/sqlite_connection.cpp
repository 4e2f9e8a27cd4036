#include "data/table/sqlite_connection.h"

#include "data/database/damage_reports.h"
#include "data/database/sqlite_damage.h"
#include "data/table/database_error.h"

#include <sqlite3.h>

namespace vadavuv::db {

SqliteConnection::SqliteConnection(const QString& path, Mode mode, int statementCacheSize)
    : path_(path), cacheSize_(statementCacheSize) {
  // One thread at a time uses a connection: the writer under the database's writer lock, a
  // reader taken from the pool alone, a read-only connection by the thread that opened it. So
  // SQLite's own lock around every call (some 45,000 column reads in a year's query) is left out.
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  switch (mode) {
    case Mode::readWrite:
      flags |= SQLITE_OPEN_READWRITE;
      break;
    case Mode::readWriteCreate:
      flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
    case Mode::readOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
  }
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw DatabaseException(QStringLiteral("Cannot open database %1: %2").arg(path, msg), rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : lru_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

void SqliteConnection::fail(const QString& what, int code) const {
  if (reportsDamage_ && isDamageCode(code)) reportDamage(DamagedFile{path_, sqliteReason(code), kSqliteCompanionSuffixes});
  throw DatabaseException(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db_))), code);
}

sqlite3_stmt* SqliteConnection::prepare(const QString& sql, bool& cached) {
  if (auto it = cache_.find(sql); it != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    cached = true;
    return it->second->second;
  }
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail);
  if (rc != SQLITE_OK) fail(QStringLiteral("SQL error in \"%1\"").arg(sql), rc);
  if (!stmt) throw DatabaseException(QStringLiteral("Empty SQL statement"));
  if (tail && *tail) {
    // Only one statement per call: the rest must be whitespace or comments.
    const QString rest = QString::fromUtf8(tail).trimmed();
    if (!rest.isEmpty() && rest != QLatin1String(";")) {
      sqlite3_finalize(stmt);
      throw DatabaseException(QStringLiteral("More than one SQL statement given: \"%1\"").arg(sql));
    }
  }
  cached = cacheSize_ > 0;
  if (cached) {
    lru_.emplace_front(sql, stmt);
    cache_[sql] = lru_.begin();
    while (int(lru_.size()) > cacheSize_) {
      sqlite3_finalize(lru_.back().second);
      cache_.erase(lru_.back().first);
      lru_.pop_back();
    }
  }
  return stmt;
}

namespace {

void bindAll(sqlite3_stmt* stmt, const SqlArgs& args, sqlite3* db) {
  const int count = sqlite3_bind_parameter_count(stmt);
  if (count != int(args.size())) {
    throw DatabaseException(QStringLiteral("Statement expects %1 arguments, got %2").arg(count).arg(args.size()));
  }
  for (int i = 0; i < count; ++i) {
    const SqlValue& v = args[size_t(i)];
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v)) {
      rc = sqlite3_bind_null(stmt, i + 1);
    } else if (const auto* n = std::get_if<qint64>(&v)) {
      rc = sqlite3_bind_int64(stmt, i + 1, *n);
    } else if (const auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(stmt, i + 1, *d);
    } else if (const auto* s = std::get_if<QString>(&v)) {
      const QByteArray u = s->toUtf8();
      rc = sqlite3_bind_text64(stmt, i + 1, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* b = std::get_if<QByteArray>(&v)) {
      rc = sqlite3_bind_blob64(stmt, i + 1, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
      throw DatabaseException(QStringLiteral("Cannot bind argument %1: %2").arg(i + 1).arg(QString::fromUtf8(sqlite3_errmsg(db))), rc);
    }
  }
}

SqlValue columnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return qint64(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return QString::fromUtf8(p, sqlite3_column_bytes(stmt, i));
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      return QByteArray(p, sqlite3_column_bytes(stmt, i));
    }
    default:
      return std::monostate{};
  }
}

// Resets and finalizes (when uncached) on every exit path.
struct StatementGuard {
  sqlite3_stmt* stmt;
  bool cached;
  ~StatementGuard() {
    if (cached) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    } else {
      sqlite3_finalize(stmt);
    }
  }
};

}  // namespace

std::vector<Row> SqliteConnection::query(const QString& sql, const SqlArgs& args) {
  bool cached = false;
  sqlite3_stmt* stmt = prepare(sql, cached);
  StatementGuard guard{stmt, cached};
  bindAll(stmt, args, db_);
  const int columns = sqlite3_column_count(stmt);
  std::vector<QString> names;
  names.reserve(size_t(columns));
  for (int i = 0; i < columns; ++i) names.push_back(QString::fromUtf8(sqlite3_column_name(stmt, i)));
  const auto shared = std::make_shared<const std::vector<QString>>(std::move(names));
  std::vector<Row> rows;
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) fail(QStringLiteral("SQL error in \"%1\"").arg(sql), rc);
    std::vector<SqlValue> values;
    values.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) values.push_back(columnValue(stmt, i));
    rows.emplace_back(shared, std::move(values));
  }
  return rows;
}

RowCursor::Storage RowCursor::storage(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return Storage::integer;
    case SQLITE_FLOAT: return Storage::real;
    case SQLITE_TEXT: return Storage::text;
    case SQLITE_BLOB: return Storage::blob;
    default: return Storage::null;
  }
}

qint64 RowCursor::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double RowCursor::real(int column) const { return sqlite3_column_double(stmt_, column); }

bool RowCursor::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool RowCursor::isText(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_TEXT; }

std::string_view RowCursor::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

SqlValue RowCursor::value(int column) const { return columnValue(stmt_, column); }

void SqliteConnection::forEachRow(const QString& sql, const SqlArgs& args,
                                  const std::function<void(const RowCursor&)>& onRow) {
  bool cached = false;
  sqlite3_stmt* stmt = prepare(sql, cached);
  StatementGuard guard{stmt, cached};
  bindAll(stmt, args, db_);
  const RowCursor cursor(stmt);
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) fail(QStringLiteral("SQL error in \"%1\"").arg(sql), rc);
    onRow(cursor);
  }
}

qint64 SqliteConnection::execute(const QString& sql, const SqlArgs& args) {
  bool cached = false;
  sqlite3_stmt* stmt = prepare(sql, cached);
  StatementGuard guard{stmt, cached};
  bindAll(stmt, args, db_);
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) fail(QStringLiteral("SQL error in \"%1\"").arg(sql), rc);
  }
  return sqlite3_changes64(db_);
}

void SqliteConnection::executeScript(const QString& sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    if (reportsDamage_ && isDamageCode(rc)) reportDamage(DamagedFile{path_, sqliteReason(rc), kSqliteCompanionSuffixes});
    throw DatabaseException(QStringLiteral("SQL error in \"%1\": %2").arg(sql, msg), rc);
  }
}

qint64 SqliteConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteConnection::userVersion() {
  const auto rows = query(QStringLiteral("PRAGMA user_version;"));
  return rows.empty() ? 0 : int(std::get<qint64>(rows.front().values().front()));
}

}  // namespace vadavuv::db
