// Saves and loads the samples of a generated 10-hour 1 Hz session (36,000 sample times, every
// series, 20 laps) in a temporary app directory and prints the rates.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "features/training/model/session_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace vadavuv;

namespace {

constexpr qint64 kSeconds = 36000;
constexpr int kLaps = 20;
constexpr int kSeries = 21;

training::TrainingSession generatedSession() {
  training::TrainingSession s;
  s.id = QStringLiteral("bench-session");
  training::TrainingSubSession sub;
  sub.id = QStringLiteral("bench-sub");
  const qint64 start = 1714804200;
  const qint64 perLap = kSeconds / kLaps;
  for (int l = 0; l < kLaps; ++l) {
    training::Lap lap;
    lap.id = QStringLiteral("lap-%1").arg(l);
    for (qint64 i = l * perLap; i < (l + 1) * perLap; ++i) {
      const DateTime t = DateTime::utcFromSeconds(start + i);
      const double x = static_cast<double>(i);
      lap.hrSamples.insert(t, 120 + i % 40);
      lap.altitudeSamples.insert(t, 100.0 + std::sin(x / 600.0) * 20.0);
      lap.positionSamples.insert(t, training::Position{60.17 + x * 1e-6, 24.94 + x * 1e-6});
      lap.distanceSamples.insert(t, x * 8.0);
      lap.speedSamples.insert(t, 8.0 + std::sin(x / 60.0));
      lap.stepSamples.insert(t, i);
      lap.activeEnergySamples.insert(t, 0.2);
      lap.cadenceSamples.insert(t, 90.0);
      lap.powerSamples.insert(t, 200.0 + static_cast<double>(i % 50));
      lap.effortScoreSamples.insert(t, x / 1000.0);
      lap.estimatedEffortScoreSamples.insert(t, x / 1100.0);
      lap.physicalEffortSamples.insert(t, x / 1200.0);
      lap.runningStrideLengthSamples.insert(t, 1.2);
      lap.runningGroundContactTimeSamples.insert(t, 240.0);
      lap.runningVerticalOscillationSamples.insert(t, 8.0);
      lap.stanceTimeBalanceSamples.insert(t, 50.0);
      lap.leftRightBalanceSamples.insert(t, 49.0);
      lap.leftTorqueEffectivenessSamples.insert(t, 70.0);
      lap.rightTorqueEffectivenessSamples.insert(t, 71.0);
      lap.leftPedalSmoothnessSamples.insert(t, 20.0);
      lap.rightPedalSmoothnessSamples.insert(t, 21.0);
    }
    sub.laps.push_back(std::move(lap));
  }
  s.sessions.push_back(std::move(sub));
  return s;
}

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

  const training::TrainingSession session = generatedSession();
  for (int run = 1; run <= 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    duck::saveTrainingSessionSamplesToDuckDB(service, session);
    const qint64 saveMs = timer.restart();
    const auto loaded = duck::getSessionSamplesFromDuckDB(service, {session.id}, duck::allSampleColumns());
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
  service.close();
  return 0;
}
