#include "platform/window/window_chrome.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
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
  const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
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

}  // namespace
}  // namespace vadavuv::platform
