/*
 * Starts the application's root widget under a test environment and checks what it puts on screen,
 * from the syncing text to the finished shell or secondary window. The usual path is to build
 * VadavuvApp with a callback that returns its initialisation data, size and show it, call start(),
 * and wait for isInitialized() before touching content(). Some tests leave the callback out, or
 * call the real sequence from it, to check the services that start-up makes. The root, its shell
 * and the tests meet in appServices(), so services a test supplies itself are registered before
 * the root starts. Widgets are found by type or object name, and window widths on either side of
 * 850 choose the desktop or the phone form.
 */
#include "features/home/controllers/home_controller_slot.h"
#include "vadavuv_app/command_palette_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/vadavuv_app.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <optional>
#include <utility>
#include <vector>

#include <QFile>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include "common_components/notifications/notification_controller.h"
#include "data/vadavuv_database.h"
#include "features/activity/activity_test_rows.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/athlete_settings_wiring.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "app_settings/screens/licenses_page.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/utils/layout_constrained_frame.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/main_shell.h"
#include "vadavuv_app/app_loading_placeholder.h"
#include "navigation/main_navigation.h"
#include "navigation/mobile/dashboard_page_view.h"
#include "navigation/mobile/dashboard_tab_strip.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/menu_bar/macos_platform_menu_bar.h"
#include "navigation/menu_bar/global_menu_action_coordinator.h"
#include "navigation/vadavuv_navigator.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/page_table.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "vadavuv_app/app_objects.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/explorer/training/explorer_workbench_widget.h"
#include "common_components/filter/filter_input.h"
#include "navigation/window/window_button_scaffold.h"
#include "navigation/top_bar/desktop_window_top_bar.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "navigation/commands/command_services.h"
#include "navigation/commands/global_command_service.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "features/home/add_dashboard_dialog_content.h"
#include "features/home/controllers/home_page_controller.h"
#include "navigation/tabs/window_tab_bar_widget.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/vadavuv_window_manager_widget.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/sub_window_page.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_repository.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "support/drawn_icon.h"
#include "support/toast_reading.h"

