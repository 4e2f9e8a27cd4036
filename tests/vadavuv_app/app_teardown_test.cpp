// The quit moments after a planned session is scheduled: the application's loop has returned
// with the session's exports still queued and its page gone with the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "dependency_injection/service_registry.h"
#include "features/planning/export/garmin_api_service.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "utils/quit_hold.h"
#include "vadavuv_app/app_teardown.h"

namespace vadavuv::app {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;

const QString kSchedules = QStringLiteral("/api/garmin/workout-api/schedule/");

// A service of the registry that notes, as the registry lets it go, what the exports had done.
struct ServiceWatch {
  std::function<void()> onEnd;
  ~ServiceWatch() { onEnd(); }
};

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

  QString scheduleIdAtServicesEnd = QStringLiteral("(the registry was not reset)");
  ServiceRegistry::instance().put(std::make_shared<ServiceWatch>(ServiceWatch{[&] { scheduleIdAtServicesEnd = scheduleId(); }}));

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

}  // namespace
}  // namespace vadavuv::app
