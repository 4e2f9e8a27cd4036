#include "data/duckdb/duckdb_service.h"

#include <stdexcept>

#include "data/duckdb/duckdb_worker.h"
#include "data/duckdb/migrations.h"
#include "vadavuv_logger/log_manager.h"

#include <duckdb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <string>

namespace vadavuv::duck {

DuckDBService::DuckDBService(QString appDirectory, QString fileName)
    : appDirectory_(std::move(appDirectory)),
      fileName_(std::move(fileName)),
      worker_(std::make_shared<DuckDBWorker>()) {
  setIdleCheckpointDelay(kDuckDBIdleCheckpointDelay);
}

DuckDBService::~DuckDBService() {
  // Connections may keep the worker alive; its idle job must not outlive this service. A
  // checkpoint already running ends before close() runs on the worker.
  worker_->setIdleJob(std::chrono::milliseconds{0}, {});
  close();
}

void DuckDBService::setIdleCheckpointDelay(std::chrono::milliseconds delay) {
  worker_->setIdleJob(delay, [this] { idleCheckpoint(); });
}

IdleCheckpointStats DuckDBService::idleCheckpointStats() const {
  std::lock_guard<std::mutex> lock(statsMutex_);
  return idleStats_;
}

void DuckDBService::setIdleCheckpointObserver(std::function<void(double)> observer) {
  std::lock_guard<std::mutex> lock(statsMutex_);
  idleObserver_ = std::move(observer);
}

void DuckDBService::idleCheckpoint() {
  std::shared_ptr<DuckDBConnection> connection;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (!database_ || !connection_ || !connection_->isOpen() || !initialized_) return;
    connection = connection_;
  }
  // Reads leave the log empty; only writes are worth a checkpoint.
  const QFileInfo wal(resolvePath() + kDuckDBCompanionSuffixes.front());
  if (!wal.exists() || wal.size() == 0) return;
  QElapsedTimer timer;
  timer.start();
  try {
    connection->execute(QStringLiteral("CHECKPOINT;"));
  } catch (const std::exception& e) {
    // The log stays as it is and is checkpointed on a later idle moment or at close.
    getLogger().warning(QStringLiteral("Idle checkpoint of DuckDB failed"), errorText(e));
    return;
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  std::function<void(double)> observer;
  {
    std::lock_guard<std::mutex> lock(statsMutex_);
    ++idleStats_.count;
    idleStats_.totalMilliseconds += ms;
    idleStats_.worstMilliseconds = std::max(idleStats_.worstMilliseconds, ms);
    observer = idleObserver_;
  }
  if (observer) observer(ms);
}

QString DuckDBService::resolvePath() const {
  QDir dir(appDirectory_);
  if (!dir.exists() && !QDir().mkpath(appDirectory_)) {
    getLogger().error(QStringLiteral("Failed to create database directory"), appDirectory_);
    throw DuckDBError("Failed to create database directory: " + appDirectory_.toStdString());
  }
  return dir.filePath(fileName_);
}

QString DuckDBService::getDatabasePath() const { return resolvePath(); }

bool DuckDBService::isInitialized() const {
  std::lock_guard<std::mutex> lock(stateMutex_);
  return connection_ && connection_->isOpen() && initialized_.load();
}

void DuckDBService::initialize() {
  try {
    worker_->run([this] {
      const QString path = resolvePath();
      if (auto damage = duckDBHeaderDamage(path)) throw DuckDBDamagedFileError(*damage);
      duckdb_database db = nullptr;
      char* error = nullptr;
      duckdb_config config = nullptr;
      duckdb_create_config(&config);
      // Never fetch or load extensions: a file of another format would otherwise make DuckDB
      // download a reader for it.
      duckdb_set_config(config, "autoinstall_known_extensions", "false");
      duckdb_set_config(config, "autoload_known_extensions", "false");
      // Saves then never pay for a checkpoint; the worker runs it when idle (idleCheckpoint).
      duckdb_set_config(config, "checkpoint_threshold", kDuckDBCheckpointThreshold);
      // Statements run one at a time on one worker and scan one session's rows at most: a pool
      // of helper threads only doubled the CPU time of a save's append and commit.
      duckdb_set_config(config, "threads", "1");
      const std::string file = path.toStdString();
      const duckdb_state st = duckdb_open_ext(file.c_str(), &db, config, &error);
      duckdb_destroy_config(&config);
      if (st != DuckDBSuccess) {
        std::string text = error ? error : "failed to open DuckDB database";
        if (error) duckdb_free(error);
        if (auto damage = duckDBDamageOf(path, QString::fromStdString(text))) throw DuckDBDamagedFileError(*damage);
        throw DuckDBError(text);
      }
      // A repeated initialize releases what the earlier one held before taking the new file.
      {
        std::shared_ptr<DuckDBConnection> old;
        {
          std::lock_guard<std::mutex> lock(stateMutex_);
          old = std::move(connection_);
          initialized_ = false;
        }
        if (old) old->disconnect();
        if (database_) {
          auto previous = static_cast<duckdb_database>(database_);
          duckdb_close(&previous);
        }
      }
      database_ = db;
      auto connection = ensureConnection();
      configureDatabase();
      try {
        runMigrations(*connection);
      } catch (const DuckDBError& e) {
        // Blocks read by the migrations can be the first to show the damage.
        if (auto damage = duckDBDamageOf(path, errorText(e))) throw DuckDBDamagedFileError(*damage);
        throw;
      }
      getLogger().info(QStringLiteral("🦆 DuckDB migrations OK at: ") + path);
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("❌ Failed to initialize DuckDB"), errorText(e));
    throw;
  }
}

std::shared_ptr<DuckDBConnection> DuckDBService::ensureConnection() {
  if (!database_) {
    getLogger().error(QStringLiteral("❌ Cannot establish connection - database not initialized"));
    throw DuckDBStateError("Database not initialized");
  }
  std::shared_ptr<DuckDBConnection> stale;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (connection_ && connection_->isOpen() && initialized_) return connection_;
    stale = std::move(connection_);
  }
  if (stale) stale->disconnect();
  duckdb_connection raw = nullptr;
  if (duckdb_connect(static_cast<duckdb_database>(database_), &raw) != DuckDBSuccess) {
    initialized_ = false;
    getLogger().error(QStringLiteral("❌ Failed to create DuckDB connection"), QStringLiteral("duckdb_connect failed"));
    throw DuckDBError("Failed to create DuckDB connection");
  }
  auto connection = std::make_shared<DuckDBConnection>(worker_, raw);
  connection->setFilePath(resolvePath());
  std::lock_guard<std::mutex> lock(stateMutex_);
  connection_ = connection;
  initialized_ = true;
  return connection;
}

void DuckDBService::configureDatabase() {
  std::shared_ptr<DuckDBConnection> connection;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    connection = connection_;
  }
  if (!connection) throw DuckDBStateError("DuckDB connection not initialized");
  try {
    connection->execute(QStringLiteral("PRAGMA force_compression='Auto';"));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Failed to configure DuckDB settings"), errorText(e));
  }
}

