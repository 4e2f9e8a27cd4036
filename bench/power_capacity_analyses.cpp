// Times the post-save power and capacity analyses of a generated 10-hour 1 Hz ride (36,000
// samples of power, heart rate and pace): the mean-maximal power of the ten durations, the
// threshold-pace, threshold-heart-rate and VO2max estimates, and both save steps against a
// temporary database (best-effort rows replaced, estimates appended).
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/capacity/capacity_estimation_service.h"
#include "features/training/capacity/capacity_estimators.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_services.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"
#include "features/training/power_curve/power_curve_service.h"
#include "generated_session.h"
#include "utils/uuid.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace vadavuv;

namespace {

double elapsedMs(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  training::TrainingSession session = bench::generatedSession();
  session.type = QStringLiteral("Running");  // so the threshold pace is estimated too
  session.startTime = session.sessions.front().laps.front().powerSamples.firstTime();
  session.duration = seconds(bench::kSessionSeconds);
  for (auto& lap : session.sessions.front().laps)
    lap.paceSamples = lap.speedSamples.transformed([](double kmh) { return 60.0 / kmh; });

  QTemporaryDir dir;
  db::VadavuvDatabase database(dir.filePath(QStringLiteral("bench.sqlite")));
  // A session's samples live in the analytical store: the save needs one open.
  auto analytical = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench.duckdb"));
  analytical->initialize();
  training::TrainingServices services;
  services.analytical = analytical;
  saveTrainingSession(database, services)(session, {});
  const athlete::AthleteSettings settings = athlete::AthleteSettings::defaultSettings();
  const Uuid uuid;

  for (int run = 1; run <= 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    std::size_t points = 0;
    for (auto& sport : training::extractPowerSamplesBySport(session))
      points += training::PowerCurveMmpCalculator::calculate(std::move(sport.samples), session.id, session.startTime,
                                                              sport.sportType)
                    .size();
    const double mmpMs = elapsedMs(timer);

    timer.restart();
    std::vector<training::TimedValue> pace;
    std::vector<std::pair<qint64, qint64>> hr;
    for (const auto& lap : session.sessions.front().laps) {
      for (const auto& e : lap.paceSamples) pace.emplace_back(e.us, e.value);
      for (const auto& e : lap.hrSamples) hr.emplace_back(e.us, e.value);
    }
    const auto ftpa = training::FtpaEstimator::estimate(std::move(pace));
    const auto lthr = training::LthrEstimator::estimateFromSession(std::move(hr), bench::kSessionSeconds);
    const double estimatorsMs = elapsedMs(timer);

    timer.restart();
    database.transaction([&] { training::PowerCurveService::upsertSessionBestEfforts(database, session); });
    const double upsertMs = elapsedMs(timer);
    timer.restart();
    const auto result = database.transaction(
        [&] { return training::CapacityEstimationService::estimateForSession(settings, database, session, &uuid); });
    const double capacityMs = elapsedMs(timer);

    std::printf("run %d: %zu best efforts, FTPa %lld s/km, LTHR %lld bpm, VO2max %.1f\n", run, points,
                static_cast<long long>(ftpa.value_or(-1)), static_cast<long long>(lthr.value_or(-1)),
                result.vo2max.value_or(-1.0));
    std::printf("  mean-maximal power (10 durations):       %8.2f ms\n", mmpMs);
    std::printf("  threshold pace + heart rate estimators:  %8.2f ms\n", estimatorsMs);
    std::printf("  save step: best efforts replaced in db:  %8.2f ms\n", upsertMs);
    std::printf("  save step: capacity estimates in db:     %8.2f ms\n", capacityMs);
    std::printf("  both save steps:                         %8.2f ms\n", upsertMs + capacityMs);
    // The save's analyses of a 10-hour ride stay under 100 ms all together (these among them).
    const double totalMs = mmpMs + estimatorsMs + upsertMs + capacityMs;
    std::printf("  all of the above:                        %8.2f ms (target < 100 ms, with the save's other analyses)%s\n",
                totalMs, totalMs < 100 ? "" : "  OVER");
    if (points != 10 || !ftpa || !lthr) {
      std::fprintf(stderr, "unexpected result\n");
      return 1;
    }
  }
  database.close();
  analytical->close();
  return 0;
}