namespace vadavuv::app {
namespace {

// A part of the shell by its name; a missing one fails the test rather than crashing it.
template <class T>
T* shellPart(const QWidget* shell, const char* name) {
  // findChild() searches the whole tree below the shell and matches both the type and the object
  // name, so a part with the right name but another class counts as missing.
  auto* part = shell->findChild<T*>(name);
  // The exception leaves the test body and GoogleTest reports it as a failure, which lets callers
  // use the result without a null check.
  if (!part) throw std::runtime_error(std::string("the shell has no ") + name);
  return part;
}


using namespace vadavuv::app::testing;

// True when a label below root has exactly this text and would be on screen with its window. Pages
// that lie hidden in a stack keep their labels, so finding the text alone would not be enough.
bool showsText(const QWidget* root, const QString& text) {
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    // isVisibleTo() looks at the widgets between the label and its window and ignores whether the
    // window itself is shown.
    if (label->text() == text && label->isVisibleTo(root->window())) return true;
  }
  return false;
}

// The sign-in outcome a test wants from minimalData(): signedIn fills authNotifier and leaves
// authenticationFailed false, failed does the reverse. The failed pair is what brings up the
// local-only notice.
enum class SignIn { signedIn, failed };

// Initialisation data as the sequence would return it, without running it.
AppInitializationData minimalData(SignIn signIn) {
  AppInitializationData data;
  // The settings notifier takes its repository from appServices(), so the test environment must
  // already exist when this function runs. The callers meet this by running it inside the root's
  // initialisation callback.
  data.settingsNotifier = std::make_shared<settings::SettingsNotifier>(
      settings::SettingsModel(), app::createSettingsRepository(appServices()));
  // No saved themes and no chosen one, as for a first start.
  data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
  data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(nullptr);
  data.localeProvider = std::make_shared<l10n::LocaleProvider>(platform::preferencesStore());
  // A plain QObject serves as the sign-in notifier; in the failed case the pointer stays empty.
  if (signIn == SignIn::signedIn) data.authNotifier = std::make_shared<QObject>();
  data.authenticationFailed = signIn == SignIn::failed;
  return data;
}

TEST(VadavuvAppRoot, ShowsSyncingTextWhileInitialisingThenTheMainPage) {
  StartupEnvironment env;
  // Written inside the callback and checked after it, because the state of interest exists while
  // initialisation is still running.
  bool placeholderShownDuringInit = false;
  // The callback has to look at the root, which does not exist yet when the lambda is written. It
  // captures this pointer by reference, and the pointer is set before start() can run the
  // callback.
  VadavuvApp* rootPtr = nullptr;
  VadavuvApp root(std::nullopt, std::nullopt, [&](const std::optional<QString>& windowId) {
    // The main window is the one without a window id.
    EXPECT_FALSE(windowId);
    // Compares the stack's current widget as well as the text: the placeholder must be the page in
    // front, not just present.
    placeholderShownDuringInit = rootPtr->findChild<QStackedLayout*>()->currentWidget() == rootPtr->placeholder() &&
                                 rootPtr->placeholder()->text() == "Syncing your data...";
    return minimalData(SignIn::signedIn);
  });
  rootPtr = &root;
  root.resize(900, 820);
  root.show();
  // The placeholder is already there after show(), before start() has been called.
  EXPECT_TRUE(showsText(&root, "Syncing your data..."));
  EXPECT_FALSE(root.isInitialized());

  root.start();
  root.start();  // a second start does not run the sequence again
  // Initialisation finishes through the event loop, so the test waits here instead of reading the
  // result straight after start().
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  EXPECT_TRUE(placeholderShownDuringInit);
  ASSERT_TRUE(root.content());
  // The same stacked layout now has the content in front; the placeholder was replaced there and
  // not covered by another window.
  EXPECT_EQ(root.findChild<QStackedLayout*>()->currentWidget(), root.content());
  // A new user lands in the navigation shell, inside the menu bar, on Home.
  EXPECT_TRUE(root.content()->findChild<navigation::MacOSPlatformMenuBar*>());
  auto* shell = root.content()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  // Index 0 is Home, the page the shell selects without being asked.
  EXPECT_EQ(shell->controller().selectedIndex(), 0);
  // The home page, with its dashboard selector, is what the new user sees.
  auto* home = root.content()->findChild<QWidget*>("home_page_scaffold");
  ASSERT_TRUE(home);
  EXPECT_TRUE(home->isVisibleTo(root.window()));
  // The dashboard selector and commands stand in the window's top bar.
  ASSERT_TRUE(shell->topBar()->toolbar());
  EXPECT_TRUE(shell->topBar()->toolbar()->findChild<QWidget*>("dashboardSelector"));
  EXPECT_TRUE(shell->topBar()->toolbar()->isVisibleTo(root.window()));
  // The selector has one place. If the home page had a second one, the two could show different
  // dashboards.
  EXPECT_FALSE(home->findChild<QWidget*>("dashboardSelector"));
  EXPECT_FALSE(showsText(&root, "Syncing your data..."));
  // The root offers its notifiers through its services.
  AppServices& rootServices = appServices();
  // Compares the pointers: the services must hold the very notifiers the initialisation returned,
  // or a change made through one would not reach readers of the other.
  EXPECT_EQ(rootServices.settings.localeProvider, root.initializationData()->localeProvider);
  EXPECT_EQ(rootServices.settings.athleteSettingsNotifier, root.initializationData()->athleteSettingsNotifier);
  // The theme controller is a process-wide instance, and the services hand out that one, not a
  // copy.
  EXPECT_EQ(rootServices.platform.theme.get(), &ui::ThemeController::instance());
}

// The shell carries the detail windows over its page, their tabs under the top bar, and the
// palette behind the command box, the menu item and Ctrl+Shift+P.
TEST(VadavuvAppRoot, TheShellCarriesTheDetailWindowsAndThePalette) {
  StartupEnvironment env;
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.resize(1000, 820);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  AppServices& rootServices = appServices();
  // The window manager and its tab bar belong to the content as soon as it is built, before a
  // detail window has been opened.
  EXPECT_TRUE(root.content()->findChild<ui::components::VadavuvWindowManagerWidget*>());
  EXPECT_TRUE(root.content()->findChild<ui::components::WindowTabBarWidget*>());
  EXPECT_TRUE(rootServices.shell.palette);
  EXPECT_TRUE(rootServices.shell.commandPages);
  EXPECT_TRUE(rootServices.screens.detailOpener);

  rootServices.screens.detailOpener->open(new QLabel("ride"), "Morning ride");
  // The opener and the window manager are two services over one list: what the first opens shows
  // up in the second, with the title it was given.
  auto windows = rootServices.screens.windowManager;
  ASSERT_EQ(windows->windows().size(), 1u);
  EXPECT_EQ(windows->windows()[0].title, "Morning ride");

  // The palette's settings page goes through the navigation.
  rootServices.shell.commandPages->show(ui::components::RequiredPage::settings);
  auto* shell = root.content()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  // Settings has index 6 in the navigation. The request came from the command pages, so a match
  // here proves that both work on the same controller.
  EXPECT_EQ(shell->controller().selectedIndex(), 6);
  EXPECT_TRUE(rootServices.shell.commandPages->isShowing(ui::components::RequiredPage::settings));
}

TEST(VadavuvAppRoot, SecondaryWindowShowsThePageItsArgumentsName) {
  StartupEnvironment env;
  // The sub-window's content waits for a database, so one is set before the root starts; otherwise
  // the page would still be loading when its text is read.
  app::appServices().database = app::createDefaultDatabase();
  const Json arguments = Json::parse(R"({"id": "w-2", "header": "Night", "domainType": "DomainType.sleep"})");
  // The window id and the arguments make this root a secondary window. The id matches the one in
  // the JSON.
  VadavuvApp root(QString("w-2"), arguments, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  auto* page = root.content()->findChild<SubWindowContent*>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->domainType(), db::DomainType::sleep);
  EXPECT_EQ(page->title(), "Night");
  EXPECT_TRUE(showsText(&root, "Sleep details not implemented"));
  // A secondary window has its page alone: neither the navigation shell nor the menu bar is built
  // for it.
  EXPECT_FALSE(root.content()->findChild<navigation::BaseNavigation*>());
  EXPECT_FALSE(root.content()->findChild<navigation::MacOSPlatformMenuBar*>());
}

// A secondary window for a day's activity: every provider's summary of the day its data names.
TEST(VadavuvAppRoot, SecondaryWindowShowsTheDaysActivityDetails) {
  StartupEnvironment env;
  // Keeps a handle to the same database that the services get, so the row stored next is the one
  // the page's query finds.
  auto database = app::appServices().database = app::createDefaultDatabase();
  activity::testing::store(*database, activity::testing::ouraDay(activity::testing::may3()));
  // The start-up registrations, the secondary window's pages among them.
  initializeDependencies(appServices());
  const Json arguments = Json::parse(
      R"({"id": "w-3", "header": "Activity", "domainType": "DomainType.activity", "data": {"date": "2024-05-03"}})");
  // This callback returns prepared data and registers nothing, which is why the registrations are
  // made by hand above.
  VadavuvApp root(QString("w-3"), arguments, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.resize(500, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  // The details widget is created separately from the root's initialisation, so reaching
  // isInitialized() does not yet mean it exists.
  ASSERT_TRUE(waitUntil([&] { return root.content()->findChild<activity::ActivityDetailsWithQuery*>() != nullptr; }));
  auto* details = root.content()->findChild<activity::ActivityDetailsWithQuery*>();
  EXPECT_EQ(details->day(), QDate(2024, 5, 3));
  // The arguments name a date but no integration, so the query is not narrowed to one provider.
  EXPECT_FALSE(details->integration().has_value());
  // Leaving the loading state is a separate wait, as the widget exists before its query has
  // answered.
  ASSERT_TRUE(waitUntil([&] { return details->state() != activity::ActivityDetailsWithQuery::State::loading; }));
  // One provider's row was stored for the day, so the page settles in the single state and
  // details() has an activity to read.
  ASSERT_EQ(details->state(), activity::ActivityDetailsWithQuery::State::single);
  EXPECT_EQ(details->details()->activity().steps, 8000);
  auto* content = details->details()->findChild<QWidget*>(QStringLiteral("activityDetailsContent"));
  ASSERT_NE(content, nullptr);
  // QWIDGETSIZE_MAX is Qt's value for no maximum, so the content may grow to the full width of its
  // window.
  EXPECT_EQ(content->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(VadavuvAppRoot, FailedSignInCheckShowsTheLocalOnlySnackBar) {
  StartupEnvironment env;
  // With SignIn::failed the data has no authNotifier and authenticationFailed is true.
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::failed); });
  root.resize(900, 820);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  auto* toaster = root.content()->findChild<ui::VadavuvToaster*>();
  ASSERT_TRUE(toaster);
  // The toast may come after the content is in place, so its arrival gets a wait of its own.
  ASSERT_TRUE(waitUntil([&] { return test::shownToast(&root).has_value(); }));
  const auto toast = test::shownToast(&root);
  EXPECT_EQ(toast->title, "Authentication Error");
  EXPECT_EQ(toast->message, "Failed to check sign-in state. Running in local-only mode.");
  EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::error));

