// The sidebar comes back after a restart as the user left it: shut on a wide window stays shut,
// opened again stays open. A window that started as a phone and was widened to a desktop's width
// shows the sidebar open there, and comes back at that width with the sidebar as it was left.
#include <gtest/gtest.h>

#include "navigation/desktop_sidebar_navigation.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// The shown sidebar, once the window is a desktop; null on a phone.
navigation::DesktopSidebarNavigation* shownSidebar(JourneyDriver& app) {
  return app.first<navigation::DesktopSidebarNavigation>();
}

// The window made `width` wide, its width applied as after the user's last resize.
void resizeWindow(JourneyDriver& app, int width) {
  app.window()->resize(width, app.window()->height());
  app.fireTimers();
  app.settle();
}

// Whether the sidebar shows as `open` (the button that toggles it saying so) at its full width.
::testing::AssertionResult sidebarIs(JourneyDriver& app, bool open) {
  auto* sidebar = shownSidebar(app);
  if (!sidebar) return ::testing::AssertionFailure() << "no sidebar is shown";
  app.settle();
  if (sidebar->isCollapsed() == open) return ::testing::AssertionFailure() << "the sidebar is " << (open ? "shut" : "open");
  const int width = open ? navigation::DesktopSidebarNavigation::kExpandedWidth : navigation::DesktopSidebarNavigation::kCollapsedWidth;
  if (sidebar->width() != width) return ::testing::AssertionFailure() << "the sidebar is " << sidebar->width() << " px wide, not " << width;
  QWidget* toggle = app.find(open ? "Collapse sidebar" : "Expand sidebar");
  if (!toggle || !JourneyDriver::isShown(toggle)) return ::testing::AssertionFailure() << "the top bar offers no " << (open ? "Collapse" : "Expand");
  return ::testing::AssertionSuccess();
}

class SidebarRestartJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SidebarRestartJourney, TheSidebarComesBackOpenOrShutAsLeft) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // A phone window is widened first: the sidebar appears open on a desktop's width.
  if (app.isPhone()) resizeWindow(app, 1600);
  ASSERT_TRUE(sidebarIs(app, true));

  const int leftAt = app.window()->width();
  ASSERT_TRUE(app.click("Collapse sidebar"));
  ASSERT_TRUE(sidebarIs(app, false));
  ASSERT_TRUE(app.restart());
  app.settle();
  ASSERT_EQ(app.window()->width(), leftAt) << "the window did not come back at its width";
  EXPECT_TRUE(sidebarIs(app, false)) << "the sidebar left shut came back open";

  ASSERT_TRUE(app.click("Expand sidebar"));
  ASSERT_TRUE(sidebarIs(app, true));
  ASSERT_TRUE(app.restart());
  app.settle();
  EXPECT_TRUE(sidebarIs(app, true)) << "the sidebar left open came back shut";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SidebarRestartJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
