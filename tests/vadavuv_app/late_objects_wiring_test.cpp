// The objects made later than their users (Home's dashboards controller, the local HTTP API's
// server) reach them through holders that exist for the whole run.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app_settings/settings_model/settings_model.h"
#include "vadavuv_app/app_services.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "navigation/home_shell_actions.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "vadavuv_app/app_objects.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/home_page_wiring.h"
#include "vadavuv_app/http_api_wiring.h"
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/training_wiring.h"

#include <QLabel>
#include <QPointer>

#include "app_settings/settings_provider/settings_notifier.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/locale_provider.h"
#include "local_http_api/local_http_api_server.h"
#include "navigation/commands/command_services.h"
#include "platform/preferences_store.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// Ctrl+R makes nothing; the first user that needs the dashboards makes the one controller the
// root, the slot and the phone shell all see, and the shell follows it from then on, also
// when something else made it.
TEST(LateObjectsWiring, TheDashboardsControllerIsMadeOnceAtItsFirstNeedAndFollowed) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  registerDashboardServices(rootServices, env.dir.filePath("settings"));
  registerHomePageServices(rootServices);
  auto slot = rootServices.screens.homeControllerSlot;
  ASSERT_TRUE(slot->canMake());
  auto refresh = rootServices.home.refresh;
  EXPECT_FALSE(refresh->isLoading());
  bool refreshed = false;
  refresh->refresh([&](std::optional<QString>) { refreshed = true; });
  EXPECT_TRUE(refreshed) << "without dashboards Ctrl+R ends at once";
  EXPECT_EQ(slot->current(), nullptr) << "Ctrl+R made the controller";

  auto shell = makeHomeShellActions(rootServices);
  QSignalSpy changed(shell.get(), &navigation::HomeShellActions::changed);
  EXPECT_EQ(slot->current(), nullptr) << "making the shell's actions made the controller";
  // A look-up of its own (as the page table's first build of Home does) makes it.
  auto controller = slot->make();
  EXPECT_EQ(slot->current(), controller);
  ASSERT_TRUE(waitUntil([&] { return !controller->dashboards().isLoading.value(); }));
  EXPECT_GT(changed.count(), 0) << "the shell did not follow the controller made elsewhere";
  ASSERT_TRUE(shell->available());
  EXPECT_EQ(rootServices.home.controller, controller);
  QStringList names;
  for (const auto& name : controller->dashboards().names.value()) names << name;
  EXPECT_EQ(shell->dashboardNames(), names);

  changed.clear();
  shell->toggleEditMode();
  EXPECT_TRUE(controller->dashboards().isEditMode.value());
  EXPECT_GT(changed.count(), 0);
  EXPECT_TRUE(shell->isEditMode());
}

// A second registration keeps the slot and the controller of the first.
TEST(LateObjectsWiring, RegisteringHomeAgainKeepsItsController) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  const auto slot = registerHomeControllerSlot(rootServices);
  registerDashboardServices(rootServices, env.dir.filePath("settings"));
  registerHomePageServices(rootServices);
  const auto made = slot->make();
  ASSERT_TRUE(made);
  registerHomePageServices(rootServices);
  EXPECT_EQ(rootServices.screens.homeControllerSlot, slot);
  EXPECT_EQ(slot->make(), made);
  EXPECT_EQ(rootServices.home.controller, made);
}

// The API's start is there for the run; whether its server runs, and each change, is told there,
// before and after the server exists.
TEST(LateObjectsWiring, TheHttpApiStartTellsWhetherItsServerRuns) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  registerHttpApi(rootServices);
  auto api = rootServices.localApi.httpApi;
  QSignalSpy running(api.get(), &HttpApiStartup::runningChanged);
  settings::HttpServerSettings http;
  http.port = 0;
  http.username = QStringLiteral("me");
  http.password = QStringLiteral("secret");
  api->startFromSettings(http);
  EXPECT_FALSE(api->isRunning()) << "started while the settings have it off";
  http.enabled = true;
  http.password.reset();
  api->startFromSettings(http);
  EXPECT_FALSE(api->isRunning()) << "started without a password";
  EXPECT_EQ(running.count(), 0);
  http.password = QStringLiteral("secret");
  api->startFromSettings(http);
  EXPECT_TRUE(api->isRunning());
  ASSERT_EQ(running.count(), 1);
  EXPECT_EQ(running.at(0).at(0).toBool(), true);
}