  // Each rebuild of the content while there is no sign-in shows it again.
  toaster->hideToast();
  // The first toast must be gone before the rebuild; otherwise the wait below would be satisfied
  // by the old one.
  ASSERT_FALSE(test::shownToast(&root));
  root.content()->rebuild();
  EXPECT_TRUE(waitUntil([&] { return test::shownToast(&root).has_value(); }));
}

TEST(VadavuvAppRoot, WithAuthenticationNoSnackBar) {
  StartupEnvironment env;
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  // Gives a queued toast the chance to appear, so that its absence below means something.
  QCoreApplication::processEvents();
  // The toaster must exist for the check that follows: without one there could be no toast
  // whatever the sign-in state.
  ASSERT_TRUE(root.content()->findChild<ui::VadavuvToaster*>());
  EXPECT_FALSE(test::shownToast(&root));
}

// The real sequence in a build without a sign-in service: no "Authentication Error", neither at
// launch nor when the athlete settings change and the content rebuilds.
TEST(VadavuvAppRoot, WithoutASignInServiceThereIsNoAuthenticationNotice) {
  StartupEnvironment env;
  QStringList calls;
  // The real sequence runs in this test, so the opener of the analytical database is replaced by a
  // fake before the root is made.
  appServices().seams.analyticalOpener = std::make_shared<FakeAnalyticalOpener>(calls, [] { return true; });
  // Built without a callback, the root runs the real start-up sequence.
  VadavuvApp root;
  root.resize(900, 820);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  ASSERT_TRUE(root.content()->findChild<ui::VadavuvToaster*>());
  QCoreApplication::processEvents();
  EXPECT_FALSE(test::shownToast(&root));

  auto athlete = root.initializationData()->athleteSettingsNotifier;
  ASSERT_TRUE(athlete && athlete->isLoaded());
  // Works on a copy and hands it back through updateSettings(), so the change goes through the
  // notifier that the content listens to.
  athlete::AthleteSettings changed = athlete->settings();
  changed.ftp += 10;
  athlete->updateSettings(changed);
  // Two passes over the event loop, so that work posted during the first one has run as well
  // before the toast is looked for.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(test::shownToast(&root));
}

