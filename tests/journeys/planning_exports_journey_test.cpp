// Planning with Garmin connected and both exports on: a stored template is put on today, and the
// user leaves at once. The exports the schedule queued still run to their end: Garmin Connect
// receives the workout and its schedule for today, the planned-sessions file keeps the schedule's
// id, and the session's FIT file appears in the planned-workout folder. On a phone the user quits,
// the quit reaching the application in the same turn as the press, before those exports began:
// the page goes with the window, the exports still end before the quit is over, and the page's
// planning state goes after them. A desktop's assignment dialog stores the session and its exports
// run before its own loop ends, so no quit can come between; the user leaves Planning by the
// sidebar there. The FIT switch is pressed in Planning's settings on a desktop; the phone's
// settings have no such switch, and no form has one for the Garmin export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QPointer>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/state/planning_state.h"
#include "journeys/planning_steps.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "support/fake_http_server.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test::planning_exports {
namespace {

using Json = nlohmann::ordered_json;

const QString kWorkouts = QStringLiteral("/api/garmin/workout-api/workout");
const QString kSchedules = QStringLiteral("/api/garmin/workout-api/schedule/");
constexpr std::int64_t kWorkoutId = 4711;
constexpr std::int64_t kScheduleId = 9001;

// The sidebar's card of the template named `title`, the one a user grabs.
planning::TemplateListItem* templateCard(JourneyDriver& app, planning::PlanningPage* page, const QString& title) {
  for (QWidget* w = app.find(title, page->sidebar()); w; w = w->parentWidget()) {
    if (auto* card = qobject_cast<planning::TemplateListItem*>(w)) return card;
  }
  return nullptr;
}

// The FIT files in the planned-workout folder of the application folder.
QStringList fitFiles(JourneyDriver& app) {
  return QDir(planning::PlanningSettings::getGarminExportPath(app.appFolder()))
      .entryList({QStringLiteral("*.fit")}, QDir::Files);
}

// The workouts sent to Garmin Connect so far.
int workoutsSent(FakeHttpServer& server) {
  int sent = 0;
  for (const auto& request : server.requestsTo(kWorkouts)) sent += request.method == "POST" ? 1 : 0;
  return sent;
}

class PlanningExportsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PlanningExportsJourney, ExportsQueuedWhenTheUserLeavesRunToTheirEnd) {
  JourneyDriver app(GetParam());
  app.backend().addAccount(QStringLiteral("aino@example.com"), QStringLiteral("secret-pass-1"), QStringLiteral("Aino"))
      .integrations = {QStringLiteral("garmin")};
  // Garmin Connect as the backend proxies it: no workouts yet; a new one and its schedule get ids.
  FakeHttpServer& server = app.backend().backend();
  server.route(kWorkouts, [](const FakeHttpRequest& request) {
    if (request.method == "GET") return FakeHttpResponse{200, "[]"};
    if (request.method != "POST") return FakeHttpResponse{405, "{}"};
    Json created = Json::parse(request.body.toStdString(), nullptr, false);
    if (!created.is_object()) return FakeHttpResponse{400, "{}"};
    created["workoutId"] = kWorkoutId;
    return FakeHttpResponse{200, QByteArray::fromStdString(created.dump())};
  });
  server.routePrefix(kSchedules, [](const FakeHttpRequest& request) {
    if (request.method != "POST") return FakeHttpResponse{405, "{}"};
    return FakeHttpResponse{200, QByteArray::number(kScheduleId)};
  });
  ASSERT_TRUE(app.start());
  storeTemplate(app, QStringLiteral("tpl-tempo"), QStringLiteral("Tempo Run"), planning::WorkoutType::run);
  auto settings = app.objects().planningSettingsRepository();
  ASSERT_TRUE(settings);
  {
    planning::PlanningSettings stored = settings->loadPlanningSettings();
    stored.garminApiExportEnabled = true;
    if (app.isPhone()) stored.garminExportEnabled = true;
    settings->savePlanningSettings(stored);
  }
  ASSERT_TRUE(app.signIn(QStringLiteral("aino@example.com"), QStringLiteral("secret-pass-1")));

  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  const QDate today = page->findChild<planning::CalendarState*>()->currentDate().date();
  const QPointer<planning::PlanningState> state = page->findChild<planning::PlanningState*>();
  ASSERT_TRUE(state);
  // On a phone the quit is queued as the schedule is stored, before the exports it queues: the
  // application takes it first, as a quit pressed in the same turn.
  bool quitQueued = false;
  bool quitRan = false;
  bool quitBeforeExports = false;
  // What the quit left once it was over, before the next start: the process would be gone.
  std::size_t schedulesWhenStopped = 0;
  int fitFilesWhenStopped = 0;
  bool stateGoneWhenStopped = false;
  ::testing::AssertionResult quit = ::testing::AssertionSuccess();
  QMetaObject::Connection quitWhenScheduled;
  const auto quitOnceScheduled = [&] {
    quitWhenScheduled = QObject::connect(state, &planning::PlanningState::changed, [&] {
      if (quitQueued || state->plannedSessions().empty()) return;
      quitQueued = true;
      quitBeforeExports = workoutsSent(server) == 0 && fitFiles(app).isEmpty();
      QMetaObject::invokeMethod(
          qApp,
          [&] {
            quit = app.restart([&] {
              schedulesWhenStopped = server.requestsTo(kSchedules).size();
              fitFilesWhenStopped = fitFiles(app).size();
              stateGoneWhenStopped = state.isNull();
            });
            quitRan = true;
          },
          Qt::QueuedConnection);
    });
  };
  if (!app.isPhone()) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Settings", page)); },
                              [&](QWidget* form) {
                                auto* toggle = app.find<ui::IosSwitch>("Export FIT files for manual upload", form);
                                ASSERT_TRUE(toggle) << "the settings show no FIT switch";
                                EXPECT_TRUE(app.click(toggle));
                                EXPECT_TRUE(app.click("planningSettingsSave", form));
                              }));
    ASSERT_TRUE(app.waitFor([&] { return settings->loadPlanningSettings().garminExportEnabled; }));
    ASSERT_TRUE(app.waitForWidget("Tempo Run", page->sidebar()));
    auto* month = app.first<planning::MonthCalendarView>();
    ASSERT_TRUE(month && monthCell(month, today));
    auto* card = templateCard(app, page, "Tempo Run");
    ASSERT_TRUE(card);
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.drag(card, monthCell(month, today))); },
                              [&](QWidget* dialog) { EXPECT_TRUE(app.click("Schedule", dialog)); }));
  } else {
    auto* fab = app.first<navigation::SpeedDialFab>();
    ASSERT_TRUE(fab);
    ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
    app.settle();
    ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(1).toPoint()));
    app.fireTimers(fab);
    auto* sheet = app.first<planning::ScheduleSessionSheet>();
    ASSERT_TRUE(sheet) << "the speed dial's schedule item opens no schedule sheet";
    ASSERT_TRUE(app.clickItem(sheet->templateList(), QStringLiteral("Tempo Run\nRUN")));
    pickTime(app, sheet, "09", "00");
    if (HasFatalFailure()) return;
    quitOnceScheduled();
    ASSERT_TRUE(app.click("Schedule", sheet));
  }
  if (app.isPhone()) {
    ASSERT_TRUE(app.waitFor([&] { return quitRan; })) << "the schedule was never stored";
    QObject::disconnect(quitWhenScheduled);
    ASSERT_TRUE(quit);
    ASSERT_TRUE(quitBeforeExports) << "the exports ran before the quit: it cannot show what the quit leaves";
    EXPECT_EQ(schedulesWhenStopped, 1u) << "the quit ended before Garmin Connect received the schedule";
    EXPECT_EQ(fitFilesWhenStopped, 1) << "the quit ended before the FIT file was written";
    EXPECT_TRUE(stateGoneWhenStopped) << "the planning state outlived the quit";
  } else {
    // Away from Planning before anything else.
    ASSERT_TRUE(app.goBySidebar({"Home"}));
    EXPECT_FALSE(JourneyDriver::isShown(page)) << "Planning stays in front";
  }

  ASSERT_TRUE(app.waitFor([&] { return !server.requestsTo(kSchedules).empty(); }))
      << "Garmin Connect received no schedule";
  bool workoutSent = false;
  for (const auto& request : server.requestsTo(kWorkouts)) {
    if (request.method != "POST") continue;
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    workoutSent = body.is_object() && body.value("workoutName", std::string()) == "Tempo Run";
  }
  EXPECT_TRUE(workoutSent) << "the template's workout was not sent to Garmin Connect";
  const Json schedule = Json::parse(server.requestsTo(kSchedules).front().body.toStdString(), nullptr, false);
  ASSERT_TRUE(schedule.is_object());
  EXPECT_EQ(schedule.value("workoutId", std::int64_t(0)), kWorkoutId);
  EXPECT_EQ(QString::fromStdString(schedule.value("date", std::string())), today.toString(QStringLiteral("yyyy-MM-dd")));

  EXPECT_TRUE(app.waitFor([&] {
    const auto planned = plannedFile(app);
    return planned.size() == 1 && planned.begin()->second.garminScheduleId == QString::number(kScheduleId);
  })) << "the planned-sessions file does not keep the schedule's id";
  EXPECT_TRUE(app.waitFor([&] { return fitFiles(app).size() == 1; }))
      << "no FIT file in " << planning::PlanningSettings::getGarminExportPath(app.appFolder()).toStdString();
  if (app.isPhone()) {
    EXPECT_TRUE(app.waitFor([&] { return state.isNull(); })) << "the planning state stayed after its exports";
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PlanningExportsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::planning_exports