// The server the settings start is reached through the start, also by the application's named
// objects; a start again keeps that one server.
TEST(LateObjectsWiring, TheApiServerIsReachedThroughItsStart) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  registerHttpApi(rootServices);
  auto api = rootServices.localApi.httpApi;
  const AppObjects objects;
  EXPECT_FALSE(api->server());
  EXPECT_FALSE(objects.httpApiServer());
  settings::HttpServerSettings http;
  http.enabled = true;
  http.port = 0;
  http.username = QStringLiteral("me");
  http.password = QStringLiteral("secret");
  api->startFromSettings(http);
  const auto server = api->server();
  ASSERT_TRUE(server);
  EXPECT_TRUE(server->isRunning());
  EXPECT_EQ(objects.httpApiServer(), server);
  api->startFromSettings(http);
  EXPECT_EQ(api->server(), server) << "a second start made a second server";
}

// The newest planning page's hover state is the one the application reads: an older page going
// leaves the newer one's, and a state deleted without withdrawing is not read after.
TEST(LateObjectsWiring, TheShownPlanningHoverIsTheNewestLivingPages) {
  ShownPlanningHover shown;
  planning::PlanningHoverRegistration registration;
  registration.publish = [&shown](planning::PlanningPageHoverState* s) { shown.publish(s); };
  registration.withdraw = [&shown](planning::PlanningPageHoverState* s) { shown.withdraw(s); };
  auto older = std::make_unique<planning::PlanningPageHoverState>(std::function<QDateTime()>{}, registration);
  EXPECT_EQ(shown.current(), older.get());
  auto newer = std::make_unique<planning::PlanningPageHoverState>(std::function<QDateTime()>{}, registration);
  EXPECT_EQ(shown.current(), newer.get());
  older.reset();
  EXPECT_EQ(shown.current(), newer.get()) << "the older page took the newer one's state away";
  newer.reset();
  EXPECT_EQ(shown.current(), nullptr);

  planning::PlanningHoverRegistration publishOnly;
  publishOnly.publish = registration.publish;
  auto unwithdrawn = std::make_unique<planning::PlanningPageHoverState>(std::function<QDateTime()>{}, publishOnly);
  EXPECT_EQ(shown.current(), unwithdrawn.get());
  unwithdrawn.reset();
  EXPECT_EQ(shown.current(), nullptr) << "a deleted state is still read";
}

// Settings › General opened before the local HTTP API starts shows the server that start makes.
TEST(LateObjectsWiring, TheOpenSettingsPageFollowsAnApiStartedAfterIt) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  registerHttpApi(rootServices);
  VadavuvApp root(std::nullopt, std::nullopt, [&rootServices](const std::optional<QString>&) {
    AppInitializationData data;
    data.settingsNotifier =
        std::make_shared<settings::SettingsNotifier>(settings::SettingsModel(), createSettingsRepository(rootServices));
    data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
    data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(nullptr);
    data.localeProvider = std::make_shared<l10n::LocaleProvider>(platform::preferencesStore());
    data.authNotifier = std::make_shared<QObject>();
    return data;
  });
  root.resize(1400, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  rootServices.shell.commandPages->show(ui::components::RequiredPage::settings);
  QCoreApplication::processEvents();
  auto* running = root.content()->findChild<QLabel*>("httpApiRunningState");
  ASSERT_TRUE(running);
  EXPECT_FALSE(running->text().startsWith("Running on")) << running->text().toStdString();

  settings::HttpServerSettings http;
  http.enabled = true;
  http.port = 0;
  http.username = QStringLiteral("me");
  http.password = QStringLiteral("secret");
  rootServices.localApi.httpApi->startFromSettings(http);
  EXPECT_TRUE(waitUntil([&] { return running->text().startsWith("Running on 127.0.0.1:"); })) << running->text().toStdString();
}

// The opener of detail screens is there before the shell: until the shell attaches its navigator,
// a screen opens in a window of its own, and closing it through the opener leaves it to that
// window (the shell's detail windows and pages hold nothing of it).
TEST(LateObjectsWiring, DetailScreensOpenInTheirOwnWindowBeforeTheShell) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  auto opener = registerDetailScreenOpener(rootServices);
  EXPECT_EQ(registerDetailScreenOpener(rootServices), opener);
  auto* screen = new QLabel(QStringLiteral("ride"));
  opener->open(screen, QStringLiteral("Morning ride"));
  QPointer<QWidget> window = screen->window();
  ASSERT_NE(window.data(), screen);
  EXPECT_EQ(window->windowTitle(), "Morning ride");
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(opener->close(screen));
  EXPECT_TRUE(registerWindowManagerController(rootServices)->windows().empty());
  delete window.data();
}

}  // namespace
}  // namespace vadavuv::app