// The real sequence makes the main window's services once, with its shell: the palette, the
// navigation and the metrics page's graphs are there before any page opens them, and opening the
// metrics page shows the graphs of that one controller.
TEST(VadavuvAppRoot, TheMainWindowsServicesAreMadeWithItsShell) {
  StartupEnvironment env;
  QStringList calls;
  appServices().seams.analyticalOpener = std::make_shared<FakeAnalyticalOpener>(calls, [] { return true; });
  VadavuvApp root;
  // Wide enough for the desktop form, whose navigation and metrics page are checked below.
  root.resize(1400, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  // A copy, not a reference: it keeps the handles as they were when the shell was finished, for
  // comparison after the metrics page has been opened.
  const ShellServices made = appServices().shell;
  EXPECT_TRUE(made.hotKeys);
  EXPECT_TRUE(made.menuActions);
  EXPECT_TRUE(made.explorerTabs);
  EXPECT_TRUE(made.pages);
  EXPECT_TRUE(made.commandPages);
  EXPECT_TRUE(made.palette);
  ASSERT_TRUE(made.navigation);
  auto* shell = root.content()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  // The shell must drive the same controller that the services publish; with two, a page change
  // asked for by the palette would not reach the sidebar.
  EXPECT_EQ(&shell->controller(), made.navigation.get());
  // AppObjects is another way to the same services and must give back the same objects.
  EXPECT_EQ(AppObjects().navigation(), made.navigation);

  // The graphs outlive the page, so they are there before it.
  ASSERT_TRUE(made.metricsExplorer) << "the metrics page's controller waits for its page";
  EXPECT_EQ(AppObjects().metricsExplorer(), made.metricsExplorer);
  ASSERT_EQ(made.metricsExplorer->graphs().size(), 2u);
  // The page itself is built when it is first opened, although its controller with the two graphs
  // already exists.
  EXPECT_FALSE(root.content()->findChild<metrics::MetricsExplorerPage*>());
  made.navigation->handleScreenChanged(navigation::kMetricsExplorerPage);
  QCoreApplication::processEvents();
  EXPECT_TRUE(root.content()->findChild<metrics::MetricsExplorerPage*>());
  // Opening the page must take over the existing controller. A new one would have its own graphs,
  // and changes made to the first would be lost from view.
  EXPECT_EQ(appServices().shell.metricsExplorer, made.metricsExplorer);
  EXPECT_EQ(made.metricsExplorer->graphs().size(), 2u);
}

// The start-up makes the long-lived services; building the shell adds its own (`shell`) and
// makes none of the others, nor another of one made before. Home's controller alone waits for
// its first need.
TEST(VadavuvAppRoot, TheShellMakesNoLongLivedServiceBesidesItsOwn) {
  StartupEnvironment env;
  QStringList calls;
  appServices().seams.analyticalOpener = std::make_shared<FakeAnalyticalOpener>(calls, [] { return true; });
  // Filled from inside the callback, at the moment when start-up has finished and the shell has
  // not been built.
  std::optional<AppServices> afterStartUp;
  VadavuvApp root(std::nullopt, std::nullopt, [&](const std::optional<QString>& id) {
    AppInitializationData data = runAppInitialization(id, appServices());
    // Copies the services, so handles the shell adds or replaces afterwards do not change this
    // snapshot.
    afterStartUp = appServices();
    return data;
  });
  root.resize(1400, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  ASSERT_TRUE(afterStartUp);
  // A reference to the live services, in contrast to the snapshot above.
  const AppServices& now = appServices();
  ASSERT_TRUE(now.shell.navigation);
  // An empty navigation in the snapshot proves that it was taken before the shell was built; if it
  // were not, the comparison below would prove nothing.
  EXPECT_FALSE(afterStartUp->shell.navigation) << "the shell's services were made before the shell";
  // Lists the handles as named raw pointers in a fixed order, so position i means the same service
  // before and after. A new long-lived service needs a row here to be covered.
  const auto members = [](const AppServices& r) {
    return std::vector<std::pair<const char*, const void*>>{
        {"notifications", r.platform.notifications.get()},
        {"dialog host", r.platform.dialogHost.get()},
        {"keyring", r.platform.keyring.get()},
        {"session screens", r.screens.trainingScreens.get()},
        {"detail opener", r.screens.detailOpener.get()},
        {"graph time spans", r.screens.graphTimeSpans.get()},
        {"palette search", r.screens.commandSearch.get()},
        {"widget clock", r.screens.widgetClock.get()},
        {"activity details", r.screens.activityDetails.get()},
        {"sync dispatcher", r.integrations.dispatcher.get()},
        {"sync status", r.integrations.status.get()},
        {"integrations page", r.integrations.page.get()},
        {"Garmin's page", r.integrations.garmin.get()},
        {"Home's refresh", r.home.refresh.get()},
        {"Home's widget controllers", r.home.widgetControllers.get()},
        {"dashboard dialogs", r.home.dialogs.get()},
        {"dashboards' save", r.dashboards.save.get()},
        {"sub-window pages", r.seams.subWindowPages.get()},
        {"tags' start-up", r.seams.tags.get()},
    };
  };
  const auto before = members(*afterStartUp);
  const auto after = members(now);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Checked before the comparison, because two empty handles would also compare equal.
    EXPECT_TRUE(before[i].second) << before[i].first << " was not made by the start-up";
    // The same address means the same object: the shell neither replaced the service nor made a
    // second one.
    EXPECT_EQ(after[i].second, before[i].second) << before[i].first << " was made with the shell";
  }
  EXPECT_TRUE(afterStartUp->home.commandsAdded) << "the palette's dashboard commands waited for the shell";
}

// Settings › General carries the athlete form; a saved FTP reaches the settings every analysis
// reads, and the licences open from the same page.
TEST(VadavuvAppRoot, GeneralSettingsEditTheAthleteSettingsTheAnalysesRead) {
  StartupEnvironment env;
  AppServices& rootServices = appServices();
  // The settings folder lies in the environment's own directory, and the repository is registered
  // before the root needs it.
  app::registerAthleteSettingsServices(rootServices, env.dir.filePath("settings"));
  VadavuvApp root(std::nullopt, std::nullopt, [&](const std::optional<QString>&) {
    AppInitializationData data = minimalData(SignIn::signedIn);
    // Replaces the notifier from minimalData() with one over the registered repository, so that
    // saving the form goes through the real storage path.
    data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(
        rootServices.settings.athleteSettingsRepository);
    // Loads the settings before the content is built; the form starts from loaded values.
    data.athleteSettingsNotifier->initialize();
    return data;
  });
  root.resize(1400, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  rootServices.shell.commandPages->show(ui::components::RequiredPage::settings);
  QCoreApplication::processEvents();
  auto* form = root.content()->findChild<athlete::AthleteSettingsView*>();
  ASSERT_TRUE(form);
  // A form that exists but lies on a page behind another one would not do: the settings page must
  // be in front.
  EXPECT_TRUE(form->isVisibleTo(root.window()));

  auto* ftp = form->findChild<ui::OutlinedTextFieldBase*>(QStringLiteral("ftpField"));
  ASSERT_TRUE(ftp);
  ftp->setText("287");
  // The button is found by its label. If several read "Save", the last one found is used.
  ui::VadavuvButton* save = nullptr;
  for (auto* button : form->findChildren<ui::VadavuvButton*>()) {
    if (button->text() == "Save") save = button;
  }
  ASSERT_TRUE(save);
  // Setting the field's text alone changes nothing in the notifier; the value arrives there
  // through the Save button.
  save->click();
  QCoreApplication::processEvents();
  // Read from the notifier the root handed out, which is where other parts of the application get
  // the FTP, and not from the form.
  EXPECT_EQ(root.initializationData()->athleteSettingsNotifier->settings().ftp, 287);

  auto* licenses = root.content()->findChild<QAbstractButton*>("licensesButton");
  ASSERT_TRUE(licenses);
  // The licences open as a full-window page under the window's top bar.
  auto* navigator = root.content()->findChild<navigation::PageNavigator*>();
  ASSERT_TRUE(navigator);
  // The depth is compared with its value before the click, so the check does not depend on how
  // many pages the navigator starts with.
  const int depth = navigator->depth();
  licenses->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(navigator->depth(), depth + 1);
  // The licences are looked for inside the top page's scaffold, which proves that the new page
  // carries them with its top bar.
  auto* scaffold = navigator->topPage()->findChild<navigation::WindowButtonScaffold*>();
  ASSERT_TRUE(scaffold);
  EXPECT_TRUE(scaffold->findChild<licenses::LicensesPage*>());
  EXPECT_TRUE(scaffold->topBar()->isVisibleTo(root.window()));
  // Takes the licences page away again, as it would cover the settings page in the resize checks
  // below.
  navigator->removePage(navigator->topPage());
  QCoreApplication::processEvents();

  // On a phone-sized window the phone settings home stands in for the page (its Athlete row opens
  // the athlete screen); widened again, the page comes back with a fresh form that fits.
  for (const int width : {500, 849}) {
    // 849 is the widest phone window, one pixel below the change to the desktop form at 850; 500
    // is well inside the phone range.
    root.resize(width, 900);
    // Several passes, since a change of form replaces widgets and their layouts settle through
    // further posted events.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QWidget* home = root.content()->findChild<QWidget*>("settingsPageMobile");
    ASSERT_TRUE(home) << width;
    EXPECT_TRUE(home->isVisibleTo(root.window())) << width;
    // Goes through the whole list because a desktop form may still exist after the change; what
    // counts is that none of them is visible.
    for (auto* view : root.content()->findChildren<athlete::AthleteSettingsView*>())
      EXPECT_FALSE(view->isVisibleTo(root.window())) << "the desktop form stays away at " << width;
  }
  root.resize(1400, 900);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // The frame and form are looked up again after widening, because the form found earlier need not
  // be the one now on screen.
  ui::VadavuvConstrainedFrame* frame = nullptr;
  athlete::AthleteSettingsView* wide = nullptr;
  for (auto* candidate : root.content()->findChildren<ui::VadavuvConstrainedFrame*>()) {
    // Other constrained frames may exist on pages that are not in front, so hidden ones are passed
    // over.
    if (!candidate->isVisibleTo(root.window())) continue;
    if (auto* view = candidate->findChild<athlete::AthleteSettingsView*>()) {
      frame = candidate;
      wide = view;
    }
  }
  ASSERT_TRUE(frame);
  EXPECT_FALSE(wide->isPhoneLayout());
  // A maximum of 0 leaves nothing to scroll sideways: the form fits in the frame.
  EXPECT_EQ(frame->horizontalScrollBar()->maximum(), 0);
  for (auto* button : wide->findChildren<ui::VadavuvButton*>()) {
    if (button->text() != "Save") continue;
    // The button's right edge in the viewport's coordinates. Its x may be at most the viewport's
    // width; a larger value means that part of the button lies outside.
    const int right = button->mapTo(frame->viewport(), QPoint(button->width(), 0)).x();
    EXPECT_LE(right, frame->viewport()->width()) << "a Save is cut at 1400";
  }
}

// The palette lists the dashboard commands of the home page: the edit toggle follows the mode,
// one "Open dashboard" per dashboard sits before the training-file import and switches to it.
TEST(VadavuvAppRoot, ThePaletteCarriesTheDashboardCommands) {
  StartupEnvironment env;
  // The palette's global commands and the dashboards are registered before the root, so the shell
  // finds both when it is built.
  app::registerGlobalCommandService(appServices(), {});
  registerDashboardServices(appServices(), env.dir.filePath("settings"));
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.resize(1400, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  AppServices& rootServices = appServices();
  ASSERT_TRUE(appServices().screens.globalCommands);
  // Gives the home controller that the page and the palette work with, as the later checks show:
  // dashboards added here appear among the commands.
  auto home = rootServices.screens.homeControllerSlot->make();
  // Dashboards are added after loading has ended, so the stored list cannot arrive later and
  // overwrite them.
  ASSERT_TRUE(waitUntil([&] { return !home->dashboards().isLoading.value(); }));
  home->dashboards().add("Second board");
  home->dashboards().add("Third board");
  // One dashboard is there from the start, so the two added ones bring the list to three.
  ASSERT_TRUE(waitUntil([&] { return home->dashboards().names.value().size() >= 3; }));

  // Asks for the commands anew at each call, because their names follow the current state. A
  // secondary text is joined with a bar, as in "Open dashboard|Third board", to tell apart
  // commands that share a name.
  auto names = [&] {
    QStringList list;
    for (const auto& c : appServices().screens.globalCommands->getGlobalCommands(root.content())) {
      list << c.name + (c.secondaryText ? "|" + *c.secondaryText : QString());
    }
    return list;
  };
  QStringList list = names();
  for (const char* name : {"Create new dashboard", "Edit dashboard", "Add widget", "Rename dashboard", "Delete dashboard",
                           "Import dashboard", "Export dashboard"}) {
    EXPECT_TRUE(list.contains(name)) << name;
  }
  EXPECT_FALSE(list.contains("Refresh dashboard"));  // phone-sized windows only
  // If the import command were missing this would be -1, and the order check below would fail for
  // the first dashboard command.
  const int importAt = list.indexOf("Import training file (.tcx, .fit)");
  QStringList opens;
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].startsWith("Open dashboard|")) {
      EXPECT_LT(i, importAt);
      opens << list[i].mid(QString("Open dashboard|").size());
    }
  }
  // Compared as lists, so both the names and their order must match the dashboards.
  QStringList expected;
  for (const auto& n : home->dashboards().names.value()) expected << n;
  EXPECT_EQ(opens, expected);

  for (const auto& c : appServices().screens.globalCommands->getGlobalCommands(root.content())) {
    // The commands share one name, so the secondary text picks the dashboard to switch to.
    if (c.name == "Open dashboard" && c.secondaryText == QString("Third board")) c.action();
  }
  // The switch may take effect after the action returns, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return home->selectedDashboardName() == "Third board"; }));
  for (const auto& c : appServices().screens.globalCommands->getGlobalCommands(root.content())) {
    if (c.name == "Edit dashboard") c.action();
  }
  EXPECT_TRUE(home->dashboards().isEditMode.value());
  // In edit mode the same toggle is offered under the name "Save dashboard".
  EXPECT_TRUE(names().contains("Save dashboard"));
}

