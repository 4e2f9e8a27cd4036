// The quit moments after a planned session is scheduled: the application's loop has returned
// with the session's exports still queued and its page gone with the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QThread>

#include "features/planning/export/garmin_api_service.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "utils/quit_hold.h"
#include "utils/uuid.h"
#include "utils/work_pool.h"
#include "vadavuv_app/app_teardown.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/worker_pool.h"
#include "data/vadavuv_database.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/answer_layout.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QTextDocument>
#include <QThreadPool>

#include <future>

namespace vadavuv::app {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;

const QString kSchedules = QStringLiteral("/api/garmin/workout-api/schedule/");

// A member of the root (its identifiers) that runs `onEnd` as the root lets it go: what the
// exports had done by then, or that the services went at all.
void watchTheRootsEnd(std::function<void()> onEnd) {
  appServices().identifiers = std::shared_ptr<Uuid>(new Uuid, [onEnd = std::move(onEnd)](Uuid* made) {
    onEnd();
    delete made;
  });
}

// Lets its state go as the planning page does.
struct PlanningPage : QWidget {
  using QWidget::QWidget;
  ~PlanningPage() override {
    if (state) state->releaseAfterExports();
  }
  QPointer<planning::PlanningState> state;
};

TEST(AppTeardown, ExportsQueuedBeforeTheQuitRunToTheirEndBeforeTheServicesGo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  server.routePrefix(kSchedules, [](const FakeHttpRequest&) { return FakeHttpResponse{200, "9001"}; });
  server.route(QStringLiteral("/api/garmin/workout-api/workout"), FakeHttpResponse{200, R"({"workoutId":4711})"});
  http::BackendClientOptions client;
  client.baseUrl = server.baseUrl();
  client.rateLimitRetries = 0;

  auto templates = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir.path());
  auto planned = std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir.path());
  auto settings = std::make_shared<planning::PlanningSettingsRepository>(dir.path());
  planning::PlanningSettings exportsOn;
  exportsOn.garminApiExportEnabled = true;
  exportsOn.garminExportEnabled = true;
  settings->savePlanningSettings(exportsOn);
  templates->saveTemplate(planning::TrainingSessionTemplate(QStringLiteral("tpl"), QStringLiteral("Tempo"),
                                                            planning::WorkoutType::run, QDateTime::currentDateTime()));
  planning::PlanningStateServices services;
  services.templates = templates;
  services.plannedSessions = planned;
  services.savePlannedSession = std::make_shared<planning::SavePlannedTrainingSessionUseCase>(planned);
  services.settings = settings;
  services.garmin = std::make_shared<planning::GarminApiService>(std::make_shared<http::BackendClient>(client, nullptr, nullptr));
  services.appDirectory = [&dir] { return dir.path(); };
  const auto scheduleId = [&] {
    const auto sessions = planning::FilePlannedTrainingSessionRepository(dir.path()).getPlannedSessions();
    return sessions.empty() ? QString() : sessions.front().garminScheduleId.value_or(QString());
  };
  const auto fitFiles = [&] {
    return QDir(planning::PlanningSettings::getGarminExportPath(dir.path())).entryList({QStringLiteral("*.fit")}, QDir::Files);
  };

  QString scheduleIdAtServicesEnd = QStringLiteral("(the root was not reset)");
  watchTheRootsEnd([&] { scheduleIdAtServicesEnd = scheduleId(); });

  auto window = std::make_unique<QMainWindow>();
  auto* page = new PlanningPage(window.get());
  QPointer<planning::PlanningState> state = page->state = new planning::PlanningState(services, page);
  // The press stores the session and the quit comes in the same turn, before its exports begin.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(state->savePlannedSession(planning::PlannedTrainingSession(
        QStringLiteral("p1"), QStringLiteral("tpl"), QDateTime(QDate(2025, 3, 14), QTime(7, 30)), QDateTime::currentDateTime())));
    QCoreApplication::exit(0);
  });
  ASSERT_EQ(QCoreApplication::exec(), 0);
  ASSERT_TRUE(state && state->exportsPending()) << "the exports ran before the quit";
  ASSERT_TRUE(server.requestsTo(kSchedules).empty());

  tearDownApplication(window);

  EXPECT_EQ(scheduleId(), QStringLiteral("9001")) << "Garmin Connect's schedule is not kept";
  EXPECT_EQ(fitFiles().size(), 1);
  EXPECT_EQ(scheduleIdAtServicesEnd, QStringLiteral("9001")) << "the services went before the exports ended";
  EXPECT_TRUE(state.isNull()) << "the planning state outlived the teardown";
  EXPECT_EQ(QuitHold::held(), 0);
}

