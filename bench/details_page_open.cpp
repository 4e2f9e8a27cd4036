// Opens the details page of a stored 10-hour 1 Hz session with every sample series offscreen and
// prints the time from the click (the loader page is created) to the page painted with its
// figures and laps, split into the read, the page build and the first paint.
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/details_view/training_session_details_with_query.h"
#include "features/training/use_cases/update_session_notes/update_session_notes.h"
#include "generated_session.h"
#include "utils/uuid.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

// Keeps no state: a save hands back its argument without storing it, so every load still gives the
// defaults, whatever was saved before.
class DefaultSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

// The generated samples with the figures and times an import would give them.
TrainingSession storedSession() {
  TrainingSession s = bench::generatedSession();
  s.type = QStringLiteral("running");
  s.integration = QStringLiteral("garmin");
  s.startTime = DateTime::utcFromSeconds(1714804200);
  s.endTime = s.startTime.plus(seconds(bench::kSessionSeconds));
  s.date = s.startTime;
  s.duration = seconds(bench::kSessionSeconds);
  // The figures agree with each other at a steady 8 units a second: ten hours is 36,000 s, so
  // 36,000 * 8.0 = 288,000, and the average speed below is 8.0 * 3.6 = 28.8.
  s.totalDistance = bench::kSessionSeconds * 8.0;
  s.speedAvg = 28.8;
  s.speedMax = 32.4;
  s.hrAverage = 140;
  s.hrMax = 159;
  s.altitudeAverage = 100;
  s.altitudeMax = 120;
  s.altitudeMin = 80;
  s.ascentTotal = 900;
  s.descentTotal = 900;
  s.caloriesTotal = 7200;
  s.powerAverage = 224;
  s.powerMax = 249;
  s.cadenceAverage = 90;
  s.cadenceMax = 90;
  s.notes = QStringLiteral("benchmark session");
  // front() needs at least one sub-session in the generated session; on an empty list it is
  // undefined behaviour.
  auto& sub = s.sessions.front();
  // The casts assign only the TrainingFigures part, so what the sub-session declares for itself
  // stays as generated. This copies the values as they are now: a figure set on s after this line
  // would not reach the sub-session.
  static_cast<TrainingFigures&>(sub) = static_cast<const TrainingFigures&>(s);
  sub.sessionId = s.id;
  // Whole seconds: a remainder is dropped, so the laps fill the session exactly only when the lap
  // count divides its length.
  const qint64 perLap = bench::kSessionSeconds / bench::kSessionLaps;
  for (std::size_t i = 0; i < sub.laps.size(); ++i) {
    Lap& lap = sub.laps[i];
    lap.sessionId = s.id;
    lap.subSessionId = sub.id;
    // Each start is counted from the session's start, so lap i + 1 begins at the very second lap i
    // ends.
    lap.startTime = s.startTime.plus(seconds(qint64(i) * perLap));
    lap.endTime = lap.startTime.plus(seconds(perLap));
    lap.duration = seconds(perLap);
    lap.totalDistance = perLap * 8.0;
    lap.hrAverage = 140;
    lap.hrMax = 159;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  // Must come before QApplication, which picks its platform when constructed. A value already set
  // is kept, so the bench can also be run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared before both databases, so it is destroyed after them and the folder outlives their
  // files' use.
  QTemporaryDir dir;
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
  duck->initialize();
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  TrainingServices services;
  services.analytical = duck;
  auto settings = std::make_shared<DefaultSettingsRepository>();
  services.athleteSettings = settings;

  const TrainingSession session = storedSession();
  saveTrainingSession(*database, services)(session, SaveTrainingSessionOptions{true, true});
  std::printf("stored %s: %lld s at 1 Hz, %zu laps, every sample series\n", qPrintable(session.id),
              static_cast<long long>(bench::kSessionSeconds), session.sessions.front().laps.size());

  TrainingSessionDetailsServices pageServices{settings, updateSessionNotes(*database),
                                              std::make_shared<DatabaseSessionTagStore>(*database),
                                              std::make_shared<Uuid>()};
  // Holds complete runs only, so it can end up with fewer than five entries.
  std::vector<double> totals;
  int failures = 0;
  for (int run = 1; run <= 5; ++run) {
    QElapsedTimer clock;
    double readMs = 0, buildMs = 0;
    clock.start();  // the click
    // Returns the read as a callable to be run later. The id is copied because the parameter may
    // be gone by then; readMs is captured by reference, so the read has to end within this
    // iteration, which the wait on the pending state below sees to.
    SessionByIdLoader loader = [&](const QString& id) -> SessionByIdRead {
      return [&, id] {
        QElapsedTimer t;
        t.start();
        auto loaded = getTrainingSessionById(*database, services, id)();
        readMs = double(t.nsecsElapsed()) / 1e6;
        return loaded;
      };
    };
    SessionDetailsBuilder builder = [&](const TrainingSession& s, QWidget* parent) -> QWidget* {
      QElapsedTimer t;
      t.start();
      auto* page = new TrainingSessionDetails(s, pageServices, parent);
      buildMs = double(t.nsecsElapsed()) / 1e6;
      return page;
    };
    // Declared after the loader, the builder and their timings, so it is destroyed before the
    // things they refer to.
    TrainingSessionDetailsWithQuery page(session.id, loader, builder);
    page.resize(1400, 1000);
    page.show();
    while (page.state() == TrainingSessionDetailsWithQuery::State::pending) QCoreApplication::processEvents();
    const double loadedMs = double(clock.nsecsElapsed()) / 1e6;
    const QPixmap painted = page.grab();  // lays out and paints the whole visible page
    const double totalMs = double(clock.nsecsElapsed()) / 1e6;

    auto* laps = page.findChild<SessionLapsTable*>();
    auto* figures = page.findChild<QWidget*>(QStringLiteral("keyFigures"));
    // -1 stands for a missing table, which can't match the expected lap count and shows up in the
    // failure line.
    const int lapRows = laps && laps->table() ? laps->table()->rowCount() : -1;
    if (page.state() != TrainingSessionDetailsWithQuery::State::loaded || !figures || lapRows != bench::kSessionLaps ||
        painted.isNull()) {
      ++failures;
      std::printf("run %d: page incomplete (state %d, figures %s, %d lap rows)\n", run, int(page.state()),
                  figures ? "yes" : "no", lapRows);
      // An incomplete page did less work, so its time is kept out of the median.
      continue;
    }
    // The four parts add up to the total: with total 250, loaded at 200, read 60 and build 100,
    // the paint is 50 and the rest 40.
    std::printf("run %d: click to painted %.1f ms (read %.1f ms, page build %.1f ms, first paint %.1f ms, "
                "loader and events %.1f ms)\n",
                run, totalMs, readMs, buildMs, totalMs - loadedMs, loadedMs - readMs - buildMs);
    totals.push_back(totalMs);
  }
  if (!totals.empty()) {
    std::sort(totals.begin(), totals.end());
    // Five runs give the third value; after one failure, index 4 / 2 = 2 is the upper of the two
    // middle ones.
    const double median = totals[totals.size() / 2];
    std::printf("median click to painted: %.1f ms (target < 300 ms in Release)%s\n", median, median < 300 ? "" : "  OVER");
  }
  duck->close();
  database->close();
  // Only incomplete pages fail the process; a median over the target is just printed.
  return failures == 0 ? 0 : 1;
}
