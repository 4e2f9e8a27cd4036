/*
 * Saves and restores a main window's geometry through an in-memory preferences store, which the
 * fixture installs for the whole process before a test and takes out afterwards. What the first
 * window leaves in that store is what the later windows read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "vadavuv_app/main_window_geometry.h"
#include "vadavuv_config/storage_names.h"

namespace vadavuv::app {
namespace {

class MainWindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setPreferencesStore(store); }
  void TearDown() override { platform::setPreferencesStore(nullptr); }
  std::shared_ptr<platform::InMemoryPreferencesStore> store = std::make_shared<platform::InMemoryPreferencesStore>();
};

// The window's last size and place come back; nothing stored, a damaged value or a place off
// every screen leave the caller's own.
TEST_F(MainWindowGeometryTest, TheLastSizeAndPlaceComeBackAndBadValuesAreLeftAlone) {
  const QRect placed(70, 50, 640, 480);
  {
    QMainWindow window;
    EXPECT_FALSE(restoreMainWindowGeometry(window));
    // Called before the window is placed or shown, so the geometry expected back is one set after
    // this call.
    rememberMainWindowGeometry(window);
    window.setGeometry(placed);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.geometry(), placed);
  }
  QMainWindow again;
  ASSERT_TRUE(restoreMainWindowGeometry(again));
  EXPECT_EQ(again.geometry(), placed);

  const QString key = namespacedStorageName(QStringLiteral("main_window_geometry"));
  for (const char* damaged : {"", "1,2,3", "a,b,c,d", "0,0,0,400", "0,0,-5,400", "50000000,50000000,300,200"}) {
    // Replaces the good value the first window stored. Under a wrong key that value would still
    // restore, and the check below would fail.
    store->setString(key, QString::fromLatin1(damaged));
    QMainWindow window;
    EXPECT_FALSE(restoreMainWindowGeometry(window)) << damaged;
  }
}

}  // namespace
}  // namespace vadavuv::app
