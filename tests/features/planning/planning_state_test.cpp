/*
 * Follows a planned session from its save, update or delete in PlanningState to its Garmin
 * schedule and FIT file, using real repositories and a loopback HTTP server as the backend. The
 * state answers once the file is written and leaves the exports waiting. Tests therefore check the
 * file first, call drain() to run the event loop until nothing is pending, and only then look at
 * ids, requests and notices. Schedule ids come from a counter, which tells a first schedule (101)
 * from a second one (102). The fixture also keeps a copy of the services, from which a test can
 * build another state over the same repositories.
 */
#include <gtest/gtest.h>

#include "features/planning/export/garmin_api_service.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "http/backend_client.h"
#include "support/event_driving.h"
#include "support/fake_http_server.h"
#include "utils/quit_hold.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

namespace vadavuv::planning {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;

// Builds a canned answer. The body may be left out, as the bare statuses 204 and 412 do below.
FakeHttpResponse stateAnswer(int status, QByteArray body = {}) {
  FakeHttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// The planning state over real files in a temporary folder and the Garmin proxy on loopback.
class PlanningStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is started first because the client is given its base URL further down.
    ASSERT_TRUE(server.start());
    // A prefix route is needed because a DELETE carries the schedule's id at the end of its path.
    // Other methods get the next id as a bare number; the counter is raised before use, so 100
    // makes the first answer 101.
    server.routePrefix(QStringLiteral("/api/garmin/workout-api/schedule/"), [this](const FakeHttpRequest& r) {
      if (r.method == "DELETE") return stateAnswer(204);
      return stateAnswer(200, QByteArray::number(++scheduleIds));
    });
    server.route(QStringLiteral("/api/garmin/workout-api/workout"), stateAnswer(200, R"({"workoutId":4711})"));
    http::BackendClientOptions options;
    options.baseUrl = server.baseUrl();
    options.rateLimitRetries = 0;
    auto client = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    templates = std::make_shared<FileTrainingSessionTemplateRepository>(dir.path());
    planned = std::make_shared<FilePlannedTrainingSessionRepository>(dir.path());
    settingsRepository = std::make_shared<PlanningSettingsRepository>(dir.path());
    // Two separate exports are switched on, the calls to the Garmin proxy and the FIT files. They
    // are saved before the state is built, so it can find them.
    PlanningSettings settings;
    settings.garminApiExportEnabled = true;
    settings.garminExportEnabled = true;
    settingsRepository->savePlanningSettings(settings);
    TrainingSessionTemplate t(QStringLiteral("tpl"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime::currentDateTime());
    templates->saveTemplate(t);
    PlanningStateServices s;
    s.templates = templates;
    s.plannedSessions = planned;
    s.saveTemplate = std::make_shared<SaveTrainingSessionTemplateUseCase>(templates);
    s.updateTemplate = std::make_shared<UpdateTrainingSessionTemplateUseCase>(templates);
    s.deleteTemplate = std::make_shared<DeleteTrainingSessionTemplateUseCase>(templates);
    s.savePlannedSession = std::make_shared<SavePlannedTrainingSessionUseCase>(planned);
    s.updatePlannedSession = std::make_shared<UpdatePlannedTrainingSessionUseCase>(planned);
    s.deletePlannedSession = std::make_shared<DeletePlannedTrainingSessionUseCase>(planned);
    s.settings = settingsRepository;
    s.garmin = std::make_shared<GarminApiService>(client);
    // Exports land below the temporary folder, so they are removed along with it.
    s.appDirectory = [this] { return dir.path(); };
    s.notify = [this](const QString& title, const QString&, PlanningNoticeType) { notices << title; };
    // The copy has to be made before the next line moves the services away.
    services = s;
    state = std::make_unique<PlanningState>(std::move(s));
  }
  // Runs the event loop until no export is waiting. ASSERT_TRUE leaves only drain() itself, so if
  // the wait fails the calling test still goes on to its own checks.
  void drain() { ASSERT_TRUE(test::pumpUntil([&] { return !state->exportsPending(); })); }
  // Gives the schedule requests in the order the server received them, as method, space and path.
  // Workout uploads are left out, so a count taken here is about schedules alone.
  std::vector<QByteArray> scheduleCalls() const {
    std::vector<QByteArray> out;
    for (const auto& r : server.requests())
      if (r.path.startsWith(QStringLiteral("/api/garmin/workout-api/schedule/"))) out.push_back(r.method + ' ' + r.path.toUtf8());
    return out;
  }
  PlannedTrainingSession storedSession(const QString& id) {
    // A repository made on the spot reads the file itself, not anything the shared one may hold.
    // An unknown id gives an empty session instead of a failure, so a test that expects an unset
    // id must also check that the session is stored.
    for (const auto& s : FilePlannedTrainingSessionRepository(dir.path()).getPlannedSessions())
      if (s.id == id) return s;
    return {};
  }

  // Members are destroyed from the bottom up, so the folder and the server outlast the
  // repositories and the state.
  QTemporaryDir dir;
  test::FakeHttpServer server;
  int scheduleIds = 100;
  std::shared_ptr<FileTrainingSessionTemplateRepository> templates;
  std::shared_ptr<FilePlannedTrainingSessionRepository> planned;
  std::shared_ptr<PlanningSettingsRepository> settingsRepository;
  PlanningStateServices services;
  std::unique_ptr<PlanningState> state;
  QStringList notices;
};

TEST_F(PlanningStateTest, ASavedSessionSendsItsTemplateSchedulesItAndWritesItsFile) {
  const PlannedTrainingSession s(QStringLiteral("p1"), QStringLiteral("tpl"), QDateTime(QDate(2025, 3, 14), QTime(7, 30)),
                                 QDateTime::currentDateTime());
  // The answer comes once the file holds the session; the backend is asked afterwards.
  ASSERT_TRUE(state->savePlannedSession(s));
  EXPECT_EQ(planned->getPlannedSessions().size(), 1u);
  // No event has been handled since the save, so the backend's answer cannot have come in yet.
  // This pins that a save does not wait for the network.
  EXPECT_TRUE(state->exportsPending());
  drain();
  // Two ids come back and go to different places: the workout's id to the template, so that it is
  // known there, and the schedule's id to the planned session.
  EXPECT_EQ(templates->getTemplates().front().garminWorkoutId, QStringLiteral("4711"));
  EXPECT_EQ(storedSession(QStringLiteral("p1")).garminScheduleId, QStringLiteral("101"));
  EXPECT_TRUE(notices.contains(QStringLiteral("Workout synced to Garmin Connect")));
  const QDir fit(PlanningSettings::getGarminExportPath(dir.path()));
  EXPECT_EQ(fit.entryList({QStringLiteral("*.fit")}, QDir::Files).size(), 1);
}

// The page goes right after "Schedule": the session still gets its schedule and its FIT file,
// nobody is told, and the page's state goes once they are done.
TEST_F(PlanningStateTest, ExportsWaitingWhenThePageGoesStillRunThenTheStateGoes) {
  // A bare QObject plays the page. Qt deletes children with their parent, so a state that survives
  // page.reset() must have left that parent first.
  auto page = std::make_unique<QObject>();
  QPointer<PlanningState> owned = new PlanningState(services, page.get());
  ASSERT_TRUE(owned->savePlannedSession(PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tpl"),
                                                               QDateTime(QDate(2025, 3, 14), QTime(7, 30)), QDateTime::currentDateTime())));
  ASSERT_TRUE(owned->exportsPending());
  // Has to come before the page goes: from here on the state answers for its own lifetime while
  // exports are waiting.
  owned->releaseAfterExports();
  page.reset();
  ASSERT_TRUE(owned) << "the state went with its exports waiting";
  EXPECT_EQ(QuitHold::held(), 1) << "a quit now would not wait for the exports";
  // QPointer turns null when its object is destroyed, which is how the test sees the state end
  // itself after the last export.
  ASSERT_TRUE(test::pumpUntil([&] { return owned.isNull(); })) << "the state stayed after its exports";
  EXPECT_EQ(QuitHold::held(), 0) << "a quit would still wait after the exports ended";
  EXPECT_EQ(storedSession(QStringLiteral("p1")).garminScheduleId, QStringLiteral("101"));
  const QDir fit(PlanningSettings::getGarminExportPath(dir.path()));
  EXPECT_EQ(fit.entryList({QStringLiteral("*.fit")}, QDir::Files).size(), 1);
  EXPECT_TRUE(notices.isEmpty()) << notices.join(", ").toStdString();

