/*
 * Runs SQL against one SQLite file, through a writer connection behind a recursive mutex and a
 * pool of readers handed out in order of arrival. Operations call open() first, which opens the
 * connections once and remembers the outcome in state_. Writes pass through writerLocked() with
 * writerMutex_ held, while selects take a pooled reader unless they must run on the writer. Table
 * changes go to the watcher at once outside a transaction, and after COMMIT inside one. Where
 * locks nest, openMutex_ is taken before writerMutex_ or readerMutex_, so open() has to run before
 * a caller locks the writer.
 */
#include "data/table/database.h"

#include "data/table/sqlite_connection.h"
#include "utils/storage_folder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vadavuv::db {

Database::Database(QString filePath) : Database(std::move(filePath), Options{}) {}

Database::Database(QString filePath, Options options)
    : Database([p = std::move(filePath)] { return p; }, options) {}

Database::Database(PathProvider pathProvider, Options options)
    : pathProvider_(std::move(pathProvider)), options_(options), watcher_(new TableWatcher) {}

Database::~Database() {
  // close() calls no virtual hook, which matters here because the derived part of the object is
  // already destroyed.
  close();
  // The watcher may have queued announcements; deleteLater drops them safely on its own thread.
  watcher_->deleteLater();
}

QMetaObject::Connection Database::watch(const QStringList& tables, QObject* context, std::function<void()> onChange) {
  return QObject::connect(watcher_, &TableWatcher::tableChanged, context,
                          [tables, f = std::move(onChange)](const QString& table) {
                            if (tables.contains(table)) f();
                          });
}

// Waits while another thread is opening the file, because doOpen() sets path_ under the same
// mutex.
QString Database::filePath() const {
  std::lock_guard lock(openMutex_);
  return path_;
}

void Database::open() {
  const State s = state_.load();
  // Once the database is open, operations pass here without touching openMutex_. The state is read
  // again under the lock because another thread may have finished opening, or closed the database,
  // in between.
  if (s == State::open) return;
  std::lock_guard lock(openMutex_);
  switch (state_.load()) {
    case State::open:
      return;
    case State::failed:
      // A failed opening is final for this object: the stored exception is thrown again and the
      // file is not retried.
      std::rethrow_exception(failure_);
    case State::closed:
      throw DatabaseException(QStringLiteral("The database is closed"));
    case State::notOpened:
      break;
  }
  try {
    doOpen();
    // Set only after doOpen() has filled the reader pool, so a thread taking the quick return
    // above cannot meet a half-built one.
    state_ = State::open;
  } catch (...) {
    failure_ = std::current_exception();
    {
      std::lock_guard wl(writerMutex_);
      writer_.reset();
    }
    readers_.clear();
    idleReaders_.clear();
    state_ = State::failed;
    throw;
  }
}

// Runs with openMutex_ held, and that mutex is not recursive. The path provider and the hooks
// called from here must therefore not call open(), filePath() or any operation that opens the
// database; a hook works on the connection it is given.
void Database::doOpen() {
  path_ = pathProvider_();
  if (path_.isEmpty()) throw DatabaseException(QStringLiteral("No database file path"));
  prepareFile(path_);
  {
    std::lock_guard wl(writerMutex_);
    writer_ = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::readWriteCreate,
                                                 options_.statementCacheSize);
    writer_->setReportsDamage(true);
    // The writer opens first and its hook finishes before any reader exists, so the readers meet a
    // file that is already created and set up.
    onWriterOpened(*writer_);
  }
  std::lock_guard rl(readerMutex_);
  for (int i = 0; i < options_.readerCount; ++i) {
    auto reader = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::readWrite, options_.statementCacheSize);
    reader->setReportsDamage(true);
    reader->execute(QStringLiteral("PRAGMA query_only = 1"));
    onReaderOpened(*reader);
    // The raw pointer is taken before the move below empties `reader`. It stays valid because
    // readers_ owns the connection itself, wherever the vector moves its elements.
    idleReaders_.push_back(reader.get());
    readers_.push_back(std::move(reader));
  }
}