// A table of `rows` rows, each about 40 characters.
QString longTable(int rows) {
  QString table = QStringLiteral("| # | Date | Distance |\n|---|---|---|\n");
  for (int i = 0; i < rows; ++i) table += QStringLiteral("| %1 | 2026-03-%2 | %3.25 km |\n").arg(i).arg(i % 28 + 1).arg(i % 40);
  return table;
}

// "Show all" on an answer of 100,000 rows and the quit at once: the layout stops at its next
// piece, hands nothing over, and the teardown goes on to the services.
TEST(AppTeardown, ALongAnswerStillBeingLaidOutDoesNotHoldTheQuit) {
  bool services = false;
  watchTheRootsEnd([&] { services = true; });
  auto window = std::make_unique<QMainWindow>();
  auto* message = new QWidget(window.get());
  bool handedOver = false;
  auto layout = assistant::AnswerLayout::start(
      message, [] { return longTable(100000); }, ui::createVadavuvMarkdownStyleSheet(), 800,
      [&](std::unique_ptr<QTextDocument>) { handedOver = true; });
  // The first pieces are laid out: the layout runs.
  QElapsedTimer hang;
  hang.start();
  while (layout->piecesDone() < 2 && hang.elapsed() < 120000) QThread::yieldCurrentThread();
  ASSERT_GE(layout->piecesDone(), 2);
  ASSERT_EQ(assistant::AnswerLayout::running(), 1);

  EXPECT_TRUE(tearDownApplication(window));
  EXPECT_EQ(assistant::AnswerLayout::running(), 0);
  EXPECT_LT(layout->piecesDone(), layout->pieceCount()) << "the whole table was laid out before the quit ended";
  EXPECT_TRUE(services) << "the services were left standing";
  QCoreApplication::processEvents();
  EXPECT_FALSE(handedOver);
}

// Work that does not end (a hung peer), on the application's pool or on Qt's: the quit waits no
// longer than its bound, leaves the services the work may reach standing and says so, so that
// main can end the process.
TEST(AppTeardown, WorkThatDoesNotEndHoldsTheQuitOnlyForItsBound) {
  for (QThreadPool* pool : {workPool(), QThreadPool::globalInstance()}) {
    SCOPED_TRACE(pool == workPool() ? "the application's pool" : "Qt's global pool");
    bool services = false;
    watchTheRootsEnd([&] { services = true; });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool->start([released] { released.wait(); });
    auto window = std::make_unique<QMainWindow>();
    window->show();
    TeardownOptions options;
    options.workBound = std::chrono::milliseconds(50);

    EXPECT_FALSE(tearDownApplication(window, options));
    EXPECT_FALSE(services) << "the services went while work that may reach them still ran";
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible()) << "the window stayed on the screen";

    release.set_value();
    pool->waitForDone();
    releaseAppServices().reset();
    EXPECT_TRUE(services);
  }
}

// The root's members go in the reverse of their making, the stores last, even where a member
// made late still holds a store.
TEST(AppTeardown, TheRootLetsItsMembersGoInReverse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList gone;
  AppServices& root = appServices();
  root.database = std::shared_ptr<db::VadavuvDatabase>(new db::VadavuvDatabase(dir.filePath("v.sqlite")),
                                                       [&gone](db::VadavuvDatabase* d) {
                                                         gone << "database";
                                                         delete d;
                                                       });
  root.workerPool = std::shared_ptr<WorkerPool>(new WorkerPool, [&gone](WorkerPool* p) {
    gone << "workers";
    delete p;
  });
  root.assistant.history = std::shared_ptr<assistant::ChatHistoryRepository>(
      new assistant::ChatHistoryRepository(dir.filePath("chats")), [&gone](assistant::ChatHistoryRepository* h) {
        gone << "history";
        delete h;
      });
  // The shell's palette stands for a service made last over the store.
  root.shell.palette = std::shared_ptr<navigation::CommandPaletteLauncher>(
      nullptr, [database = root.database, &gone](navigation::CommandPaletteLauncher*) { gone << "shell"; });
  std::unique_ptr<QMainWindow> window;

  ASSERT_TRUE(tearDownApplication(window));

  EXPECT_EQ(gone, QStringList({"shell", "history", "workers", "database"}));
  EXPECT_FALSE(madeAppServices());
}

}  // namespace
}  // namespace vadavuv::app
