// Times the efficiency analyses of a generated 10-hour 1 Hz ride with power and heart rate
// (36,000 sample times, 20 laps): the figures the save computes, the relative drift the details
// page adds, and the split analysis from the stored samples.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/model/session_model.h"
#include "features/training/split_analysis/split_analysis_repository.h"
#include "generated_session.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vadavuv;

namespace {

constexpr int kRuns = 5;

// The best of the runs, in milliseconds.
template <class F>
double bestMs(F&& f) {
  double best = 1e12;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    f();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  training::TrainingSession session = bench::generatedSession();
  session.type = QStringLiteral("cycling");

  std::optional<training::EfficiencyMetrics> metrics;
  const double figuresMs = bestMs([&] { metrics = training::computeEfficiencyMetricsForSession(session); });
  if (!metrics || !metrics->hrPowerFactor) {
    std::fprintf(stderr, "no efficiency figures for the ride\n");
    return 1;
  }

  const training::EfficiencyCalculator calc;
  std::optional<training::RelativeDriftDecouplingResult> drift;
  const double driftMs = bestMs([&] {
    const auto hr = training::mergeIntSamples(session, &training::Lap::hrSamples);
    const auto power = training::mergeDoubleSamples(session, &training::Lap::powerSamples);
    drift = calc.calculateRelativeDriftDecoupling(hr, 190, power, 250.0);
  });
  if (!drift) {
    std::fprintf(stderr, "no relative drift for the ride\n");
    return 1;
  }

  QTemporaryDir dir;
  auto service = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  service->initialize();
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  training::saveTrainingSessionSamplesToDuckDB(*service, session);
  const training::SplitAnalysisRepository splits(service);
  std::optional<training::SplitAnalysis> split;
  const double splitMs = bestMs([&] { split = splits.getSplitForSession(session.id); });
  if (!split) {
    std::fprintf(stderr, "no split for the ride\n");
    return 1;
  }
  service->close();

  std::printf("10-hour 1 Hz ride, %lld samples per series, best of %d runs\n",
              static_cast<long long>(bench::kSessionSeconds), kRuns);
  std::printf("  efficiency figures (save): %.2f ms (power factor %.3f W/bpm, decoupling %.2f %%)\n", figuresMs,
              *metrics->hrPowerFactor, metrics->decoupling.value_or(0.0));
  std::printf("  relative drift (details):  %.2f ms (%zu smoothed points, drift %.2f points)\n", driftMs,
              drift->points.size(), drift->drift);
  std::printf("  split analysis (DuckDB):   %.2f ms (%s, %s)\n", splitMs,
              qPrintable(training::splitTypeName(split->splitType)), qPrintable(split->formattedDifference()));
  // The save's analyses of a 10-hour ride stay under 100 ms all together (this one among them).
  const double totalMs = figuresMs + driftMs + splitMs;
  std::printf("  total:                     %.2f ms (target < 100 ms, with the save's other analyses)%s\n", totalMs,
              totalMs < 100 ? "" : "  OVER");
  return 0;
}