// Waits for a transaction on another thread and for every reader in use. Calling it from inside a
// forEachRow() callback running on a reader would wait for that same reader forever. Closing a
// database that was never opened also works, and later operations then fail.
void Database::close() {
  std::lock_guard lock(openMutex_);
  if (state_.load() == State::closed) return;
  {
    std::lock_guard wl(writerMutex_);
    writer_.reset();
  }
  {
    std::unique_lock rl(readerMutex_);
    // Changed under readerMutex_, so a thread waiting in acquireReader() cannot test the old state
    // and then miss the notification.
    state_ = State::closed;
    readerAvailable_.notify_all();
    readerAvailable_.wait(rl, [this] { return readersInUse_ == 0; });
    idleReaders_.clear();
    readers_.clear();
  }
}

void Database::prepareFile(const QString& path) {
  const QString dir = QFileInfo(path).absolutePath();
  if (QString why; !makeFolderInStorage(dir, &why)) throw DatabaseException(QStringLiteral("Cannot create the folder %1: %2").arg(dir, why));
}

// SQLite keeps foreign_keys per connection, not in the file, so it is set at each opening. An
// override that does not call this one has to set it itself.
void Database::onWriterOpened(SqliteConnection& writer) { writer.execute(QStringLiteral("PRAGMA foreign_keys = ON")); }

void Database::onReaderOpened(SqliteConnection&) {}

std::vector<std::pair<QString, ChangeKind>> Database::widenChange(const QString&, ChangeKind) const { return {}; }

namespace {

// The file lies in a storage folder that went away (or was made again): its connection still
// writes to the unlinked file, and nothing written would be found again.
void requireStorageFolder(const QString& path) {
  if (const auto gone = missingStorageRootOf(path)) throw DatabaseException(storageFolderGoneText(*gone));
}

}  // namespace

SqliteConnection& Database::writerLocked() {
  if (!writer_) throw DatabaseException(QStringLiteral("The database is closed"));
  // Once per statement outside a transaction; a transaction is checked as it begins and commits.
  if (transactionDepth_ == 0) requireStorageFolder(writer_->path());
  return *writer_;
}

SqliteConnection* Database::acquireReader() {
  std::unique_lock lock(readerMutex_);
  // Tickets make the pool first come, first served. With servingTicket_ at 5, the thread holding 6
  // keeps waiting even if a reader is idle, until 5 has taken one.
  const quint64 ticket = nextTicket_++;
  readerAvailable_.wait(lock, [&] {
    return state_.load() == State::closed || (ticket == servingTicket_ && !idleReaders_.empty());
  });
  if (state_.load() == State::closed) {
    ++servingTicket_;
    readerAvailable_.notify_all();
    throw DatabaseException(QStringLiteral("The database is closed"));
  }
  ++servingTicket_;
  // The one released last: a reader maps the whole file (up to its mapping limit) at its first
  // read, so reads one at a time keep to one mapping and the others map only when reads overlap.
  SqliteConnection* reader = idleReaders_.back();
  idleReaders_.pop_back();
  ++readersInUse_;
  // Taking a reader also advanced servingTicket_, so the next ticket holder may be able to go on
  // at once if another reader is idle.
  readerAvailable_.notify_all();
  return reader;
}

void Database::releaseReader(SqliteConnection* reader) {
  std::lock_guard lock(readerMutex_);
  idleReaders_.push_back(reader);
  --readersInUse_;
  readerAvailable_.notify_all();
}