std::shared_ptr<DuckDBConnection> DuckDBService::getConnection() {
  std::shared_ptr<DuckDBConnection> out;
  worker_->run([&] { out = ensureConnection(); });
  return out;
}

void DuckDBService::runJob(const std::function<void(DuckDBConnection&)>& action, bool transaction) {
  // Connecting, the action and (for a transaction) BEGIN/COMMIT/ROLLBACK form one job, so no
  // statement of another caller lands in between.
  worker_->run([&] {
    std::shared_ptr<DuckDBConnection> connection = ensureConnection();
    if (!transaction) {
      try {
        action(*connection);
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("❌ DuckDB operation failed"), errorText(e));
        throw;
      }
      return;
    }
    try {
      connection->execute(QStringLiteral("BEGIN TRANSACTION"));
      action(*connection);
      connection->execute(QStringLiteral("COMMIT"));
    } catch (const std::exception& e) {
      try {
        connection->execute(QStringLiteral("ROLLBACK"));
      } catch (...) {
        // The rollback's own failure changes nothing for the caller.
      }
      getLogger().error(QStringLiteral("❌ DuckDB transaction failed"), errorText(e));
      throw;
    }
  });
}

void DuckDBService::postInTransaction(std::function<void(DuckDBConnection&)> action,
                                      std::function<void(const std::exception&)> onFailure) {
  worker_->post([this, action = std::move(action), onFailure = std::move(onFailure)] {
    try {
      runJob(action, true);  // on the worker: runs at once
    } catch (const std::exception& e) {
      onFailure(e);
    } catch (...) {
      onFailure(std::runtime_error("unknown failure"));
    }
  });
}

std::future<void> DuckDBService::startInTransaction(std::function<void(DuckDBConnection&)> action) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> outcome = done->get_future();
  worker_->post([this, done, action = std::move(action)] {
    try {
      runJob(action, true);  // on the worker: runs at once
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  return outcome;
}

void DuckDBService::checkpoint() {
  try {
    getConnection()->execute(QStringLiteral("CHECKPOINT;"));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checkpointing DuckDB"), errorText(e));
    throw;
  }
}

void DuckDBService::close() {
  try {
    worker_->run([this] {
      std::shared_ptr<DuckDBConnection> connection;
      {
        std::lock_guard<std::mutex> lock(stateMutex_);
        connection = std::move(connection_);
        initialized_ = false;
      }
      if (connection) connection->disconnect();
      if (database_) {
        auto db = static_cast<duckdb_database>(database_);
        duckdb_close(&db);
        database_ = nullptr;
      }
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error closing DuckDB connection"), errorText(e));
  }
}

bool isInitialized(const DuckDBService* service) { return service && service->isInitialized(); }

}  // namespace vadavuv::duck