// The parameter is the window's width in pixels, which decides between the desktop and the phone
// form.
class EmptyHomeInBothForms : public ::testing::TestWithParam<int> {};

// A dashboard without widgets says so, with its buttons, on the desktop grid and the phone list.
TEST_P(EmptyHomeInBothForms, ShowsTheNoWidgetsState) {
  StartupEnvironment env;
  // Dashboards are stored in the environment's own folder, so this run starts without widgets left
  // by another test.
  registerDashboardServices(appServices(), env.dir.filePath("settings"));
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.resize(GetParam(), 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  auto home = appServices().screens.homeControllerSlot->make();
  ASSERT_TRUE(home);
  ASSERT_TRUE(waitUntil([&] { return !home->dashboards().isLoading.value(); }));
  // A precondition for the text below: the empty state belongs to a dashboard that has loaded and
  // has no widgets, not to one still loading.
  ASSERT_TRUE(home->currentDashboardWidgets().empty());
  EXPECT_TRUE(waitUntil([&] { return showsText(root.content(), "This dashboard has no widgets yet"); }));
  auto* add = root.content()->findChild<QWidget*>("emptyStateAddWidget");
  ASSERT_TRUE(add);
  // The button must be in view too, as both forms may keep parts of the other one hidden.
  EXPECT_TRUE(add->isVisibleTo(root.window()));
}

// Runs the test twice: 1600 is above the 850 limit and gives the grid, 500 is below it and gives
// the phone list.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, EmptyHomeInBothForms, ::testing::Values(1600, 500));

// The phone shell over the real home page: the strip lists the dashboards and switches them,
// the page view follows, the app bar's button edits and saves, and "+" opens the add sheet
// whose "Add dashboard" pushes the add-dashboard page.
TEST(VadavuvAppRoot, ThePhoneShellDrivesTheDashboards) {
  StartupEnvironment env;
  registerDashboardServices(appServices(), env.dir.filePath("settings"));
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  // A width of 500 puts the shell into its phone form, where the tab strip and the app bar buttons
  // are visible.
  root.resize(500, 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  auto home = appServices().screens.homeControllerSlot->make();
  ASSERT_TRUE(waitUntil([&] { return !home->dashboards().isLoading.value(); }));
  home->dashboards().add("Second board");
  home->dashboards().add("Third board");
  ASSERT_TRUE(waitUntil([&] { return home->dashboards().names.value().size() >= 3; }));
  auto* shell = root.content()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  navigation::DashboardTabStrip* strip = shell->findChild<navigation::DashboardTabStrip*>();
  ASSERT_TRUE(strip);
  // The strip follows the controller's list, so the test waits until it shows the first dashboard
  // and the two added ones.
  ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && strip->names().size() == 3; }));
  const QString first = strip->names().front();
  ASSERT_TRUE(strip->pill(first));
  // A press and a release make up the click. In the press the left button is both the cause and
  // held down; in the release it is the cause but no longer held, hence NoButton.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), strip->pill(first)->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), strip->pill(first)->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent() delivers at once and takes no ownership, so the events can live on the stack.
  QApplication::sendEvent(strip->pill(first), &press);
  QApplication::sendEvent(strip->pill(first), &release);
  EXPECT_TRUE(waitUntil([&] { return home->selectedDashboardName() == first; }));
  EXPECT_TRUE(strip->pill(first)->isActive());
  navigation::DashboardPageView* pages = shell->findChild<navigation::DashboardPageView*>();
  ASSERT_TRUE(pages);
  // The page view slides to the chosen dashboard. Moving the animation to its end settles the page
  // number without waiting for real time.
  if (pages->isAnimating()) {
    pages->findChild<QVariantAnimation*>("dashboardSlide")->setCurrentTime(navigation::DashboardPageView::kSlideMs);
  }
  // The strip's order and the page view's order must agree: position i in one is page i in the
  // other.
  EXPECT_EQ(pages->currentPage(), strip->names().indexOf(first));
  EXPECT_TRUE(pages->homePage()->isVisible());

  ui::VadavuvIconButton* edit = shellPart<ui::VadavuvIconButton>(shell, "phoneEditButton");
  ASSERT_TRUE(edit->isVisible());
  // The first click enters edit mode and the second leaves it. In between, the icon changes to the
  // save symbol.
  edit->click();
  EXPECT_TRUE(home->dashboards().isEditMode.value());
  EXPECT_EQ(test::drawnIcon(*edit), ui::LucideIcon::save);
  edit->click();
  EXPECT_FALSE(home->dashboards().isEditMode.value());

  bool addDashboardShown = false;
  // The hook is called for each dialog that opens. The first is the add sheet, where it clicks the
  // dashboard row; that opens the next dialog, which has no such row, so its content is noted and
  // it is rejected.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    if (auto* row = dialog->findChild<QAbstractButton*>("addSheetDashboard")) return row->click();
    // Keeps an earlier true, so a further dialog with other content cannot undo the finding.
    addDashboardShown = addDashboardShown || dialog->findChild<home::AddDashboardDialogContent*>() != nullptr;
    dialog->reject();
  });
  ASSERT_TRUE(shell->addButton()->isVisible());
  shell->addButton()->click();
  // The hook is global and refers to a local variable, so it must be taken out before the test
  // ends.
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  EXPECT_TRUE(addDashboardShown);
}

