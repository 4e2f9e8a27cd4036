// On a phone a notice stands above the tab bar: right after an import its "View Session" notice
// shows, and a tab is pressed while it does.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

TEST(PhoneNoticesJourney, ANoticeLeavesTheTabBarPressable) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  const QString path = writeMorningRunFit(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice says the session was imported";
  app.settle();
  QWidget* tabs = app.find("iosTabBar");
  ASSERT_TRUE(tabs) << "the phone shows no tab bar";
  QWidget* window = app.window();
  EXPECT_LE(view->mapTo(window, QPoint(0, view->height())).y(), tabs->mapTo(window, QPoint()).y())
      << "the notice's button reaches into the tab bar";

  ASSERT_TRUE(app.goByTabBar("Settings"));
  EXPECT_TRUE(JourneyDriver::isShown(view)) << "the notice was gone before the tab was pressed";
  EXPECT_TRUE(app.waitForWidget("settingsPageMobile")) << "the Settings tab did not open";
}

}  // namespace
}  // namespace vadavuv::test
