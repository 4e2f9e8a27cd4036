// The planning files and links at the size of ten years of use: 300 templates of 15 steps with
// nested repeats, 3,000 planned sessions, 3,000 links. Reads all templates, one month's planned
// sessions, one save (read, write, re-read, push), one month's link status (40 sessions) and the
// FIT files of 30 sessions.
#include "data/vadavuv_database.h"
#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/repositories/database_session_link_repository.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/usecases/session_linking_service.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "planning_bench_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace vadavuv::planning {
namespace {

// Uses the nanosecond count because QElapsedTimer's elapsed() gives whole milliseconds: 1,250,000
// ns comes out as 1.25 ms here, not 1.
double elapsedMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The steps feed each other, so their order matters: the files are written before the repositories
// read them, the month's sessions become the input of the link status, and those sessions with the
// templates become the input of the FIT export. Missing a target only marks the printed line.
int runPlanningStoreBench() {
  QTemporaryDir dir;
  const QString folder = dir.path();

  Json templates = Json::array();
  for (int i = 0; i < 300; ++i) templates.push_back(benchTemplate(i).toMap());
  Json planned = Json::array();
  const QDateTime first(QDate(2016, 1, 1), QTime(7, 0));
  // Spreads the sessions from 1 January 2016 to late December 2025 and shares each template among
  // ten of them: planned-301 uses template-1, as planned-1 does.
  for (int i = 0; i < 3000; ++i) {
    PlannedTrainingSession s(QStringLiteral("planned-%1").arg(i), QStringLiteral("template-%1").arg(i % 300),
                             first.addSecs(qint64(i) * 105120), first);  // ~1.2 days apart: ten years
    planned.push_back(s.toMap());
  }
  {
    // Both files live in this inner scope so that their destructors flush and close them before a
    // repository opens the same paths.
    QFile f(folder + QStringLiteral("/training_session_templates.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(templates.dump()));
    QFile p(folder + QStringLiteral("/planned_training_sessions.json"));
    p.open(QIODevice::WriteOnly);
    p.write(QByteArray::fromStdString(planned.dump()));
  }
  FileTrainingSessionTemplateRepository templateRepo(folder);
  auto plannedRepo = std::make_shared<FilePlannedTrainingSessionRepository>(folder);
  int pushed = 0;
  // Subscribed before the save so that its push is seen. Each push overwrites the count, so the
  // printed figure is the size of the last list, not a sum.
  plannedRepo->subscribePlannedSessions([&](const auto& list) { pushed = int(list.size()); });

  QElapsedTimer timer;
  timer.start();
  const auto allTemplates = templateRepo.getTemplates();
  const double templatesMs = elapsedMs(timer);

  timer.restart();
  // 25 of the generated sessions fall in this range, planned-1326 to planned-1350.
  const auto month = plannedRepo->getPlannedSessionsForDateRange(QDateTime(QDate(2020, 6, 1), QTime(0, 0)),
                                                                 QDateTime(QDate(2020, 6, 30), QTime(23, 59)));
  const double monthMs = elapsedMs(timer);

  timer.restart();
  plannedRepo->savePlannedSession(
      PlannedTrainingSession(QString(), QStringLiteral("template-1"), QDateTime::currentDateTime(), QDateTime()));
  const double saveMs = elapsedMs(timer);

  auto database = std::make_shared<vadavuv::db::VadavuvDatabase>(folder + QStringLiteral("/vadavuv.sqlite"));
  auto links = std::make_shared<DatabaseSessionLinkRepository>(*database);
  // One transaction for all the links; without it SQLite would commit each insert by itself. Link
  // i joins planned-i, so every generated session of the month has a link to find.
  database->transaction([&] {
    for (int i = 0; i < 3000; ++i)
      links->createSessionLink({QStringLiteral("link-%1").arg(i), QStringLiteral("planned-%1").arg(i),
                                QStringLiteral("training-%1").arg(i), SessionLinkType::manual, first, std::nullopt});
  });
  SessionLinkingService linking(links, plannedRepo, *database);
  std::vector<PlannedTrainingSession> forty(month.begin(), month.end());
  // Fills up to 40 by going round the month again: with 25 found, the first 15 are repeated. The
  // month must not be empty, as the index is taken modulo its size.
  for (int i = 0; forty.size() < 40; ++i) forty.push_back(month[std::size_t(i) % month.size()]);
  // Cuts the list to 40 should the month ever hold more.
  forty.resize(40);
  timer.restart();
  const auto status = linking.getSessionLinkingStatus(forty);
  const double statusMs = elapsedMs(timer);

  std::vector<PlannedTrainingSession> thirty(forty.begin(), forty.begin() + 30);
  // The last five of the thirty are repeats of earlier ones, so new ids and a day of their own
  // make all thirty distinct. Template ids stay as they were, so they still match the templates
  // read above.
  for (int i = 0; i < 30; ++i) thirty[std::size_t(i)].id = QStringLiteral("fit-%1").arg(i);
  for (int i = 0; i < 30; ++i) thirty[std::size_t(i)].scheduledDate = first.addDays(i);
  timer.restart();
  const auto files = GarminFitWorkoutExporter::exportPlannedSessions(folder + QStringLiteral("/fit"), thirty, allTemplates,
                                                                     GarminFitWorkoutExporter::Options{});
  const double fitMs = elapsedMs(timer);

  const auto over = [](double ms, double target) { return ms < target ? "" : "  OVER"; };
  std::printf("all templates (300 x 15 steps):          %8.2f ms (%zu read)    target < 30 ms%s\n", templatesMs,
              allTemplates.size(), over(templatesMs, 30));
  std::printf("one month of planned sessions (of 3,000): %8.2f ms (%zu found)   target < 20 ms%s\n", monthMs, month.size(),
              over(monthMs, 20));
  std::printf("one save (read, write, re-read, push):    %8.2f ms (%d pushed) target < 60 ms%s\n", saveMs, pushed,
              over(saveMs, 60));
  std::printf("link status of 40 sessions (3,000 links): %8.2f ms (%lld keys)   target < 10 ms%s\n", statusMs,
              static_cast<long long>(status.size()), over(statusMs, 10));
  std::printf("FIT files of 30 sessions:                 %8.2f ms (%lld files)  target < 100 ms%s\n", fitMs,
              static_cast<long long>(files.size()), over(fitMs, 100));
  // Only the template and FIT file counts decide the exit code; a slow run still returns 0.
  return allTemplates.size() == 300 && files.size() == 30 ? 0 : 1;
}

}  // namespace
}  // namespace vadavuv::planning

int main(int argc, char** argv) {
  // As the application does at its start.
  vadavuv::pinProcessTimeZone();
  vadavuv::fixAllocatorThresholds();
  QCoreApplication application(argc, argv);
  return vadavuv::planning::runPlanningStoreBench();
}
