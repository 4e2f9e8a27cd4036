#pragma once

#include "data/database/damaged_file.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_damage.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace vadavuv::duck {

class DuckDBWorker;

// The base name of the analytical database file; start-up passes it through the build's
// storage-name prefix (namespacedStorageName).
inline constexpr const char* kDuckDBBaseFileName = "vadavuv-duckdb.duckdb";

// The write-ahead log past which DuckDB checkpoints inside the commit that crossed it. Above what
// saves between two idle moments usually write (the checkpoint then runs when the worker is
// idle), and low enough to bound memory in a long stream of saves with no idle moment (a sync of
// a thousand sessions): until a checkpoint, DuckDB holds the logged rows and their index keys in
// memory, about 1 MB per 1 Hz hour, so 256 MB of log meant more than 700 MB held.
inline constexpr const char* kDuckDBCheckpointThreshold = "64MB";
// How long the worker has to be idle before it checkpoints what the log holds.
inline constexpr std::chrono::milliseconds kDuckDBIdleCheckpointDelay{2000};

// What the idle checkpoints have cost so far.
struct IdleCheckpointStats {
  int count = 0;
  double totalMilliseconds = 0.0;
  double worstMilliseconds = 0.0;
};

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

  // The same, later: queued on the worker without waiting for it, for upkeep whose failure only
  // `onFailure` (on the worker) hears of. Every statement issued after it runs after it; close()
  // waits for it.
  void postInTransaction(std::function<void(DuckDBConnection&)> action,
                         std::function<void(const std::exception&)> onFailure);
  // The same for a caller that waits later: the future holds what the action or the commit
  // raised. No thread of its own waits for the worker, so the transaction begins as soon as the
  // worker is free.
  std::future<void> startInTransaction(std::function<void(DuckDBConnection&)> action);

  // Returns after the checkpoint has completed.
  void checkpoint();

  // Once the worker has been idle for `delay` after statements ran, it checkpoints the
  // write-ahead log, so no commit of a caller pays for an automatic checkpoint. A statement
  // issued while that checkpoint runs waits for it.
  void setIdleCheckpointDelay(std::chrono::milliseconds delay);
  IdleCheckpointStats idleCheckpointStats() const;
  // Called on the worker after each idle checkpoint with its duration in milliseconds.
  void setIdleCheckpointObserver(std::function<void(double)> observer);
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
  void idleCheckpoint();  // on the worker

  QString appDirectory_;
  QString fileName_;
  std::shared_ptr<DuckDBWorker> worker_;
  void* database_ = nullptr;  // duckdb_database; touched on the worker only
  mutable std::mutex stateMutex_;
  std::shared_ptr<DuckDBConnection> connection_;
  std::atomic<bool> initialized_{false};
  mutable std::mutex statsMutex_;
  IdleCheckpointStats idleStats_;
  std::function<void(double)> idleObserver_;
};

// A service is there and initialized: the stores skip their work otherwise.
bool isInitialized(const DuckDBService* service);

}  // namespace vadavuv::duck