// As with the empty home page, the parameter is the window's width; the tests then take the way to
// the explorer that the form offers.
class ExplorerInBothForms : public ::testing::TestWithParam<int> {};

// The sessions explorer is reached from the sidebar on the desktop and from the app bar's sheet
// on a phone; either way its tab switch stands in the window's top bar and drives the page.
TEST_P(ExplorerInBothForms, TheTopBarCarriesTheExplorersTabs) {
  StartupEnvironment env;
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.resize(GetParam(), 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  auto* shell = root.content()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  // The phone form has no sidebar, so the page is reached through the app bar's sheet of further
  // pages.
  if (shell->isPhoneLayout()) {
    ui::VadavuvDialog::setOpenHookForTesting([](QDialog* sheet) {
      // Clicks the sessions row if the sheet has one and otherwise closes the sheet, so the dialog
      // does not stay open when the row is missing.
      if (auto* row = sheet->findChild<QAbstractButton*>("morePagesSessions")) return row->click();
      sheet->reject();
    });
    ASSERT_TRUE(shellPart<ui::VadavuvIconButton>(shell, "phonePagesButton")->isVisible());
    shellPart<ui::VadavuvIconButton>(shell, "phonePagesButton")->click();
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  } else {
    shell->controller().handleScreenChanged(navigation::kSessionsExplorerPage);  // what the sidebar asks
  }
  QCoreApplication::processEvents();
  // Both ways must end at the same navigation index before the tabs are looked at.
  ASSERT_EQ(shell->controller().selectedIndex(), navigation::kSessionsExplorerPage);
  // The top bar's toolbar belongs to the page in front. The cast gives null if another page's
  // toolbar is still there, which the next line catches.
  auto* tabs = qobject_cast<explorer::ExplorerTopBarTabs*>(shell->topBar()->toolbar());
  ASSERT_TRUE(tabs);
  EXPECT_TRUE(tabs->isVisibleTo(root.window()));
  auto* page = root.content()->findChild<explorer::SessionExplorerPageWithDrawer*>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->findChild<QAbstractButton*>("explorerRoutesTab"));
  EXPECT_FALSE(page->findChild<QAbstractButton*>("explorerSessionsTab")->isVisibleTo(root.window()));  // the page's own row gives way
  // Clicks the switch in the top bar and then checks the page, which shows that the two are
  // connected.
  tabs->findChild<QAbstractButton*>("topBarRoutesTab")->click();
  EXPECT_FALSE(page->workbench()->isVisibleTo(page));  // My Routes stands in its place
  EXPECT_TRUE(tabs->findChild<QAbstractButton*>("topBarRoutesTab")->isChecked());
  // The selection's fill moves over 160 ms.
  auto* fade = tabs->findChild<QAbstractButton*>("topBarRoutesTab")->findChild<QVariantAnimation*>("explorerTabFade");
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->duration(), 160);
  // An end value of 1 means the fill is moving towards the selected state. The test reads the
  // target, so it need not wait for the animation.
  EXPECT_EQ(fade->endValue().toDouble(), 1.0);
  tabs->findChild<QAbstractButton*>("topBarSessionsTab")->click();
  // Selecting Sessions again brings back the workbench that My Routes had replaced.
  EXPECT_TRUE(page->workbench()->isVisibleTo(page));
  // Back on Home the top bar carries the dashboard commands instead.
  shell->controller().showPage(navigation::kHomePage);
  QCoreApplication::processEvents();
  ASSERT_TRUE(shell->topBar()->toolbar());
  EXPECT_TRUE(shell->topBar()->toolbar()->findChild<QWidget*>("dashboardSelector"));
}

