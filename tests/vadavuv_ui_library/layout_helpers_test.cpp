/*
 * Checks the two widths below which a layout counts as mobile, 600 for the kit and 850 for the
 * application, and the watcher that reports changes of a window's width. A widget is judged by the
 * width of its window and not by its own, and one inside a popup or tool panel by the window that
 * the panel belongs to.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>

#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui {
namespace {

TEST(IsMobileSize, KitAndApplicationThresholds) {
  struct Case {
    double width;
    bool kit;
    bool app;
  };
  const Case cases[] = {{599, true, true},   {600, false, true}, {849, false, true},
                        {850, false, false}, {0, true, true},    {1200, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isMobileSize(c.width), c.kit) << c.width;
    EXPECT_EQ(app_layout::isMobileSize(c.width), c.app) << c.width;
  }
  // NaN compares false with every number, so a width that is not a number must count as not
  // mobile.
  EXPECT_FALSE(isMobileSize(std::nan("")));
  EXPECT_FALSE(app_layout::isMobileSize(std::nan("")));
}

TEST(IsMobileSize, ReadsTheWindowWidthOfAWidget) {
  QWidget window;
  auto* child = new QWidget(&window);
  window.resize(599, 400);
  EXPECT_TRUE(isMobileSize(child));
  window.resize(600, 400);
  EXPECT_FALSE(isMobileSize(child));
  EXPECT_TRUE(app_layout::isMobileSize(child));
}

TEST(IsMobileSize, APopupOrToolPanelAnswersForItsWindow) {
  QWidget window;
  window.resize(1200, 800);
  // Both types are windows of their own, so going by the nearest window would find the panel's 300
  // pixels and answer mobile even over a window 1200 wide.
  for (const Qt::WindowType type : {Qt::Popup, Qt::Tool}) {
    auto* panel = new QWidget(&window, type);
    panel->resize(300, 200);
    auto* inside = new QWidget(panel);
    EXPECT_FALSE(app_layout::isMobileSize(inside)) << type;
    window.resize(700, 800);
    EXPECT_TRUE(app_layout::isMobileSize(inside)) << type;
    window.resize(1200, 800);
  }
}

TEST(WindowWidthWatcher, ReportsWidthChangesOfTheWindow) {
  QWidget window;
  auto* child = new QWidget(&window);
  int calls = 0;
  new WindowWidthWatcher(child, [&] { ++calls; });
  window.resize(800, 300);
  window.show();
  // Showing the window may bring a report of its own, so later counts are measured from here.
  const int afterShow = calls;
  EXPECT_GE(afterShow, 1);
  window.resize(500, 300);
  EXPECT_EQ(calls, afterShow + 1);
  window.resize(500, 400);  // height only
  EXPECT_EQ(calls, afterShow + 1);
}

}  // namespace
}  // namespace vadavuv::ui
