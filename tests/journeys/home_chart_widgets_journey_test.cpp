// Home › Add widget: with a few nights and days stored, the user adds a graph of a sleep metric
// and one of an activity metric, picking each metric in the editor's series row, presses Save,
// and sees both on the dashboard with data, at the desktop size and on a phone.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>

#include "data/vadavuv_database.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "features/home/home_page.h"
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
  auto* home = app.first<home::HomePage>();
  ASSERT_TRUE(home);
  EXPECT_TRUE(app.waitFor([&] {
    int withData = 0;
    for (QWidget* graph : app.findAll("graphWidgetContent", home)) {
      if (!app.find("graphMessage", graph)) ++withData;
    }
    return withData == 2;
  })) << "the dashboard does not show both graphs with data";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeChartWidgetsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
