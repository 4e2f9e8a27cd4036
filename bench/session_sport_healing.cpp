// The one-time healing of a history the earlier release stored, when a FIT session's sport came
// from its profile name: 20,000 sessions (a third runs under "Run", a third rides under "Road", a
// third under "Indoor"), each ten minutes of one-second samples with power and heart rate, stored
// through the import's own save with its analyses, laps typed by the bare FIT number. Timed: the
// first start's healing (types, best efforts, the rides' load scored again) and the next start's
// look, which must find the step done.
//
// The same history also stored its best efforts and load before they were taken over held
// seconds: the first start records every session with power to have both worked out again, in
// the same background scoring.
//
// Target: the first start's healing under 2 s for 20,000 sessions of which 13,334 rides are scored
// again (about 8 M samples), and its recording of the 20,000 sessions with power under 2 s; the
// next start's look under 5 ms.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/analytics/stored_analysis_healing.h"
#include "features/training/analytics/stored_sport_healing.h"
#include "features/training/data/save_session.h"
#include "features/training/load/training_load_service.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace vadavuv::bench {
namespace {

constexpr int kSessions = 20000;
constexpr int kSamples = 600;
constexpr std::int64_t kFirstStart = 1514790000;  // 2018-01-01

class DefaultSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Session n as the earlier release parsed a Garmin file: the id its creation time, the
// sub-session's type and id text the profile name, the lap's type the FIT sport number.
training::TrainingSession earlierSession(int n) {
  struct Shape {
    const char* profile;
    int sport;
  };
  static const Shape shapes[] = {{"run", 1}, {"road", 2}, {"indoor", 2}};
  const Shape& shape = shapes[n % 3];
  const std::int64_t start = kFirstStart + std::int64_t{n} * 21600;
  training::TrainingSession s;
  s.id = QString::number((start + kSamples) * 1000);
  s.type = QString::fromLatin1(shape.profile);
  s.integration = QStringLiteral("garmin");
  s.startTime = DateTime::utcFromSeconds(start);
  s.endTime = DateTime::utcFromSeconds(start + kSamples);
  s.date = s.startTime.dateOnly();
  s.duration = seconds(kSamples);
  training::TrainingSubSession sub;
  sub.id = s.id + QStringLiteral("_%1_%2").arg(QString::fromLatin1(shape.profile)).arg(start * 1000);
  sub.type = s.type;
  sub.startTime = s.startTime;
  sub.endTime = s.endTime;
  sub.duration = s.duration;
  training::Lap lap;
  lap.id = s.id + QStringLiteral("_%1").arg(start * 1000);
  lap.subSessionId = sub.id;
  lap.type = QString::number(shape.sport);
  lap.startTime = s.startTime;
  lap.endTime = s.endTime;
  lap.duration = s.duration;
  for (int i = 1; i <= kSamples; ++i) {
    const DateTime t = DateTime::utcFromSeconds(start + i);
    lap.hrSamples.insert(t, 120 + (n + i) % 40);
    lap.speedSamples.insert(t, shape.sport == 2 ? 30.0 : 11.0);
    lap.paceSamples.insert(t, shape.sport == 2 ? 2.0 : 60.0 / 11.0);
    lap.powerSamples.insert(t, 150.0 + (n * 7 + i) % 120);
  }
  sub.laps.push_back(std::move(lap));
  s.sessions.push_back(std::move(sub));
  return s;
}

}  // namespace
}  // namespace vadavuv::bench

int main(int argc, char** argv) {
  using namespace vadavuv;
  QCoreApplication app(argc, argv);
  LogManager::setConsoleSink([](const QString&) {});
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  const int sessions = argc > 1 ? std::atoi(argv[1]) : bench::kSessions;
  QTemporaryDir dir;
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench.duckdb"));
  duck->initialize();
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
  auto athlete = std::make_shared<bench::DefaultSettings>();
  training::TrainingServices services;
  services.analytical = duck;
  services.athleteSettings = athlete;
  services.saveHooks = std::make_shared<training::AnalyticsSaveHooks>(athlete);

  QElapsedTimer generate;
  generate.start();
  const auto save = training::saveTrainingSessions(*database, services);
  training::TrainingSessionGroup group;
  int failed = 0;
  const auto flush = [&] {
    for (const auto& [file, error] : group.save(save, {})) failed += error ? 1 : 0;
  };
  for (int n = 0; n < sessions; ++n) {
    group.add(bench::earlierSession(n), QStringLiteral("session_%1.fit").arg(n));
    if (group.full()) flush();
  }
  flush();
  std::printf("generated store: %d sessions of %d samples as the earlier release stored them in %.0f ms (%d failed)\n",
              sessions, bench::kSamples, bench::ms(generate), failed);

  const training::LoadSettings settings = training::TrainingLoadService(athlete).getAthleteSettings();
  QElapsedTimer first;
  first.start();
  const training::StoredSportHealing healed = training::healStoredSessionSports(*database, services);
  const double firstMs = bench::ms(first);
  std::printf("first start's healing of the rows: %.0f ms (target < 2000 ms for 20,000 sessions)%s: %d retyped, %d "
              "with best efforts moved, %d recorded to score again\n",
              firstMs, firstMs < 2000 ? "" : "  OVER", healed.sessionsRetyped, healed.bestEffortsMoved,
              healed.sessionsToRescore);
  QElapsedTimer recording;
  recording.start();
  const training::StoredAnalysisHealing analyses = training::healStoredSessionAnalyses(services);
  const double recordingMs = bench::ms(recording);
  std::printf("first start's recording of the sessions whose best efforts and load are worked out again over held "
              "seconds: %.0f ms (target < 2000 ms for 20,000 sessions)%s: %d recorded\n",
              recordingMs, recordingMs < 2000 ? "" : "  OVER", analyses.sessionsToRescore);
  std::printf("first start in all: %.0f ms (target < 2000 ms)%s\n", firstMs + recordingMs,
              firstMs + recordingMs < 2000 ? "" : "  OVER");
  QElapsedTimer background;
  background.start();
  const int rescored = training::rescoreRecordedSessions(*database, services, settings);
  const double backgroundMs = bench::ms(background);
  const double eachMs = rescored > 0 ? backgroundMs / rescored : 0.0;
  std::printf("best efforts and load worked out again after the start, in the background: %d sessions (%d samples each) in %.0f ms, "
              "%.2f ms a session (target < 2 ms a session of ten minutes)%s\n",
              rescored, bench::kSamples, backgroundMs, eachMs, eachMs < 2 ? "" : "  OVER");
  QElapsedTimer next;
  next.start();
  const training::StoredSportHealing again = training::healStoredSessionSports(*database, services);
  const training::StoredAnalysisHealing analysesAgain = training::healStoredSessionAnalyses(services);
  const int rescoredAgain = training::rescoreRecordedSessions(*database, services, settings);
  const double nextMs = bench::ms(next);
  std::printf("next start's look: %.2f ms (target < 10 ms)%s, %s, %d scored\n", nextMs, nextMs < 10 ? "" : "  OVER",
              again.ranBefore && analysesAgain.ranBefore ? "found done" : "RAN AGAIN", rescoredAgain);
  duck->close();
  database->close();
  return 0;
}
