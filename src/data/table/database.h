#pragma once

#include "data/table/database_error.h"
#include "data/table/row.h"
#include "data/table/sql_value.h"
#include "data/table/table_description.h"
#include "data/table/table_query.h"
#include "data/table/table_watcher.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace vadavuv::db {

class RowCursor;
class SqliteConnection;
template <class R>
class Query;

enum class InsertMode { insert, orReplace, orIgnore };

// The relational database behind one SQLite file: a writer connection used by one thread at a
// time (behind a mutex), a small pool of reader connections for plain selects, transactions
// nested through savepoints, and change announcements per table.
//
// Nothing touches the file until the first operation; opening failures are kept and every later
// operation fails with the same error. Operations throw DatabaseException.
//
//   db.insert(ExampleNotesCompanion{.title = "x"});
//   auto notes = db.from<ExampleNote>().where("title", QString("x")).orderBy("id").limit(10).get();
//   db.transaction([&] { db.insert(a); db.insert(b); });   // nested calls use savepoints
//   connect(db.watcher(), &TableWatcher::tableChanged, ...); // delivered on the UI thread
class Database {
 public:
  struct Options {
    int readerCount = 4;
    int statementCacheSize = 64;
  };
  // Gives the database file's path; called once, when the file is first needed.
  using PathProvider = std::function<QString()>;

  explicit Database(QString filePath);
  Database(QString filePath, Options options);
  Database(PathProvider pathProvider, Options options);
  virtual ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the file if not done yet; throws the opening failure (the same one on every call).
  void open();
  // Closes the writer, then the readers. A closed database fails every later operation.
  void close();
  bool isOpen() const { return state_.load() == State::open; }
  bool isClosed() const { return state_.load() == State::closed; }
  // The resolved file path (empty before the first opening).
  QString filePath() const;

  TableWatcher* watcher() const { return watcher_; }
  // A watched query: calls onChange (on context's thread, after commit) whenever one of the
  // tables changes, until context is destroyed or the connection is disconnected.
  QMetaObject::Connection watch(const QStringList& tables, QObject* context, std::function<void()> onChange);

  // Rows of a query with bound arguments. Runs on a reader unless the calling thread is inside a
  // transaction or the SQL contains RETURNING.
  std::vector<Row> select(const QString& sql, const SqlArgs& args = {});
  // The same rows handed to onRow one at a time, read in place (see RowCursor), on the same
  // connection select() would use. onRow must not use this database.
  void forEachRow(const QString& sql, const SqlArgs& args, const std::function<void(const RowCursor&)>& onRow);
  // One statement on the writer; returns the number of changed rows. The listed tables are
  // announced as changed.
  qint64 execute(const QString& sql, const SqlArgs& args = {}, const QStringList& changedTables = {},
                 ChangeKind kind = ChangeKind::update);

  // Inserts a record (keyed by SQL column, checked against the table first); returns the new row id
  // (0 when OR IGNORE skipped the row).
  qint64 insert(const TableDescription& table, const Record& record, InsertMode mode = InsertMode::insert,
                const ObjectText& objectText = {});
  // INSERT ... ON CONFLICT (conflictColumns) DO UPDATE SET every other given column = excluded.column.
  qint64 upsert(const TableDescription& table, const Record& record, const QStringList& conflictColumns,
                const ObjectText& objectText = {});
  qint64 update(const TableDescription& table, const Record& record, const Where& where,
                const ObjectText& objectText = {});
  qint64 remove(const TableDescription& table, const Where& where);

  template <class Rec>
  qint64 insert(const Rec& record, InsertMode mode = InsertMode::insert) {
    return insert(Rec::table(), record.toColumns(), mode, ObjectText([&record] { return record.toString(); }));
  }
  template <class Rec>
  qint64 upsert(const Rec& record, const QStringList& conflictColumns) {
    return upsert(Rec::table(), record.toColumns(), conflictColumns, ObjectText([&record] { return record.toString(); }));
  }
  template <class Rec>
  qint64 update(const Rec& record, const Where& where) {
    return update(Rec::table(), record.toColumns(), where, ObjectText([&record] { return record.toString(); }));
  }

  // Typed query over a row record's table.
  template <class R>
  Query<R> from();

  // Runs f; its statements commit together or, when f throws, not at all. Nested calls use
  // savepoints. The writer stays with the calling thread until the outermost call ends.
  template <class F>
  decltype(auto) transaction(F&& f);

  // Announces a change (after the current transaction commits, if any).
  void notifyChanged(const QString& table, ChangeKind kind);

  // A separate read-only connection to the same file for callers that must never write.
  std::unique_ptr<SqliteConnection> openReadOnlyConnection();

