// The planning page at the size of ten years of use: 300 templates of 15 steps, 3,000 planned
// sessions with 3,000 links, 5,000 stored sessions. Month and week loads, Next in the month view
// (load and grid), the page first shown (states, 300 sidebar cards, month), a dropped move
// (file, week reload) and a search keystroke (the list filtered and the cards it brings into
// view built).
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/database_session_link_repository.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/planning/usecases/session_linking_service.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "planning_bench_data.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace vadavuv::planning {
namespace {

// `--search-rounds N` types N more keystrokes after the timed one (for a profiler).
int runPlanningPageBench(int searchRounds) {
  // Declared first, so the folder is removed last, after the repositories and databases that work
  // in it are gone. The data is written before the page exists, and none of that setup is timed.
  QTemporaryDir dir;
  const QString folder = dir.path();
  Json templates = Json::array();
  for (int i = 0; i < 300; ++i) templates.push_back(benchTemplate(i).toMap());
  Json planned = Json::array();
  const QDateTime today = QDateTime::currentDateTime();
  // Start of the ten years over which both the planned and the stored sessions are spread.
  const QDateTime first = today.addYears(-10);
  for (int i = 0; i < 3000; ++i) {
    // Sessions are 105,120 s (29.2 hours) apart, so 3,000 of them cover 3,650 days and the last
    // falls a few days before today. The remainder by 300 gives each template ten sessions.
    PlannedTrainingSession s(QStringLiteral("planned-%1").arg(i), QStringLiteral("template-%1").arg(i % 300),
                             first.addSecs(qint64(i) * 105120), first);
    planned.push_back(s.toMap());
  }
  {
    // The inner scope closes both files at its end, which flushes them. Without it, part of the
    // JSON could still be buffered when the repositories read the folder.
    QFile f(folder + QStringLiteral("/training_session_templates.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(templates.dump()));
    QFile p(folder + QStringLiteral("/planned_training_sessions.json"));
    p.open(QIODevice::WriteOnly);
    p.write(QByteArray::fromStdString(planned.dump()));
  }
  auto templateRepo = std::make_shared<FileTrainingSessionTemplateRepository>(folder);
  auto plannedRepo = std::make_shared<FilePlannedTrainingSessionRepository>(folder);
  auto database = std::make_shared<db::VadavuvDatabase>(folder + QStringLiteral("/vadavuv.sqlite"));
  auto links = std::make_shared<DatabaseSessionLinkRepository>(*database);
  // One transaction holds all 3,000 inserts; otherwise SQLite would commit each one separately,
  // and the setup would be much slower.
  database->transaction([&] {
    for (int i = 0; i < 3000; ++i)
      links->createSessionLink({QStringLiteral("link-%1").arg(i), QStringLiteral("planned-%1").arg(i),
                                QStringLiteral("training-%1").arg(i), SessionLinkType::manual, first, std::nullopt});
  });
  auto linking = std::make_shared<SessionLinkingService>(links, plannedRepo, *database);
  // Drops console log output, so that it neither mixes with the figures nor costs time in them.
  LogManager::setConsoleSink([](const QString&) {});
  auto duck = std::make_shared<duck::DuckDBService>(folder, QStringLiteral("bench-duckdb.duckdb"));
  duck->initialize();
  training::TrainingServices training;
  training.analytical = duck;
  {
    const auto save = training::saveTrainingSession(*database, training);
    const qint64 span = today.toSecsSinceEpoch() - first.toSecsSinceEpoch();
    for (int i = 0; i < 5000; ++i) {
      training::TrainingSession s;
      s.id = QStringLiteral("stored-%1").arg(i);
      s.type = i % 3 == 0 ? QStringLiteral("cycling") : QStringLiteral("running");
      // The division comes first and is whole: about 315.5 million seconds over 5,000 gives a step
      // of some 63,100 s, or 17.5 hours. One-hour sessions therefore never overlap, and the last
      // starts in the past.
      const qint64 start = first.toSecsSinceEpoch() + span / 5000 * i;
      s.startTime = DateTime::utcFromSeconds(start);
      s.endTime = DateTime::utcFromSeconds(start + 3600);
      s.date = s.startTime;
      s.duration = seconds(3600);
      s.totalDistance = 8000.0 + (i % 17) * 500.0;
      s.hrAverage = 130 + i % 25;
      save(s, {});
    }
  }

  // The state, the use cases and the linking service share the same repository instances, so a
  // session saved through a use case goes through the object the state also holds.
  PlanningPageServices services;
  services.state.templates = templateRepo;
  services.state.plannedSessions = plannedRepo;
  services.state.linking = linking;
  services.state.saveTemplate = std::make_shared<SaveTrainingSessionTemplateUseCase>(templateRepo);
  services.state.updateTemplate = std::make_shared<UpdateTrainingSessionTemplateUseCase>(templateRepo);
  services.state.deleteTemplate = std::make_shared<DeleteTrainingSessionTemplateUseCase>(templateRepo);
  services.state.savePlannedSession = std::make_shared<SavePlannedTrainingSessionUseCase>(plannedRepo);
  services.state.updatePlannedSession = std::make_shared<UpdatePlannedTrainingSessionUseCase>(plannedRepo);
  services.state.deletePlannedSession = std::make_shared<DeletePlannedTrainingSessionUseCase>(plannedRepo);
  services.state.settings = std::make_shared<PlanningSettingsRepository>(folder);
  services.database = database;
  services.trainingRange = training::getTrainingSessionsForRangeMap(*database, training);

  // Started before the constructor, so building the page counts towards its first showing.
  QElapsedTimer timer;
  timer.start();
  PlanningPage page(services);
  page.resize(1600, 1000);
  page.show();
  // The second round picks up events that handlers queued during the first.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Drawn once: the first paint belongs to the page shown, not to the next step.
  page.repaint();
  QCoreApplication::processEvents();
  const double pageMs = double(timer.nsecsElapsed()) / 1e6;
  // Read now, because the search later builds more cards and would change the number reported for
  // the first showing.
  const int builtAtStart = page.sidebar() ? page.sidebar()->builtCards() : 0;
  // Dereferenced without a check: the page must already own a CalendarState as a QObject child.
  // The reference is good for as long as the page lives.
  CalendarState& calendar = *page.findChild<CalendarState*>();

  timer.restart();
  // Times the call alone. No events are processed before the reading, so painting that it queues
  // isn't part of the month figure, unlike the one for Next below.
  calendar.reloadCurrentView();
  const double monthMs = double(timer.nsecsElapsed()) / 1e6;
  int performedInMonth = 0;
  // Untimed tally for the printed line; the end date of the visible range is left out.
  for (QDate d = calendar.getVisibleDateRange().start.date(); d < calendar.getVisibleDateRange().end.date(); d = d.addDays(1))
    performedInMonth += int(calendar.getTrainingSessionsForDate(d).size());

  timer.restart();
  calendar.navigateNext();
  QCoreApplication::processEvents();
  const double nextMs = double(timer.nsecsElapsed()) / 1e6;
  // Undoes the step to the next month, so that the week view below opens on the current week.
  calendar.goToToday();

  // Switching the view happens before the timer restarts, so the week figure covers just the
  // reload.
  calendar.setViewMode(CalendarViewMode::week);
  timer.restart();
  calendar.reloadCurrentView();
  const double weekMs = double(timer.nsecsElapsed()) / 1e6;
  // Drains what the week view queued, so that the first move doesn't pay for it.
  QCoreApplication::processEvents();

  // A single move swings with the host's load: the median of several, to other days and hours.
  std::vector<double> moves;
  for (int i = 0; i < 7; ++i) {
    // Works on a copy, fetched anew each round because the update and reload may change the list.
    // It's prepared before the timer restarts.
    PlannedTrainingSession moved = page.findChild<PlanningState*>()->plannedSessions().back();
    // Each round has its own target, so each is a real change: i = 2 means two days after the
    // week's date, at 10:00.
    moved.scheduledDate = QDateTime(calendar.currentWeek().date().addDays(i % 7), QTime(8 + i, 0));
    timer.restart();
    page.findChild<PlanningState*>()->updatePlannedSession(moved);
    calendar.reloadCurrentView();
    // The week it redraws belongs to the move, not to the keystroke timed next.
    QCoreApplication::processEvents();
    moves.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  // Sorting serves two readings: index 3 of the seven is the median, and back(), printed further
  // down, is the worst.
  std::sort(moves.begin(), moves.end());
  const double moveMs = moves[moves.size() / 2];

  // Stays 0 when the page has no sidebar, and the search line then prints 0.00 ms.
  double searchMs = 0;
  if (auto* sidebar = page.sidebar()) {
    timer.restart();
    sidebar->setSearchText(QStringLiteral("template 1"));
    QCoreApplication::processEvents();
    searchMs = double(timer.nsecsElapsed()) / 1e6;
    // Starts with "template 2" because the field already holds "template 1" from the timed
    // keystroke; repeating that text might leave nothing to filter. The rounds wrap after four
    // queries and aren't timed.
    const QString queries[] = {QStringLiteral("template 2"), QStringLiteral("template 1"), QStringLiteral("template 12"),
                               QStringLiteral("")};
    for (int i = 0; i < searchRounds; ++i) {
      sidebar->setSearchText(queries[i % 4]);
      QCoreApplication::processEvents();
    }
  }
  // The UTF-8 bytes are a temporary that lives until printf returns. Keeping the constData()
  // pointer in a variable first would leave it dangling. A time equal to the target counts as
  // OVER.
  auto line = [](const char* what, double ms, double target, const QString& more = {}) {
    std::printf("%-44s %8.2f ms   target < %.0f ms%s%s\n", what, ms, target,
                more.isEmpty() ? "" : (" " + more).toUtf8().constData(), ms < target ? "" : "  OVER");
  };
  line("page first shown (states, 300 cards, month):", pageMs, 500,
       QStringLiteral("(%1 cards in view built)").arg(page.sidebar() ? builtAtStart : 0));
  line("month load:", monthMs, 30, QStringLiteral("(%1 stored sessions in it)").arg(performedInMonth));
  line("Next in month view (load and grid):", nextMs, 60);
  line("week load:", weekMs, 15);
  line("dropped move (file, week reload), median of 7:", moveMs, 80,
       QStringLiteral("(worst %1 ms)").arg(moves.back(), 0, 'f', 2));
  line("search keystroke:", searchMs, 30);
  // A missed target shows in the printed lines and doesn't change the exit code.
  return 0;
}

}  // namespace
}  // namespace vadavuv::planning

// The time zone and allocator settings apply to the whole process, so they come before
// QApplication and anything it allocates.
int main(int argc, char** argv) {
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  QApplication application(argc, argv);
  int searchRounds = 0;
  // Read through Qt after the application object exists, by which point Qt has removed the options
  // it handles itself, such as -platform.
  const QStringList args = QCoreApplication::arguments();
  const int at = args.indexOf(QStringLiteral("--search-rounds"));
  // The bounds check covers the option given last without a value. That case, like text that isn't
  // a number, leaves 0 extra rounds.
  if (at >= 0 && at + 1 < args.size()) searchRounds = args[at + 1].toInt();
  return vadavuv::planning::runPlanningPageBench(searchRounds);
}