// The explorer's sidebar (filter, time range, columns) beside the table on the desktop; a phone
// opens on the table with the sidebar shut, and opened it stands over the table, which keeps the
// row's width but for the collapsed strip.
TEST_P(ExplorerInBothForms, TheSidebarLeavesTheTableItsWidthOnAPhone) {
  StartupEnvironment env;
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.resize(GetParam(), 900);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  auto* shell = root.content()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  // The same 850 limit as the shell's own: 1600 gives the desktop form and 500 the phone form. The
  // next line checks that the shell agrees.
  const bool phone = GetParam() < 850;
  ASSERT_EQ(shell->isPhoneLayout(), phone);
  if (phone) {
    ui::VadavuvDialog::setOpenHookForTesting([](QDialog* sheet) {
      if (auto* row = sheet->findChild<QAbstractButton*>("morePagesSessions")) return row->click();
      sheet->reject();
    });
    shellPart<ui::VadavuvIconButton>(shell, "phonePagesButton")->click();
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  } else {
    shell->controller().handleScreenChanged(navigation::kSessionsExplorerPage);
  }
  QCoreApplication::processEvents();
  auto* explorer = root.content()->findChild<explorer::SessionExplorerWorkbenchWidget*>();
  ASSERT_TRUE(explorer);
  // Delivers waiting layout requests before positions and widths are read; until then the widgets
  // may still have their old geometry.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  auto* sidebar = explorer->findChild<QWidget*>("explorerSidebar");
  auto* table = explorer->findChild<QWidget*>("explorerTable");
  auto* section = explorer->findChild<QWidget*>("explorerSection");
  auto* slot = explorer->findChild<QWidget*>("explorerSidebarSlot");
  auto* filter = explorer->findChild<QWidget*>("filterInput");
  ASSERT_TRUE(sidebar && table && section && slot && filter);
  // Shut, the sidebar shows its expand button; floating, the card is wider than its room in the row.
  const auto collapsed = [&] { return explorer->findChild<QWidget*>("expandExplorerSidebar")->isVisibleTo(root.window()); };
  // Evaluated at each use, since both widths change as the sidebar opens and closes.
  const auto floating = [&] { return sidebar->width() > slot->width(); };
  ASSERT_TRUE(sidebar->isVisibleTo(root.window()));
  // Clicks a sidebar button and lets the layout settle, so geometry can be read directly
  // afterwards.
  const auto press = [&](const char* name) {
    explorer->findChild<ui::VadavuvIconButton*>(name)->click();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  };
  if (phone) {
    // A phone opens on the table: the sidebar is the shut strip until the user opens it.
    EXPECT_TRUE(collapsed());
    // The shut strip is 48 px wide, and a gap of 16 px follows it, so the table starts at x = 64.
    EXPECT_EQ(sidebar->width(), 48);
    EXPECT_EQ(table->mapTo(section, QPoint(0, 0)).x(), 48 + 16);
    EXPECT_FALSE(filter->isVisibleTo(root.window()));
    press("expandExplorerSidebar");
  }
  const QRect card = sidebar->geometry();
  // The table's rectangle in the section's coordinates. The table may sit deeper in the tree, so
  // its own geometry() could refer to another parent.
  const QRect rows(table->mapTo(section, QPoint(0, 0)), table->size());
  // Opened, the sidebar floats on the phone and stands in the row on the desktop.
  EXPECT_EQ(floating(), phone);
  EXPECT_EQ(card.height(), section->height());
  if (phone) {
    // Opened: the card lies over the table, which starts after the 48 px strip.
    EXPECT_EQ(card.width(), std::min(300, section->width()));
    EXPECT_EQ(rows.left(), 48 + 16);
    // QRect::right() is left + width - 1, so a table that reaches the section's edge ends at width
    // - 1. In a section 468 px wide, for example, that is 467.
    EXPECT_EQ(rows.right(), section->width() - 1);
    EXPECT_TRUE(card.intersects(rows));
    ASSERT_TRUE(filter->isVisibleTo(root.window()));
    // A resize keeps what the user chose.
    root.resize(GetParam() - 20, 900);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The phone form starts with the sidebar shut, so a layout that reset itself on resizing would
    // close it here.
    EXPECT_FALSE(collapsed());
  } else {
    EXPECT_EQ(card.width(), 300);
    // On the desktop the card takes its 300 px from the row, and with the gap of 16 the table
    // starts at 316, without overlap.
    EXPECT_EQ(rows.left(), 300 + 16);
    EXPECT_FALSE(card.intersects(rows));
  }
  // Collapsed it is the 48 px strip in either form; the phone's table does not move.
  explorer->findChild<ui::VadavuvIconButton*>("collapseExplorerSidebar")->click();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(floating());
  EXPECT_EQ(sidebar->width(), 48);
  // The expand button has to lie in the top 48 px of the strip, where the user can find it after
  // collapsing.
  EXPECT_LT(explorer->findChild<ui::VadavuvIconButton*>("expandExplorerSidebar")->mapTo(sidebar, QPoint(0, 0)).y(), 48);
  EXPECT_EQ(table->mapTo(section, QPoint(0, 0)).x(), 48 + 16);
  // The table reaches from the strip to the section's right edge, as it did with the card open.
  if (phone) {
    // Maps the point just past the last pixel, x = width, so here the edge equals the section's
    // width without the minus one used with QRect::right().
    EXPECT_EQ(table->mapTo(section, QPoint(table->width(), 0)).x(), section->width());
  }
  explorer->findChild<ui::VadavuvIconButton*>("expandExplorerSidebar")->click();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // Opening a second time must give the same arrangement as the first, in either form.
  EXPECT_EQ(floating(), phone);
  if (phone) {
    EXPECT_EQ(table->mapTo(section, QPoint(0, 0)).x(), 48 + 16);
    EXPECT_EQ(table->mapTo(section, QPoint(table->width(), 0)).x(), section->width());
  } else {
    // The desktop table moves back from 64 to 316 to make room for the card.
    EXPECT_EQ(table->mapTo(section, QPoint(0, 0)).x(), 300 + 16);
  }
}

// Both explorer tests run at both widths, one on each side of the 850 limit.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ExplorerInBothForms, ::testing::Values(1600, 500));

TEST(VadavuvAppRoot, SettingsNoticesShowOverThePage) {
  StartupEnvironment env;
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  // Emits the notifier's signal directly: what is tested is the way from the signal to the toast,
  // not the backup.
  Q_EMIT root.initializationData()->settingsNotifier->snackbarRequested("Backup", "Backup completed",
                                                                         settings::SnackbarKind::success);
  // Read without a wait, so the toast has to be shown while the signal is being delivered.
  const auto toast = test::shownToast(&root);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->message, "Backup completed");
  EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::success));
}

