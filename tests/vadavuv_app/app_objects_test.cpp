#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

#include "app_settings/settings_provider/settings_notifier.h"
#include "common_components/query/metric_query_runner.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "platform/secure_credential_store.h"
#include "vadavuv_app/app_objects.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::app {
namespace {

class AppObjectsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::setSecureCredentialStore(nullptr);
    releaseAppServices().reset();
    ui::ThemeController::instance().setDarkMode(true);
  }
  AppServices& root = appServices();
  AppObjects objects;
};

// A journey hands in a keyring before the first start and another while stopped between two
// runs; a clock before the tiles read and another later. The start-up and the tiles take the last
// one, never the first that happened to be registered.
TEST_F(AppObjectsTest, TheLastKeyringAndClockHandedInAreTheOnesTheApplicationReads) {
  auto first = std::make_shared<platform::InMemoryCredentialStore>(false);
  auto second = std::make_shared<platform::InMemoryCredentialStore>(false);
  objects.useKeyring(first);
  ASSERT_EQ(registerCredentialStore(root), first);
  objects.useKeyring(second);
  EXPECT_EQ(registerCredentialStore(root), second) << "the start-up's settings store kept the earlier keyring";
  EXPECT_EQ(platform::secureCredentialStore(), second) << "the platform's keyring is another than the start-up's";

  const QDateTime monday(QDate(2026, 11, 16), QTime(9, 0));
  const QDateTime thursday(QDate(2026, 11, 19), QTime(12, 0));
  // Tiles made before the clock is set (Home built at the start) follow it too.
  const auto madeBefore = dashboardWidgetServicesFrom(root);
  objects.useWidgetClock(ui::components::WidgetClock{[monday] { return monday; }});
  EXPECT_EQ(dashboardWidgetServicesFrom(root).now(), monday);
  EXPECT_EQ(madeBefore.now(), monday);
  objects.useWidgetClock(ui::components::WidgetClock{[thursday] { return thursday; }});
  EXPECT_EQ(dashboardWidgetServicesFrom(root).now(), thursday);
  EXPECT_EQ(madeBefore.now(), thursday);
}

// What the last application left is gone for the next one: its objects and a light theme the
// user chose in it.
TEST_F(AppObjectsTest, TheNextRunFindsNoObjectOfTheLastAndTheLaunchTheme) {
  AppObjects running;
  appServices().screens.widgetClock = std::make_shared<ui::components::WidgetClock>();
  running.useKeyring(std::make_shared<platform::InMemoryCredentialStore>(false));
  ui::ThemeController::instance().setDarkMode(false);

  resetProcessForNextRun();
  EXPECT_FALSE(appServices().screens.widgetClock);
  EXPECT_FALSE(appServices().platform.keyring);
  EXPECT_FALSE(running.settingsNotifier());
  EXPECT_TRUE(ui::ThemeController::instance().isDarkMode());
}

}  // namespace
}  // namespace vadavuv::app
