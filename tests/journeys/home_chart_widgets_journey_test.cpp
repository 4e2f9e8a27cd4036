// Home › Add widget: with a few nights and days stored, the user adds a graph of a sleep metric
// and one of an activity metric, picking each metric in the editor's series row, presses Save,
// and sees both on the dashboard with data, at the desktop size and on a phone; a right click on
// a graph's day opens that day's menu, whose night opens its details.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>

#include "common_components/graph/graph_with_data_query.h"
#include "data/vadavuv_database.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "features/home/home_page.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "support/journey_driver.h"
#include "dashboard_widget_steps.h"
#include "features/activity/activity_test_rows.h"
#include "features/sleep/sleep_store_fixture.h"

namespace vadavuv::test {
namespace {

class HomeChartWidgetsJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Three nights (through the sleep saver) and three days (through the activity table's own row
  // mapping) of the last week.
  static void storeFixture(JourneyDriver& app) {
    auto database = app.database();
    ASSERT_TRUE(database);
    const QDate today = QDate::currentDate();
    for (int d = 1; d <= 3; ++d) {
      const QDate morning = today.addDays(-d);
      const QDateTime bed(morning.addDays(-1), QTime(23, 0));
      sleep::savePolarEntity(*database, sleep::testing::polarNight(morning.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)), false);
      // Oura days: the activity charts read Oura and Polar unless Garmin is named.
      activity::testing::store(*database, activity::testing::ouraDay(QDateTime(morning, QTime(0, 0)), QStringLiteral("oura-%1").arg(d)));
    }
  }
};

TEST_P(HomeChartWidgetsJourney, ASleepAndAnActivityGraphAreAddedAndShowData) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeFixture(app);
  for (const QString& metric : {QStringLiteral("sleep.duration"), QStringLiteral("activity.steps")}) {
    SCOPED_TRACE(metric.toStdString());
    addGraphWidget(app, metric);
    if (HasFatalFailure()) return;
  }
  // Both graphs stand on the dashboard with their data.
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  EXPECT_TRUE(app.waitFor([&] {
    int withData = 0;
    for (QWidget* graph : app.findAll("graphWidgetContent", home)) {
      if (!app.find("graphMessage", graph)) ++withData;
    }
    return withData == 2;
  })) << "the dashboard does not show both graphs with data";
}

// A new user with nothing stored: the graph's preview says there is no data yet (not "try to
// modify the selected metrics"), the picked metric reads by its name in the field, and the
// widget is named after it.
TEST_P(HomeChartWidgetsJourney, ANewUsersGraphSaysThereIsNoDataYetAndNamesItsMetric) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  addWidget(app, [&](QWidget* dialog) {
    addGraphSeries(app, dialog, QStringLiteral("training.power_average"));
    if (HasFatalFailure()) return;
    auto* preview = app.find("widgetPreview", dialog);
    ASSERT_TRUE(preview);
    QLabel* message = nullptr;
    EXPECT_TRUE(app.waitFor([&] {
      message = qobject_cast<QLabel*>(app.find("graphMessage", preview));
      return message && JourneyDriver::isShown(message);
    })) << "the preview of a metric without data shows no message";
    if (message) {
      EXPECT_FALSE(message->text().contains("modify")) << message->text().toStdString();
      EXPECT_TRUE(message->text().startsWith("No data")) << message->text().toStdString();
    }
    QString shownTitle;
    EXPECT_TRUE(app.waitFor([&] {
      for (auto* title : preview->findChildren<QLabel*>(QStringLiteral("tileTitle")))
        if (JourneyDriver::isShown(title)) shownTitle = title->text();
      return shownTitle == QLatin1String("Average power");
    })) << "the graph is titled " << shownTitle.toStdString();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
}

// The day menu, opened as the window system opens it: a context-menu event on yesterday's bar of
// the sleep graph. It heads with the day, offers the night stored for it, the tag dialog and the
// manual input, and the night's entry opens its details.
TEST_P(HomeChartWidgetsJourney, AGraphsDayMenuOffersThatDaysNightAndOpensIt) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeFixture(app);
  addGraphWidget(app, QStringLiteral("sleep.duration"));
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  ui::components::GraphWithDataQuery* graph = waitForGraphWithData(app, home);
  ASSERT_TRUE(graph) << "the dashboard shows no sleep graph with data";
  app.settle();
  const QDate yesterday = QDate::currentDate().addDays(-1);
  ASSERT_TRUE(app.withModal(
      [&] { ASSERT_TRUE(rightClickDay(graph, yesterday)) << "nothing under the chart's day"; },
      [&](QWidget* menu) {
        app.settle();
        // A menu on the desktop, a bottom sheet of rows on a phone.
        if (auto* items = qobject_cast<QMenu*>(menu)) {
          QStringList entries;
          for (QAction* a : items->actions()) entries << a->text();
          ASSERT_EQ(entries.size(), 4) << entries.join(QStringLiteral(", ")).toStdString();
          EXPECT_FALSE(items->actions()[0]->isEnabled()) << "the day's heading";
          EXPECT_EQ(entries.mid(1), (QStringList{QStringLiteral("Open Polar sleep"), QStringLiteral("Assign Tag"),
                                                 QStringLiteral("Custom Metric Manual Input")}));
        } else {
          EXPECT_TRUE(app.find(QStringLiteral("Custom Metric Manual Input"), menu)) << "the sheet offers no manual input";
        }
        EXPECT_TRUE(app.click(QStringLiteral("Open Polar sleep"), menu));
      }));
  sleep::SleepDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!JourneyDriver::isShown(top)) continue;
      for (auto* d : top->findChildren<sleep::SleepDetails*>())
        if (JourneyDriver::isShown(d)) details = d;
    }
    return details != nullptr;
  })) << "the night's entry opened no details";
  EXPECT_TRUE(details->sleep().id.startsWith(yesterday.toString(Qt::ISODate))) << details->sleep().id.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeChartWidgetsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