// One nested file must not lock the user out: the real start-up over a configuration file, the
// app settings and the saved themes, each 20,000 brackets deep. The app starts, each is named in
// a notice that stays on screen, and each is kept byte for byte.
TEST(VadavuvAppRoot, StoredFilesThatCannotBeReadAreNamedKeptAndTheAppStarts) {
  StartupEnvironment env;
  // 20,000 opening brackets followed by as many closing ones: balanced, 40,000 bytes long, and far
  // deeper than the 64 levels that the notices name as the limit.
  const QByteArray deep = QByteArray(20000, '[') + QByteArray(20000, ']');
  const QString configPath = env.dir.path() + "/config.json";
  {
    // The inner block closes the file, which writes its buffer out before the configuration is
    // loaded from it.
    QFile file(configPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deep);
  }
  // As the main window's update client reads it before the root is made.
  EXPECT_EQ(VadavuvConfig::load(configPath).apiBaseUrl, VadavuvConfig::defaults().apiBaseUrl);
  // Put in place before the root is made, so that the real start-up meets the damaged values on
  // its first read.
  env.preferences->setString(settings::settingsPreferenceKey(), QString::fromLatin1(deep));
  env.preferences->setString(QString::fromLatin1(ui::kThemesPreferenceKey), QString::fromLatin1(deep));

  QStringList calls;
  appServices().seams.analyticalOpener = std::make_shared<FakeAnalyticalOpener>(calls, [] { return true; });
  // No callback: the root runs the real sequence over the three unreadable inputs.
  VadavuvApp root;
  root.resize(900, 820);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  ASSERT_TRUE(root.content());
  // The shell is there, so none of the three failures stopped the start.
  EXPECT_TRUE(root.content()->findChild<navigation::BaseNavigation*>());

  auto notices = appServices().platform.notifications;
  // Exactly three: one notice for the configuration, one for the settings and one for the themes,
  // with no repeat for a source that is read twice.
  ASSERT_TRUE(waitUntil([&] { return notices->notifications().size() == 3; }));
  QStringList messages;
  for (const auto& item : notices->notifications()) {
    EXPECT_EQ(item.title, "File not read");
    EXPECT_EQ(item.type, ui::components::NotificationType::error);
    messages << item.message;
  }
  // Sorted because the order in which the notices arrive is not part of what is promised.
  messages.sort();
  EXPECT_EQ(messages, QStringList({
                          "The app settings could not be read: nested deeper than 64 levels. It is kept as it is.",
                          "The saved themes could not be read: nested deeper than 64 levels. It is kept as it is.",
                          "config.json could not be read: nested deeper than 64 levels. It is kept as it is.",
                      }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsText(&root, "config.json could not be read: nested deeper than 64 levels. It is kept as it is."));

  QFile config(configPath);
  ASSERT_TRUE(config.open(QIODevice::ReadOnly));
  // The content must be unchanged: replacing it with defaults at start-up would destroy the user's
  // only copy.
  EXPECT_EQ(config.readAll(), deep);
  EXPECT_EQ(env.preferences->getString(settings::settingsPreferenceKey()), QString::fromLatin1(deep));
  EXPECT_EQ(env.preferences->getString(QString::fromLatin1(ui::kThemesPreferenceKey)), QString::fromLatin1(deep));
}

// Counts the language change events it receives.
class LanguageProbe : public QWidget {
 public:
  using QWidget::QWidget;
  // Starts at 0 and grows by one with each event; the test compares two readings of it.
  int changes = 0;

 protected:
  // Counts the event and then passes it on, so the base class still handles this and other
  // changes.
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) ++changes;
    QWidget::changeEvent(event);
  }
};

TEST(VadavuvAppRoot, ChoosingALanguageReachesTheScreens) {
  StartupEnvironment env;
  VadavuvApp root(std::nullopt, std::nullopt, [](const std::optional<QString>&) { return minimalData(SignIn::signedIn); });
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }));
  // A child of the content's page, so it gets the language change the way a real screen does, and
  // it is deleted together with the page.
  auto* probe = new LanguageProbe(root.content()->page());
  probe->show();
  // The baseline is taken after show(), so that events which arrived while the probe was set up
  // are not counted as the answer.
  const int before = probe->changes;
  root.initializationData()->localeProvider->setLocaleCode(QString("fi"));
  // Waits for the event because the new language may reach the widgets through the event loop.
  EXPECT_TRUE(waitUntil([&] { return probe->changes > before; }));
  ASSERT_TRUE(l10n::AppLocalizations::of());
  EXPECT_EQ(l10n::AppLocalizations::of()->localeName(), "fi");
  // The current language is shared by the whole process; clearing it keeps Finnish out of the
  // tests that follow.
  l10n::AppLocalizations::clearCurrent();
}

TEST(OnboardingDue, OnlyWhileNotCompletedAndNotCustomised) {
  StartupEnvironment env;
  // The repository points at a folder in the environment's own directory, so initialize() finds no
  // saved settings and the defaults apply.
  auto notifier = athlete::AthleteSettingsNotifier::withDefaults(
      std::make_shared<athlete::FileAthleteSettingsRepository>(env.dir.filePath("settings-dir")));
  // Before loading it is unknown whether the user has been through onboarding, so it must not be
  // offered yet.
  EXPECT_FALSE(isOnboardingDue(*notifier));  // not loaded yet
  notifier->initialize();
  ASSERT_TRUE(notifier->isLoaded());
  EXPECT_TRUE(isOnboardingDue(*notifier));

  // One change to the default settings; the name appears in the message when a case fails.
  struct Case {
    const char* name;
    std::function<void(athlete::AthleteSettings&)> change;
  };
  const Case cases[] = {
      {"max heart rate", [](athlete::AthleteSettings& s) { s.maxHeartRate = 190; }},
      {"ftp", [](athlete::AthleteSettings& s) { s.ftp = 260; }},
      {"speed unit", [](athlete::AthleteSettings& s) { s.speedUnit = athlete::SpeedUnit::miles; }},
      {"onboarding completed", [](athlete::AthleteSettings& s) { s.onboardingCompleted = true; }},
  };
  // The loaded defaults, kept so that each case starts from the same values and changes a single
  // field.
  const athlete::AthleteSettings original = notifier->settings();
  for (const Case& c : cases) {
    athlete::AthleteSettings changed = original;
    c.change(changed);
    notifier->updateSettings(changed);
    EXPECT_FALSE(isOnboardingDue(*notifier)) << c.name;
    notifier->updateSettings(original);
    // After the original values are restored onboarding is due again, so the decision rests on the
    // present values and not on whether something was once edited. It also confirms the starting
    // point for the next case.
    EXPECT_TRUE(isOnboardingDue(*notifier)) << c.name;
  }
}

TEST(ThemeControllerOfRoot, EveryRootSharesOneControllerStartingDark) {
  StartupEnvironment env;
  // Neither root is started: making them is enough to have the shared controller in the services.
  VadavuvApp first;
  VadavuvApp second;
  auto controller = appServices().platform.theme;
  EXPECT_EQ(controller.get(), &ui::ThemeController::instance());
  EXPECT_TRUE(controller->isDarkMode());
  // Two toggles lead from dark to light and back, which also leaves the process-wide controller as
  // it was found.
  controller->toggleDarkMode();
  controller->toggleDarkMode();
  EXPECT_TRUE(controller->isDarkMode());
}

// The help names the places of the form in use: the phone form has a tab bar, no sidebar.
TEST(GettingStartedHelp, NamesOnlyWhatTheFormHas) {
  // For one form, a place the help text must name and one it must not mention. The two rows mirror
  // each other, so a text that named both places would fail.
  struct Case {
    bool phone;
    const char* names;
    const char* lacks;
  };
  for (const Case& c : {Case{true, "tab bar", "sidebar"}, Case{false, "sidebar", "tab bar"}}) {
    const QString text = gettingStartedHelpText(c.phone);
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.names))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromLatin1(c.lacks))) << text.toStdString();
  }
}

}  // namespace
}  // namespace vadavuv::app
