// Saves and loads the samples of a generated 10-hour 1 Hz session (36,000 sample times, every
// series, 20 laps) in a temporary app directory and prints the rates. `--duckdb-defaults` runs
// with DuckDB's own thread pool and automatic checkpoint, for comparison; otherwise the log the
// saves left is checkpointed at the end, timed apart, as the idle worker would.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/mapping/duckdb_mapping.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "features/training/model/session_model.h"
#include "generated_session.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

using namespace vadavuv;

namespace {

constexpr qint64 kSeconds = bench::kSessionSeconds;
constexpr int kSeries = 21;

void report(const char* what, qint64 ms) {
  const double seconds = std::max<qint64>(ms, 1) / 1000.0;
  std::printf("%s: %lld ms, %.0f sample times/s, %.0f values/s\n", what, static_cast<long long>(ms),
              kSeconds / seconds, kSeconds * kSeries / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  duck::DuckDBService service(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  service.initialize();
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  const bool duckDefaults = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--duckdb-defaults");
  if (duckDefaults) {
    service.setIdleCheckpointDelay(std::chrono::hours(24));
    service.getConnection()->execute(QStringLiteral("SET threads = %1; SET checkpoint_threshold = '16MB';")
                                         .arg(std::max(1u, std::thread::hardware_concurrency())));
  }

  const training::TrainingSession session = bench::generatedSession();
  qint64 firstSaveMs = 0;
  for (int run = 1; run <= 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    training::saveTrainingSessionSamplesToDuckDB(service, session);
    const qint64 saveMs = timer.restart();
    const auto loaded = training::getSessionSamplesFromDuckDB(service, {session.id}, training::allSampleColumns());
    const qint64 loadMs = timer.elapsed();
    const auto& d = loaded[session.id];
    std::printf("run %d (%zu heart-rate samples back)\n", run, d.hrSamples.size());
    report("  save", saveMs);
    if (run == 1) firstSaveMs = std::max<qint64>(saveMs, 1);
    if (run > 1) {
      const double ratio = static_cast<double>(saveMs) / firstSaveMs;
      std::printf("  re-save / first save: %.2f (target < 1.3)%s\n", ratio, ratio < 1.3 ? "" : "  OVER");
    }
    report("  load", loadMs);
    if (d.hrSamples.size() != static_cast<std::size_t>(kSeconds)) {
      std::fprintf(stderr, "round trip lost samples\n");
      return 1;
    }
  }
  // For comparison, a re-save as delete and append of every row (what saves did before), its
  // steps timed one by one in one transaction: the commit is where the two indexes take every
  // key out and in again.
  const training::TrainingSampleColumns columns = training::buildTrainingSampleColumns(session);
  for (int run = 1; run <= 3; ++run) {
    double deleteMs = 0, appendMs = 0, commitMs = 0;
    service.executeWithConnection([&](duck::DuckDBConnection& c) {
      QElapsedTimer t;
      t.start();
      c.execute(QStringLiteral("BEGIN TRANSACTION"));
      const std::int32_t id = duck::getOrCreateDuckDbSessionId(c, session.id);
      c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id = $1"), {duck::DuckValue{int64_t{id}}});
      deleteMs = t.nsecsElapsed() / 1e6;
      t.restart();
      std::vector<duck::DuckAppendColumn> append;
      append.push_back({QStringLiteral("duckdb_session_id"), duck::DuckColumnType::integer, &id, nullptr, true});
      for (auto& column : columns.appendColumns()) append.push_back(std::move(column));
      c.appendColumns(QStringLiteral("training_samples"), append, columns.rowCount());
      appendMs = t.nsecsElapsed() / 1e6;
      t.restart();
      c.execute(QStringLiteral("COMMIT"));
      commitMs = t.nsecsElapsed() / 1e6;
    });
    std::printf("re-save as delete and append %d: delete %.1f ms, append %.1f ms, commit %.1f ms, %.1f ms in all\n",
                run, deleteMs, appendMs, commitMs, deleteMs + appendMs + commitMs);
  }
  if (!duckDefaults) {
    QElapsedTimer timer;
    timer.start();
    service.checkpoint();
    std::printf("checkpoint of the saves' log (idle worker's work, outside the saves): %lld ms\n",
                static_cast<long long>(timer.elapsed()));
  }
  service.close();
  return 0;
}
