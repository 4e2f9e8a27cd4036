#pragma once

#include "data/database/damaged_file.h"
#include "data/duckdb/duckdb_connection.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace vadavuv::duck {

class DuckDBWorker;

// The base name of the analytical database file; start-up passes it through the build's
// storage-name prefix (namespacedStorageName).
inline constexpr const char* kDuckDBBaseFileName = "vadavuv-duckdb.duckdb";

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

// Owns the one analytical database of the process: one file, one connection, one worker
// thread on which every statement runs in the order issued. Every call blocks its caller
// until its statements have completed and hands results back as values.
class DuckDBService {
 public:
  // `appDirectory`: where the file lies (created when missing); `fileName`: the prefixed name.
  DuckDBService(QString appDirectory, QString fileName);
  ~DuckDBService();
  DuckDBService(const DuckDBService&) = delete;
  DuckDBService& operator=(const DuckDBService&) = delete;

  // Opens (creating) the file, connects, configures, migrates. Raises on failure; a file that is
  // there but unreadable raises DuckDBDamagedFileError, and close() then releases it.
  void initialize();
  bool isInitialized() const;
  QString getDatabasePath() const;

  // The shared connection; each of its statements is one job on the worker.
  std::shared_ptr<DuckDBConnection> getConnection();

  // Runs the whole action as one job: no other caller's statement runs in between.
  template <class F>
  auto executeWithConnection(F&& action) -> std::invoke_result_t<F, DuckDBConnection&> {
    return runAction<F>(std::forward<F>(action), false);
  }
  // As above inside BEGIN TRANSACTION ... COMMIT; ROLLBACK and rethrow on any failure.
  template <class F>
  auto executeInTransaction(F&& action) -> std::invoke_result_t<F, DuckDBConnection&> {
    return runAction<F>(std::forward<F>(action), true);
  }

  // Returns after the checkpoint has completed.
  void checkpoint();
  // Releases connection and database; never raises.
  void close();

 private:
  template <class F>
  auto runAction(F&& action, bool transaction) -> std::invoke_result_t<F, DuckDBConnection&> {
    using R = std::invoke_result_t<F, DuckDBConnection&>;
    if constexpr (std::is_void_v<R>) {
      runJob([&](DuckDBConnection& c) { action(c); }, transaction);
    } else {
      std::optional<R> out;
      runJob([&](DuckDBConnection& c) { out.emplace(action(c)); }, transaction);
      return std::move(*out);
    }
  }

  void runJob(const std::function<void(DuckDBConnection&)>& action, bool transaction);
  std::shared_ptr<DuckDBConnection> ensureConnection();  // on the worker
  void configureDatabase();                               // on the worker
  QString resolvePath() const;

  QString appDirectory_;
  QString fileName_;
  std::shared_ptr<DuckDBWorker> worker_;
  void* database_ = nullptr;  // duckdb_database; touched on the worker only
  mutable std::mutex stateMutex_;
  std::shared_ptr<DuckDBConnection> connection_;
  std::atomic<bool> initialized_{false};
};

// A service is there and initialized: the stores skip their work otherwise.
bool isInitialized(const DuckDBService* service);

}  // namespace vadavuv::duck