void Database::onReadConnection(const QString& sql, const std::function<void(SqliteConnection&)>& f) {
  open();
  // Without readers, acquireReader() would never return. Inside a transaction, only the writer
  // sees the rows not yet committed. A statement with RETURNING writes, which query_only forbids
  // on a reader. The owner can be compared without the mutex, since only the calling thread itself
  // ever stores its own id there.
  const bool onWriter = options_.readerCount == 0 || transactionOwner_.load() == std::this_thread::get_id() ||
                        sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
  if (onWriter) {
    std::lock_guard wl(writerMutex_);
    f(writerLocked());
    return;
  }
  SqliteConnection* reader = acquireReader();
  // Gives the reader back even when f throws; a reader left out would keep close() waiting.
  struct Release {
    Database* db;
    SqliteConnection* r;
    ~Release() { db->releaseReader(r); }
  } release{this, reader};
  f(*reader);
}

std::vector<Row> Database::select(const QString& sql, const SqlArgs& args) {
  std::vector<Row> rows;
  onReadConnection(sql, [&](SqliteConnection& c) { rows = c.query(sql, args); });
  return rows;
}

void Database::forEachRow(const QString& sql, const SqlArgs& args, const std::function<void(const RowCursor&)>& onRow) {
  onReadConnection(sql, [&](SqliteConnection& c) { c.forEachRow(sql, args, onRow); });
}

qint64 Database::execute(const QString& sql, const SqlArgs& args, const QStringList& changedTables, ChangeKind kind) {
  open();
  qint64 changes = 0;
  {
    std::lock_guard wl(writerMutex_);
    changes = writerLocked().execute(sql, args);
    // Still under the writer lock, so notifyChanged() sees the transaction depth the statement ran
    // at. The tables are announced even when no row changed.
    for (const auto& t : changedTables) notifyChanged(t, kind);
  }
  return changes;
}

namespace {

QString joinedColumns(const Record& record, QStringList* marks) {
  QStringList cols;
  for (const auto& cv : record) {
    cols << (cv.column == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteIdentifier(cv.column));
    if (marks) *marks << QStringLiteral("?");
  }
  return cols.join(QStringLiteral(", "));
}

// Follows the record's order, as joinedColumns() does, so each value meets the placeholder of its
// own column.
SqlArgs valuesOf(const Record& record) {
  SqlArgs args;
  args.reserve(record.size());
  for (const auto& cv : record) args.push_back(cv.value);
  return args;
}

// The statement text of the last write of one form on this thread: rows of one table come in long
// runs with the same columns (a year of vital signs, ten years of nights), so the next row of the
// form reuses it. The insert mode (-1 for an upsert) and the conflict columns tell apart the forms
// of one table and columns.
struct StatementForm {
  QString table;
  int mode = 0;
  QStringList conflictColumns;
  std::vector<QString> columns;
  QString sql;

  // Column order counts: values are bound by position, so a record with (a, b) must not reuse the
  // text made for (b, a). An empty sql means nothing has been kept yet.
  bool matches(const QString& t, int m, const QStringList& conflict, const Record& record) const {
    return !sql.isEmpty() && table == t && mode == m && conflictColumns == conflict &&
           columns.size() == record.size() &&
           std::equal(record.begin(), record.end(), columns.begin(),
                      [](const ColumnValue& cv, const QString& c) { return cv.column == c; });
  }
  void keep(const QString& t, int m, const QStringList& conflict, const Record& record, QString text) {
    table = t;
    mode = m;
    conflictColumns = conflict;
    columns.clear();
    for (const auto& cv : record) columns.push_back(cv.column);
    sql = std::move(text);
  }
};

}  // namespace