  // With nothing waiting it goes with its page.
  page = std::make_unique<QObject>();
  // No export is started here. The event loop does not run between the reset and the check either,
  // so the state has to be gone at once and not by a deferred deletion.
  owned = new PlanningState(services, page.get());
  owned->releaseAfterExports();
  page.reset();
  EXPECT_TRUE(owned.isNull());
}

TEST_F(PlanningStateTest, UpdatesScheduleOnlyWhatChangedAndKeepIdsStoredMeanwhile) {
  ASSERT_TRUE(state->savePlannedSession(PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tpl"),
                                                               QDateTime(QDate(2025, 3, 14), QTime(7, 30)), QDateTime::currentDateTime())));
  drain();
  ASSERT_EQ(scheduleCalls().size(), 1u);
  struct Case {
    const char* label;
    QDateTime to;
    std::vector<QByteArray> newCalls;
  };
  // Only the day counts for the schedule. Moving from 7:30 to 18:00 on the 14th changes the file
  // but makes no call; moving to the 15th deletes schedule 101 and posts a new one, which becomes
  // 102. The cases build on each other, since both move the same stored session.
  const std::vector<Case> cases{
      {"another hour of the same day", QDateTime(QDate(2025, 3, 14), QTime(18, 0)), {}},
      {"another day", QDateTime(QDate(2025, 3, 15), QTime(18, 0)),
       {"DELETE /api/garmin/workout-api/schedule/101", "POST /api/garmin/workout-api/schedule/"}},
  };
  for (const auto& c : cases) {
    const auto before = scheduleCalls().size();
    // Read back from the file, so the session carries the schedule id that the export stored after
    // the save.
    PlannedTrainingSession moved = storedSession(QStringLiteral("p1"));
    moved.scheduledDate = c.to;
    ASSERT_TRUE(state->updatePlannedSession(moved)) << c.label;
    drain();
    const auto calls = scheduleCalls();
    // The requests are only ever appended, so skipping the number seen before leaves just those
    // this case caused.
    std::vector<QByteArray> added(calls.begin() + static_cast<long>(before), calls.end());
    EXPECT_EQ(added, c.newCalls) << c.label;
    EXPECT_EQ(storedSession(QStringLiteral("p1")).scheduledDate, c.to) << c.label;
  }
  EXPECT_EQ(storedSession(QStringLiteral("p1")).garminScheduleId, QStringLiteral("102"));
}

