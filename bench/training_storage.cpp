// Saves and loads the samples of a generated 10-hour 1 Hz session (36,000 sample times, every
// series, 20 laps) in a temporary app directory and prints the rates. `--duckdb-defaults` runs
// with DuckDB's own thread pool and automatic checkpoint, for comparison; otherwise the log the
// saves left is checkpointed at the end, timed apart, as the idle worker would.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "features/training/model/session_model.h"
#include "generated_session.h"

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
    report("  load", loadMs);
    if (d.hrSamples.size() != static_cast<std::size_t>(kSeconds)) {
      std::fprintf(stderr, "round trip lost samples\n");
      return 1;
    }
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