qint64 Database::insert(const TableDescription& table, const Record& record, InsertMode mode, const ObjectText& objectText) {
  requireIntegrity(table, record, true, objectText);
  thread_local StatementForm last;
  if (!last.matches(table.name, static_cast<int>(mode), {}, record)) {
    QString verb = QStringLiteral("INSERT");
    if (mode == InsertMode::orReplace) verb += QStringLiteral(" OR REPLACE");
    if (mode == InsertMode::orIgnore) verb += QStringLiteral(" OR IGNORE");
    QString sql = verb + QStringLiteral(" INTO ") + quoteIdentifier(table.name);
    if (record.empty()) {
      // SQLite has no form with an empty column list, so a record without columns needs this one.
      sql += QStringLiteral(" DEFAULT VALUES");
    } else {
      QStringList marks;
      const QString cols = joinedColumns(record, &marks);
      sql += QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    last.keep(table.name, static_cast<int>(mode), {}, record, std::move(sql));
  }
  const QString sql = last.sql;
  open();
  std::lock_guard wl(writerMutex_);
  auto& w = writerLocked();
  const qint64 changed = w.execute(sql, valuesOf(record));
  // Nothing was inserted, and lastInsertRowId() would still give the id of some earlier insert.
  if (changed == 0) return 0;
  notifyChanged(table.name, ChangeKind::insert);
  return w.lastInsertRowId();
}

qint64 Database::upsert(const TableDescription& table, const Record& record, const QStringList& conflictColumns,
                        const ObjectText& objectText) {
  // The update half of an upsert is a partial update: only the insert needs every required column.
  requireIntegrity(table, record, true, objectText);
  if (record.empty()) throw InvalidDataException(QStringLiteral("Empty upsert into %1").arg(table.name));
  thread_local StatementForm last;
  if (!last.matches(table.name, -1, conflictColumns, record)) {
    QStringList keys;
    for (const auto& k : conflictColumns) keys << quoteIdentifier(table.requireColumn(k).name);
    QStringList sets;
    for (const auto& cv : record) {
      // Conflict columns already hold the same values in the row that was hit. For columns id and
      // name with conflict on id, the update part becomes name = excluded.name.
      if (conflictColumns.contains(cv.column) || cv.column == QLatin1String("rowid")) continue;
      const QString q = quoteIdentifier(cv.column);
      sets << q + QStringLiteral(" = excluded.") + q;
    }
    QStringList marks;
    const QString cols = joinedColumns(record, &marks);
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table.name) + QStringLiteral(" (") + cols +
                  QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (") +
                  keys.join(QStringLiteral(", ")) + QLatin1Char(')');
    // With only conflict columns or rowid given there is nothing to set, and DO UPDATE SET needs
    // at least one assignment.
    sql += sets.isEmpty() ? QStringLiteral(" DO NOTHING") : QStringLiteral(" DO UPDATE SET ") + sets.join(QStringLiteral(", "));
    last.keep(table.name, -1, conflictColumns, record, std::move(sql));
  }
  const QString sql = last.sql;
  open();
  std::lock_guard wl(writerMutex_);
  auto& w = writerLocked();
  const qint64 changed = w.execute(sql, valuesOf(record));
  if (changed == 0) return 0;
  notifyChanged(table.name, ChangeKind::insert);
  return w.lastInsertRowId();
}

qint64 Database::update(const TableDescription& table, const Record& record, const Where& where,
                        const ObjectText& objectText) {
  requireIntegrity(table, record, false, objectText);
  // An empty SET list is not valid SQL, so this returns without opening the file or announcing
  // anything.
  if (record.empty()) return 0;
  QStringList sets;
  for (const auto& cv : record) sets << quoteIdentifier(cv.column) + QStringLiteral(" = ?");
  // The SET placeholders stand before those of the condition, so the record's values must be in
  // args before where.sql() adds its own.
  SqlArgs args = valuesOf(record);
  const QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(table.name) + QStringLiteral(" SET ") +
                      sets.join(QStringLiteral(", ")) + where.sql(table, args);
  return execute(sql, args, {table.name}, ChangeKind::update);
}

qint64 Database::remove(const TableDescription& table, const Where& where) {
  SqlArgs args;
  const QString sql = QStringLiteral("DELETE FROM ") + quoteIdentifier(table.name) + where.sql(table, args);
  return execute(sql, args, {table.name}, ChangeKind::remove);
}

void Database::notifyChanged(const QString& table, ChangeKind kind) {
  // Guards transactionDepth_ and pendingChanges_. The mutex is recursive, so callers that already
  // hold it can come here; other threads wait until a running transaction ends.
  std::lock_guard wl(writerMutex_);
  std::vector<std::pair<QString, ChangeKind>> changes{{table, kind}};
  for (auto& extra : widenChange(table, kind)) changes.push_back(std::move(extra));
  if (transactionDepth_ > 0) {
    // Each change once: a transaction of thousands of rows touches a few tables.
    for (auto& change : changes) {
      // Table and kind are compared together, so an insert and an update of one table remain two
      // entries.
      if (std::find(pendingChanges_.begin(), pendingChanges_.end(), change) == pendingChanges_.end())
        pendingChanges_.push_back(std::move(change));
    }
  } else {
    flushChanges(changes);
  }
}

void Database::flushChanges(const std::vector<std::pair<QString, ChangeKind>>& changes) { watcher_->post(changes); }

// The caller holds writerMutex_ until the matching endTransaction(). Depth 0 sends BEGIN and
// becomes 1; a nested call then creates savepoint s1 and raises the depth to 2.
void Database::beginTransaction() {
  auto& w = writerLocked();
  if (transactionDepth_ == 0) {
    w.execute(QStringLiteral("BEGIN"));
    transactionOwner_ = std::this_thread::get_id();
  } else {
    w.execute(QStringLiteral("SAVEPOINT s%1").arg(transactionDepth_));
  }
  ++transactionDepth_;
}

void Database::endTransaction(bool commit) {
  // Fetched before the depth drops: at depth 0 writerLocked() would also check the storage folder,
  // and its exception would skip the ROLLBACK below.
  auto& w = writerLocked();
  --transactionDepth_;
  if (transactionDepth_ == 0) {
    transactionOwner_ = std::thread::id{};
    // Taken out before COMMIT or ROLLBACK, so whichever way this ends, the next transaction starts
    // with an empty list.
    auto changes = std::move(pendingChanges_);
    pendingChanges_.clear();
    if (commit) {
      try {
        // Inside the try, so a missing folder leads to the same rollback as a failed COMMIT. An
        // error from that rollback is dropped and the first one reaches the caller.
        requireStorageFolder(w.path());
        w.execute(QStringLiteral("COMMIT"));
      } catch (...) {
        try {
          w.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
      }
      // Only after COMMIT can a watcher that queries again through a reader see the new rows.
      flushChanges(changes);
    } else {
      w.execute(QStringLiteral("ROLLBACK"));
    }
  } else {
    // The depth is already lowered, so leaving level 2 gives s1, the name beginTransaction() used.
    const QString name = QStringLiteral("s%1").arg(transactionDepth_);
    if (!commit) w.execute(QStringLiteral("ROLLBACK TO ") + name);
    // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so RELEASE is needed
    // in both cases.
    w.execute(QStringLiteral("RELEASE ") + name);
  }
}

Database::TransactionScope::TransactionScope(Database& db) : db_(db) {
  db_.open();
  // If beginTransaction() throws, the destructor body does not run, but lock_ is already a
  // complete member and releases the mutex.
  lock_ = std::unique_lock(db_.writerMutex_);
  db_.beginTransaction();
}

Database::TransactionScope::~TransactionScope() {
  if (done_) return;
  try {
    db_.endTransaction(false);
  } catch (...) {
    // The rollback error must not replace the error that ended the transaction.
  }
}

void Database::TransactionScope::commit() {
  // Set before the commit is tried: endTransaction() lowers the depth even when it throws, and the
  // destructor must not lower it a second time.
  done_ = true;
  db_.endTransaction(true);
}

std::unique_ptr<SqliteConnection> Database::openReadOnlyConnection() {
  // Resolves path_ before filePath() reads it. The connection belongs to the caller and is outside
  // the pool, so close() neither waits for it nor closes it.
  open();
  auto c = std::make_unique<SqliteConnection>(filePath(), SqliteConnection::Mode::readOnly, options_.statementCacheSize);
  c->setReportsDamage(true);
  c->execute(QStringLiteral("PRAGMA query_only = 1"));
  return c;
}

}  // namespace vadavuv::db
