#include "platform/window/window_chrome.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMargins>

#include <algorithm>
#include <QScreen>
#include <QWidget>

namespace vadavuv::platform {
namespace {

TEST(QtWindowChrome, AppliesMinimumSizeToTheWindow) {
  QtWindowChrome chrome;
  chrome.initialize();
  chrome.setMinimumSize(QSize(860, 800));
  chrome.center();
  QWidget window;
  window.resize(400, 300);
  chrome.applyTo(window);
  EXPECT_TRUE(chrome.isInitialized());
  // Room is left for the title bar the desktop adds once the window shows.
  const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size().shrunkBy(kAssumedWindowFrame);
  const QSize expected = QSize(860, 800).boundedTo(available);
  EXPECT_EQ(window.minimumSize(), expected);
  EXPECT_GE(window.width(), expected.width());
  EXPECT_GE(window.height(), expected.height());
  EXPECT_LE(window.width(), available.width());
  EXPECT_LE(window.height(), available.height());
}

TEST(QtWindowChrome, MinimumSizeNeverExceedsTheScreen) {
  struct Case {
    QRect available;
    QSize expected;
  };
  const Case cases[] = {
      {QRect(0, 0, 1600, 1000), QSize(860, 800)},
      {QRect(0, 0, 500, 1000), QSize(500, 800)},
      {QRect(0, 24, 1280, 700), QSize(860, 700)},
      {QRect(), QSize(860, 800)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minimumSizeOnScreen(QSize(860, 800), c.available), c.expected) << c.available.width();
  }
}

// The first start's window and its title bar stay inside the screen's free area: at 1,366 × 860
// with a 32 px panel the 800 px minimum and a 36 px title bar did not fit, and the window ran
// past the bottom until maximised.
TEST(QtWindowChrome, TheWindowAndItsFrameFitTheAvailableArea) {
  struct Case {
    const char* name;
    QRect client;
    QRect available;
    QMargins frame;
    bool centre;
  };
  const Case cases[] = {
      {"laptop with a panel, centred", QRect(0, 0, 860, 800), QRect(0, 0, 1366, 828), kAssumedWindowFrame, true},
      {"laptop, panel on top", QRect(0, 0, 1600, 1000), QRect(0, 32, 1366, 828), QMargins(1, 30, 1, 1), true},
      {"restored from a larger screen", QRect(300, 200, 1800, 1100), QRect(0, 0, 1366, 860), kAssumedWindowFrame, false},
      {"restored low on the screen", QRect(100, 500, 1000, 820), QRect(0, 0, 1920, 1040), QMargins(2, 30, 2, 2), false},
      {"large screen", QRect(0, 0, 860, 800), QRect(0, 0, 2560, 1400), kAssumedWindowFrame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect fitted = fittedWindowGeometry(c.client, QSize(860, 800), c.frame, c.available, c.centre);
    const QRect outer = fitted.marginsAdded(c.frame);
    EXPECT_TRUE(c.available.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    // As large as asked where the screen has room, never below the minimum that fits.
    EXPECT_EQ(fitted.width(), std::min(c.client.width(), c.available.width() - c.frame.left() - c.frame.right()));
    EXPECT_EQ(fitted.height(), std::min(c.client.height(), c.available.height() - c.frame.top() - c.frame.bottom()));
  }
  // A window that fits keeps its place.
  EXPECT_EQ(fittedWindowGeometry(QRect(200, 150, 900, 800), QSize(860, 800), kAssumedWindowFrame, QRect(0, 0, 1920, 1040), false),
            QRect(200, 150, 900, 800));
}

}  // namespace
}  // namespace vadavuv::platform