 protected:
  // Before any connection opens: make the folder/file usable. Default: create the folder.
  virtual void prepareFile(const QString& path);
  // On the writer, before any other statement: schema creation or upgrade and pragmas.
  virtual void onWriterOpened(SqliteConnection& writer);
  // On each reader, after the writer's opening: the pragmas a reader holds for itself.
  virtual void onReaderOpened(SqliteConnection& reader);
  // Further tables announced with a change of `table` (foreign-key actions).
  virtual std::vector<std::pair<QString, ChangeKind>> widenChange(const QString& table, ChangeKind kind) const;

 private:
  enum class State { notOpened, open, failed, closed };
  class TransactionScope;
  friend class TransactionScope;

  SqliteConnection& writerLocked();  // requires writerMutex_ held
  // Runs f on the connection a select of `sql` reads on.
  void onReadConnection(const QString& sql, const std::function<void(SqliteConnection&)>& f);
  void doOpen();
  SqliteConnection* acquireReader();
  void releaseReader(SqliteConnection* reader);
  void beginTransaction();
  void endTransaction(bool commit);
  void flushChanges(const std::vector<std::pair<QString, ChangeKind>>& changes);

  PathProvider pathProvider_;
  Options options_;
  TableWatcher* watcher_;

  mutable std::mutex openMutex_;
  std::atomic<State> state_{State::notOpened};
  std::exception_ptr failure_;
  QString path_;

  std::recursive_mutex writerMutex_;
  std::unique_ptr<SqliteConnection> writer_;
  int transactionDepth_ = 0;
  std::atomic<std::thread::id> transactionOwner_{};
  std::vector<std::pair<QString, ChangeKind>> pendingChanges_;

  std::mutex readerMutex_;
  std::condition_variable readerAvailable_;
  std::vector<std::unique_ptr<SqliteConnection>> readers_;
  std::deque<SqliteConnection*> idleReaders_;
  quint64 nextTicket_ = 0;
  quint64 servingTicket_ = 0;
  int readersInUse_ = 0;
};

// Lock-holding scope of one transaction level; commits on commit(), rolls back otherwise.
class Database::TransactionScope {
 public:
  explicit TransactionScope(Database& db);
  ~TransactionScope();
  void commit();

 private:
  Database& db_;
  std::unique_lock<std::recursive_mutex> lock_;
  bool done_ = false;
};

template <class F>
decltype(auto) Database::transaction(F&& f) {
  TransactionScope scope(*this);
  if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
    f();
    scope.commit();
  } else {
    auto result = f();
    scope.commit();
    return result;
  }
}

// Typed select/delete over one table: where column = ?, order by, limit.
template <class R>
class Query {
 public:
  explicit Query(Database& db) : db_(db) { q_.table = &R::table(); }

  Query& where(const QString& column, SqlValue value) {
    q_.where.eq(column, std::move(value));
    return *this;
  }
  Query& where(const Where& w) {
    q_.where = w;
    return *this;
  }
  Query& whereOp(const QString& column, const QString& op, SqlValue value) {
    q_.where.op(column, op, std::move(value));
    return *this;
  }
  Query& whereNull(const QString& column) {
    q_.where.isNull(column);
    return *this;
  }
  Query& whereIn(const QString& column, SqlArgs values) {
    q_.where.in(column, std::move(values));
    return *this;
  }
  Query& orderBy(const QString& column, SortOrder order = SortOrder::ascending) {
    q_.order.emplace_back(column, order);
    return *this;
  }
  Query& limit(qint64 n, qint64 offset = 0) {
    q_.limit = n;
    q_.offset = offset;
    return *this;
  }

  std::vector<R> get() {
    SqlArgs args;
    const QString sql = q_.selectSql(args);
    std::vector<R> out;
    for (const auto& row : db_.select(sql, args)) out.push_back(R::map(row));
    return out;
  }
  std::optional<R> getSingleOrNull() {
    auto rows = get();
    if (rows.size() > 1) throw DatabaseException(QStringLiteral("Expected at most one row of %1").arg(q_.table->name));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
  qint64 count() {
    SqlArgs args;
    const QString sql = q_.countSql(args);
    const auto rows = db_.select(sql, args);
    return std::get<qint64>(rows.front().values().front());
  }
  // Deletes the rows matching the conditions (order and limit ignored).
  qint64 remove() { return db_.remove(*q_.table, q_.where); }

 private:
  Database& db_;
  TableQuery q_;
};

template <class R>
Query<R> Database::from() {
  return Query<R>(*this);
}

}  // namespace vadavuv::db
