// Home › Add widget: with a few nights and days stored, the user adds a graph of a sleep metric
// and one of an activity metric, picking each metric in the editor's series row, presses Save,
// and sees both on the dashboard with data.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>

#include "data/vadavuv_database.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "features/home/home_page.h"
#include "support/journey_driver.h"
#include "features/activity/activity_test_rows.h"
#include "features/sleep/sleep_store_fixture.h"

namespace vadavuv::test {
namespace {

class HomeChartWidgetsJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Three nights (through the sleep saver) and three days (through the activity table's own row
  // mapping) of the last week.
  static void seed(JourneyDriver& app) {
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

// Home › Add widget, the Graph type, one series of `metric`, Save.
void addGraphWidget(JourneyDriver& app, const QString& metric) {
  app.settle();
  QWidget* add = app.find("addWidgetButton");
  if (!add) add = app.find("emptyStateAddWidget");
  ASSERT_TRUE(add) << "Home shows no Add widget";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(add)); }, [&](QWidget* dialog) {
    auto* dropdown = app.find("widgetTypeDropdown", dialog);
    ASSERT_TRUE(dropdown);
    auto* type = app.find<QComboBox>("dropdownSelect", dropdown);
    ASSERT_TRUE(type);
    const int steps = type->findText("Graph") - type->currentIndex();
    // The list ignores a press sooner than a double click after it opened: keys pick the type.
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(type)); },
                              [&](QWidget*) {
                                for (int i = 0; i < std::abs(steps); ++i)
                                  EXPECT_TRUE(app.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up));
                                EXPECT_TRUE(app.press(Qt::Key_Return));
                              }));
    ASSERT_EQ(type->currentText(), "Graph");
    app.settle();
    auto* editor = app.waitForWidget("graphWidgetEditor", dialog);
    ASSERT_TRUE(editor) << "the Graph type shows no graph editor";
    ASSERT_TRUE(app.click("addMetric", editor));
    app.settle();
    editor = app.waitForWidget("graphWidgetEditor", dialog);
    // The new series row opens to show its metric picker.
    if (!app.find("metricField", editor)) {
      ASSERT_TRUE(app.click("Expand", editor));
      app.settle();
    }
    ASSERT_TRUE(app.waitForWidget("metricField", editor));
    ASSERT_TRUE(app.click(app.findAll("metricField", editor).back()));
    ASSERT_TRUE(app.waitForWidget("metricPickerSearch"));
    ASSERT_TRUE(app.type(app.find("metricPickerSearch"), metric));
    auto* list = app.find<QAbstractItemView>("metricPickerList");
    ASSERT_TRUE(list) << "the metric picker offers no " << metric.toStdString();
    ASSERT_TRUE(app.clickItem(list, metric));
    app.settle();
    // The preview draws the stored days before the widget is saved.
    EXPECT_TRUE(app.waitFor([&] {
      auto* preview = app.find("widgetPreview", dialog);
      auto* message = preview ? app.find("graphMessage", preview) : nullptr;
      return preview && app.find("graphWidgetContent", preview) && !message;
    })) << "the preview of " << metric.toStdString() << " shows no data";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  }));
}

TEST_P(HomeChartWidgetsJourney, ASleepAndAnActivityGraphAreAddedAndShowData) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  seed(app);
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

// The phone form's type list is a picker dialog of its own; its journey is still to come.
INSTANTIATE_TEST_SUITE_P(Desktop, HomeChartWidgetsJourney, ::testing::Values(JourneyDriver::desktop()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
