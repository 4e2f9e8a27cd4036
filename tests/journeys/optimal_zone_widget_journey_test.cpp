// Five runs and a ride imported as a user imports them, then Home's widget composer: the user
// asks for the optimal running heart-rate zone and the backend answers a stat card of
// training.optimal_hr_zone_min filtered to running. The tile shows the lower bound of the
// 10-bpm band of the runs' average heart rate (at least five sessions in it), the ride left out.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <cmath>

#include "assistant_chat_steps.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "training_file_steps.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

// The backend's answer: a stat card of the highest optimal-zone floor of the running sessions.
Json zoneCardAnswer() {
  ui::VadavuvWidgetSpecV2 card;
  card.id = QStringLiteral("optimal-zone");
  card.title = QStringLiteral("Optimal running zone");
  ui::StatCardPresentation presentation;
  presentation.calculationType = ui::CalculationType::max;
  card.presentation = presentation;
  ui::AnalyticsQueryData query;
  ui::QueryMetric metric;
  metric.key = QStringLiteral("zone");
  metric.metric = QStringLiteral("training.optimal_hr_zone_min");
  metric.calculationType = ui::CalculationType::max;
  query.metrics = {metric};
  // The filter keeps the card to the same sessions that the test later reads with type =
  // 'running'. Both must select alike, or the expected band and the shown number would come from
  // different rows.
  ui::VadavuvFilter running;
  running.metric = QStringLiteral("training.type");
  running.comparison = ui::QueryableItemFilterComparison::equal;
  running.values = {Json("running")};
  query.filters = {running};
  card.data = query;
  card.layout.width = 4;
  card.layout.height = 2;
  // The whole card travels as the tool's argument, in the map form that toMap gives. Its title is
  // what the test later searches for among the dashboard's widgets, so the two literals must stay
  // equal.
  return Json{{"type", "tool_instruction"},
              {"tool", "create_or_update_dashboard_widget"},
              {"arguments", {{"vadavuv_widget", card.toMap()}}}};
}

class OptimalZoneWidgetJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(OptimalZoneWidgetJourney, AStatCardOfTheOptimalZoneShowsTheBandOfTheImportedRuns) {
  JourneyDriver app(GetParam());
  // The assistant is attached to the app's own fake backend, and its answer and the account are in
  // place before start(), so they are ready whenever the app asks.
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.widgetGenerateAnswer = zoneCardAnswer();
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());

  QTemporaryDir files;
  const QDate today = QDate::currentDate();
  // One run a day at 07:00, from yesterday back to five days ago, each in a file of its own. Five
  // is just the number a band needs, so no run can be spared.
  for (int k = 1; k <= 5; ++k) {
    const QDateTime start(today.addDays(-k), QTime(7, 0));
    const QString path =
        writeRunFit(files.path(), start.toMSecsSinceEpoch(), QStringLiteral("run_%1.fit").arg(k));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(importTrainingFile(app, path));
  }
  // The ride shares its day with run_2 but starts ten hours later, so the two differ in start time
  // as well as in sport.
  const QDateTime rideStart(today.addDays(-2), QTime(17, 0));
  ASSERT_TRUE(importTrainingFile(
      app, writeSportFit(files.path(), rideStart.toMSecsSinceEpoch(), QStringLiteral("ride.fit"), 2, 15000)));
  // Five runs and the ride make six. The count must match exactly, so a lost or a doubled session
  // fails here and not later as a puzzling number on the card.
  ASSERT_TRUE(app.waitFor([&] {
    auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions"));
    return !rows.empty() && db::sqlValueToString(rows[0].value(u"n")).toLongLong() == 6;
  })) << "the six sessions were not all imported";
  app.quiet();

  // The band the stored runs fall in: their average heart rate in tens.
  const auto runs = app.database()->select(
      QStringLiteral("SELECT hr_average, hr_pace_factor FROM training_sessions WHERE type = 'running'"));
  ASSERT_EQ(runs.size(), 5u);
  // The expected value is worked out from the stored averages, not written down, so it follows
  // what the import saved. -1 means no run read yet; the first run sets the band and the others
  // must agree.
  int band = -1;
  for (const auto& run : runs) {
    ASSERT_FALSE(db::sqlValueToString(run.value(u"hr_pace_factor")).isEmpty()) << "a run has no efficiency";
    // The cast drops the fraction before the multiplication: 147.6 gives 14.76, then 14, then 140.
    // So 140 and 149.9 share a band, while 150 starts the next.
    const int floor10 = static_cast<int>(db::sqlValueToString(run.value(u"hr_average")).toDouble() / 10) * 10;
    if (band < 0) band = floor10;
    ASSERT_EQ(floor10, band) << "the runs fall in different bands";
  }

  ASSERT_TRUE(signInToChat(app));
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Home"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Home"}));
  }
  app.settle();
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  QWidget* prompt = app.waitForWidget("aiWidgetPrompt", home);
  ASSERT_TRUE(prompt) << "the empty dashboard offers no widget composer";
  ASSERT_TRUE(app.type(prompt, "my optimal running heart rate zone"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  // The wait ends when the controller holds the card, before the tile is looked at, which tells a
  // missing card from a wrong number. The log filter "idget" matches both "Widget" and "widget".
  ASSERT_TRUE(app.waitFor([&] {
    for (const auto& w : controller->currentDashboardWidgets())
      if (w.title == QLatin1String("Optimal running zone")) return true;
    return false;
  })) << "the card is not on the dashboard\n"
      << app.log().filter(QStringLiteral("idget")).join(QLatin1Char('\n')).toStdString();
  app.settle();

  // Declared outside the lambda because the failure message reads it after the wait; it stays null
  // if no tile was found.
  ui::QueryValueWidget* value = nullptr;
  EXPECT_TRUE(app.waitFor([&] {
    // Looked up afresh on each try, so a tile rebuilt during the wait is not read through an old
    // pointer.
    value = app.first<ui::QueryValueWidget>(home);
    bool number = false;
    return value && value->valueText().toDouble(&number) == band && number;
  })) << "the card shows " << (value ? value->valueText().toStdString() : std::string("nothing")) << ", not "
      << band;
}

INSTANTIATE_TEST_SUITE_P(Forms, OptimalZoneWidgetJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
