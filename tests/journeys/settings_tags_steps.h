#pragma once

// Settings › Tags as a user goes there: the sidebar's Settings group on the desktop, the
// Settings tab and its Tags row on a phone.
#include <gtest/gtest.h>

#include "features/settings_pages/settings_tags_page.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

// The tags page once shown; null when it never shows.
inline settings::SettingsTagsPage* goToSettingsTags(JourneyDriver& app) {
  if (app.isPhone()) {
    EXPECT_TRUE(app.goByTabBar("Settings"));
    EXPECT_TRUE(app.click("Tags"));
  } else {
    EXPECT_TRUE(app.goBySidebar({"Settings", "Tags"}));
  }
  return qobject_cast<settings::SettingsTagsPage*>(app.waitForWidget("settingsTagsPage"));
}

}  // namespace vadavuv::test