TEST_F(PlanningStateTest, ADeleteRemovesTheFileEntryThenItsGarminSchedule) {
  ASSERT_TRUE(state->savePlannedSession(PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tpl"),
                                                               QDateTime(QDate(2025, 3, 14), QTime(7, 30)), QDateTime::currentDateTime())));
  drain();
  // Waits until the state's own list carries the schedule id too, since the delete is expected to
  // remove that schedule.
  ASSERT_TRUE(test::pumpUntil([&] { return state->plannedSessions().size() == 1 && state->plannedSessions().front().garminScheduleId; }));
  ASSERT_TRUE(state->deletePlannedSession(QStringLiteral("p1")));
  // Checked before drain(): the entry is gone from the file and the list without waiting for
  // Garmin, and the DELETE request follows as an export.
  EXPECT_TRUE(planned->getPlannedSessions().empty());
  EXPECT_TRUE(state->plannedSessions().empty());
  drain();
  EXPECT_EQ(scheduleCalls().back(), QByteArray("DELETE /api/garmin/workout-api/schedule/101"));
}

TEST_F(PlanningStateTest, AFailedScheduleKeepsTheSavedSessionAndNamesTheCause) {
  // Set for the same prefix as in SetUp, so scheduling now answers 412. The workout route still
  // succeeds, which puts the failure in the scheduling step alone.
  server.routePrefix(QStringLiteral("/api/garmin/workout-api/schedule/"), [](const FakeHttpRequest&) { return stateAnswer(412); });
  ASSERT_TRUE(state->savePlannedSession(PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tpl"),
                                                               QDateTime(QDate(2025, 3, 14), QTime(7, 30)), QDateTime::currentDateTime())));
  drain();
  // The local save stands even though the backend refused. This count also makes the next check
  // meaningful, as a missing session would have no schedule id either.
  EXPECT_EQ(planned->getPlannedSessions().size(), 1u);
  EXPECT_FALSE(storedSession(QStringLiteral("p1")).garminScheduleId);
  EXPECT_TRUE(notices.contains(QStringLiteral("Missing Garmin Permissions")));
}

// A file that cannot be parsed must not be taken for an empty list, because saving over it would
// wipe entries that might still be recovered. The bytes are read back at the end to show that the
// failed save left them alone.
TEST_F(PlanningStateTest, AnUnreadableFileFailsTheChangeWithoutThrowing) {
  QFile file(QDir(dir.path()).filePath(QString::fromLatin1(FilePlannedTrainingSessionRepository::kFileName)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ not json");
  // Closing writes the buffered text to disk before the state tries to read it.
  file.close();
  EXPECT_FALSE(state->savePlannedSession(PlannedTrainingSession(QStringLiteral("p2"), QStringLiteral("tpl"),
                                                                QDateTime::currentDateTime(), QDateTime::currentDateTime())));
  // A session that was not stored must not be scheduled either.
  EXPECT_FALSE(state->exportsPending());
  QFile again(file.fileName());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("{ not json"));
}

}  // namespace
}  // namespace vadavuv::planning
