/*
 * Checks that a minimum size set on the chrome reaches a smaller window.
 */
#include "platform/window_chrome.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vadavuv::platform {
namespace {

TEST(QtWindowChrome, AppliesMinimumSizeToTheWindow) {
  QtWindowChrome chrome;
  chrome.initialize();
  chrome.setMinimumSize(QSize(860, 800));
  chrome.center();
  QWidget window;
  // Starts below 860 by 800, so the checks need applyTo to enlarge it.
  window.resize(400, 300);
  chrome.applyTo(window);
  EXPECT_TRUE(chrome.isInitialized());
  EXPECT_EQ(window.minimumSize(), QSize(860, 800));
  EXPECT_GE(window.width(), 860);
  EXPECT_GE(window.height(), 800);
}

}  // namespace
}  // namespace vadavuv::platform
