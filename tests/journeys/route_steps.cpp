/*
 * Works through the controls a user would press. Saving a route runs inside the modal dialog and
 * returns the first step that failed, so callers can assert on it; leaving the pages closes
 * windows by key or presses back buttons, at most four times.
 */
#include "route_steps.h"

#include "navigation/window/vadavuv_window_manager_controller.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

::testing::AssertionResult saveSessionAsRoute(JourneyDriver& app, QWidget* details, const QString& name) {
  bool typed = false;
  bool saved = false;
  const bool asked = app.withModal([&] { app.click("saveAsRouteButton", details); },
                                   [&](QWidget* dialog) {
                                     typed = app.type("routeNameField", name, dialog);
                                     // Save is pressed only after the name was typed; otherwise
                                     // both flags stay false and the typing failure is the one
                                     // reported.
                                     saved = typed && app.click("Save Route", dialog);
                                   });
  if (!asked) return ::testing::AssertionFailure() << "\"Save as route\" asked for no name";
  if (!typed) return ::testing::AssertionFailure() << "the route's name could not be typed";
  if (!saved) return ::testing::AssertionFailure() << "the route's dialog could not be saved";
  return ::testing::AssertionSuccess();
}

void leaveDetailPages(JourneyDriver& app) {
  if (!app.isPhone()) {
    auto windows = app.objects().windowManager();
    // A failure here ends only this helper, and the calling test goes on.
    ASSERT_TRUE(windows);
    for (int k = 0; k < 4 && !windows->windows().empty(); ++k) {
      EXPECT_TRUE(app.press(Qt::Key_W, Qt::ControlModifier));
      app.settle();
    }
    EXPECT_TRUE(windows->windows().empty()) << "Ctrl+W left " << windows->windows().size() << " windows open";
    return;
  }
  for (int k = 0; k < 4; ++k) {
    // Looked up afresh each turn, as every press changes the page on top.
    QWidget* back = app.find("pushedPageBackButton");
    if (!back || !JourneyDriver::isShown(back)) return;
    EXPECT_TRUE(app.click(back));
    app.settle();
  }
}

}  // namespace vadavuv::test
