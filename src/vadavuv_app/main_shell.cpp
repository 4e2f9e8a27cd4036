/*
 * Assembles the main window: the services behind it, the table of its pages and the nested widgets
 * that show them. buildMainShell is the entry; it makes the shell's services on the first call,
 * keeps them in the root and builds new widgets over them. makeShellServices follows a fixed
 * order, because later members are built from earlier ones: the page table before the navigation,
 * the navigation before the palette. Pages are registered as functions and built when they are
 * asked for, with the root captured by reference, so the root must outlive the shell. Dialogs,
 * commands and pushed screens find their window through the dialog host, which is attached to the
 * navigator near the end.
 */
#include "vadavuv_app/main_shell.h"
#include "vadavuv_app/app_services.h"
#include "authentication/auth_sign_in_state.h"
#include "vadavuv_app/charted_tables.h"

#include "app_settings/repository/storage_directories.h"
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_app/assistant_chat_wiring.h"

#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/custom_scripts_wiring.h"
#include "features/custom_scripting/repository/custom_script_repository.h"
#include "vadavuv_app/home_page_wiring.h"
#include "vadavuv_app/onboarding_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/settings_page_wiring.h"
#include "vadavuv_app/training_wiring.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

#include "app_settings/settings_provider/settings_notifier.h"
#include "common_components/editor_services/editor_services.h"
#include "core/metric_availability.h"
#include "core/metric_value_suggestions_provider.h"
#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "integrations/screens/historical_import_dialog.h"
#include "integrations/screens/integration_info_controller.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "navigation/commands/command_palette.h"
#include "navigation/commands/command_services.h"
#include "navigation/contracts/sync_progress_source.h"
#include "navigation/dialog_host.h"
#include "navigation/empty_feature_page.h"
#include "navigation/main_navigation.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/menu_bar/global_menu_action_coordinator.h"
#include "navigation/menu_bar/macos_platform_menu_bar.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "navigation/page_table.h"
#include "navigation/sign_in_state.h"
#include "navigation/tabs/window_tab_bar_widget.h"
#include "navigation/vadavuv_navigator.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/vadavuv_window_manager_widget.h"
#include "platform/preferences_store.h"
#include "platform/window/in_app_hot_keys.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_app/command_palette_wiring.h"
#include "vadavuv_app/explorer_wiring.h"
#include "vadavuv_app/routes/route_pages_wiring.h"
#include "vadavuv_app/saved_filters_wiring.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

using navigation::GlobalMenuActionCoordinator;
using navigation::MainNavigationController;


// Makes a graph with a single series that sums the metric. The id serves twice: for the graph as
// it is, and with "_series" added as the key of the series, so the id "a" gives the key
// "a_series". Two graphs on one page therefore need different ids.
metrics::GraphConfiguration metricsDailyGraph(const char* id, qint64 position, const char* metric, const QString& name,
                                              ui::GraphType type, QRgb color) {
  ui::VadavuvVariable v;
  v.key = QString::fromLatin1(id) + QStringLiteral("_series");
  v.metric = QString::fromLatin1(metric);
  v.name = name;
  v.type = type;
  v.calculationType = ui::CalculationType::sum;
  v.color = color;
  // Makes the colour given here win over the one the theme has for the metric.
  v.overrideThemeColor = true;
  v.showAverage = true;
  metrics::GraphConfiguration g;
  g.id = QString::fromLatin1(id);
  g.position = position;
  g.metrics = {v};
  return g;
}

// Fills in what the root can offer. Without a database there is no watching of the data, and
// without a dashboard repository the two dashboard functions stay empty.
metrics::MetricsPageServices metricsPageServicesFrom(AppServices& root,
                                                     std::shared_ptr<const core::VadavuvMetricQuery> engine) {
  metrics::MetricsPageServices services;
  services.engine = std::move(engine);
  services.preferences = platform::preferencesStore();
  services.savedViews = root.customMetrics.savedViews;
  if (auto database = root.database) {
    // The closure holds the database, so it stays open for as long as the page's services may ask
    // to watch it. `context` is passed on as the owner of the watch.
    services.watchData = [database](QObject* context, std::function<void()> onChange) {
      database->watch(chartedTables(), context, std::move(onChange));
    };
  }
  if (auto dashboards = root.dashboardRepository) {
    // Loads the dashboards at each call, so one added or renamed in the meantime is listed.
    services.dashboardNames = [dashboards] {
      std::vector<QString> names;
      for (const auto& d : dashboards->loadDashboards()) names.push_back(d.name);
      return names;
    };
    // Takes the slot now but the home controller only when a widget is added, so Home need not
    // have been opened before. If no controller can be made it throws, so the widget is not lost
    // in silence.
    services.addWidgetToDashboard = [slot = registerHomeControllerSlot(root)](const Json& widget, const QString& name) {
      auto home = slot->make();
      if (!home) throw std::runtime_error("The dashboards are not available");
      home->widgetEdits().addWidgetToDashboardFromJson(widget, name);
    };
  }
  return services;
}


// The metrics page's controller, which keeps the graphs beyond the page, with the two daily graphs
// the page starts with; they are fetched when the page is first built.
std::shared_ptr<metrics::MetricsPageController> makeMetricsPageController(
    AppServices& root, std::shared_ptr<const core::VadavuvMetricQuery> engine) {
  // The controller is shared: the page table keeps it, and pages built one after the other show
  // the same graphs.
  auto controller = std::make_shared<metrics::MetricsPageController>(metricsPageServicesFrom(root, engine));
  // Sets the graphs without fetching their data. The positions 0 and 1 put the distance bars
  // before the duration line.
  controller->setGraphs({
      metricsDailyGraph(metrics::MetricsExplorerPage::kDistanceChartTag, 0, "training.distance", l10n::uiText(l10n::HomeText::premadeMetricNameDistance),
                        ui::GraphType::bar, 0xFF2196F3),
      metricsDailyGraph(metrics::MetricsExplorerPage::kDurationChartTag, 1, "training.duration", l10n::uiText(l10n::MetricsText::metricsDurationName),
                        ui::GraphType::line, 0xFFFF9800),
  });
  return controller;
}

// The main window's page table over the shell's members made before it.
std::shared_ptr<navigation::NavigationPageRegistry> makePageTable(AppServices& root, const ShellServices& shell) {
  // An entry that exists already is left alone by the checks below, so a page can be put into the
  // registry earlier without being replaced here.
  auto pages = std::make_shared<navigation::NavigationPageRegistry>();
  if (!pages->hasPage(navigation::kHomePage)) {
    // Done when the table is made and not when Home is first shown: makeShellServices reads the
    // dashboard refresh from the root right after this.
    registerHomePageServices(root);
    pages->setPage(navigation::kHomePage, [&root] { return buildHomePage(root); });
  }
  if (!pages->hasPage(navigation::kSessionsExplorerPage)) {
    // The "My Routes" tab is the saved routes list; its "Go to Sessions" switches the tab back.
    pages->setPage(navigation::kSessionsExplorerPage, [&root] {
      QWidget* page = buildSessionExplorerPage(root, [&root](std::function<void()> goToSessions) {
        return buildMyRoutesListPage(root, std::move(goToSessions));
      });
      // The tab switch stands in the window's top bar.
      if (auto* explorerPage = qobject_cast<explorer::SessionExplorerPageWithDrawer*>(page)) explorerPage->setOwnTabsShown(false);
      return page;
    });
  }
  if (!pages->hasPage(navigation::kSleepExplorerPage)) {
    pages->setPage(navigation::kSleepExplorerPage, [&root] { return buildSleepExplorerPage(root); });
  }
  if (!pages->hasPage(navigation::kMetricsExplorerPage)) {
    // The flag is shared because a std::function may be copied; with a plain bool each copy would
    // fetch again. The controller is captured by value, so it must have been made before the
    // table.
    pages->setPage(navigation::kMetricsExplorerPage, [&root, controller = shell.metricsExplorer,
                                                      fetched = std::make_shared<bool>(false)]() -> QWidget* {
      // Without a metric engine there is no controller, and the page shows its title and
      // announcement in place of graphs.
      if (!controller) {
        const auto page = navigation::describePage(navigation::kMetricsExplorerPage);
        return new navigation::EmptyFeaturePage(page.title, page.comingText);
      }
      // The first build fetches the data; pages built later reuse what the controller holds.
      if (!*fetched) {
        *fetched = true;
        controller->updateData();
      }
      return new metrics::MetricsExplorerPage(
          controller, root.assistant.chats,
          nullptr, [screens = trainingSessionScreens(root)](const QString& title, QWidget* page) { screens.openInDetail(page, title); });
    });
  }
  if (!pages->hasPage(navigation::kAssistantPage)) {
    pages->setPage(navigation::kAssistantPage, [&root] { return buildAssistantPage(root); });
  }
  if (!pages->hasPage(navigation::kPlanningPage)) {
    pages->setPage(navigation::kPlanningPage,
                   [&root] { return buildPlanningPage(root, [] { return settings::getVadavuvAppDirectory(); }); });
  }
  if (!pages->hasPage(navigation::kIntegrationsPage)) {
    pages->setPage(navigation::kIntegrationsPage, [&root] { return buildIntegrationsPage(root); });
  }
  // Registered only if its service is there when the table is made, as with the tags and scripts
  // pages below. A service that arrives later does not add the page to this table.
  if (!pages->hasPage(navigation::kCustomMetricsPage) && root.customMetrics.notifier) {
    pages->setPage(navigation::kCustomMetricsPage, [&root] { return buildCustomMetricsSettingsPage(root); });
  }
  if (!pages->hasPage(navigation::kTagsPage) && root.database) {
    pages->setPage(navigation::kTagsPage, [&root] { return buildTagsSettingsPage(root); });
  }
  if (!pages->hasPage(navigation::kCustomScriptsPage) && root.customMetrics.scripts) {
    pages->setPage(navigation::kCustomScriptsPage, [&root] { return buildCustomScriptsSettingsPage(root); });
  }
  if (!pages->hasPage(navigation::kGeneralSettingsPage)) {
    pages->setPage(navigation::kGeneralSettingsPage, [&root] { return buildGeneralSettingsPage(root); });
  }
  return pages;
}

// The palette over the navigator's context (the top bar's box, the menu item, Ctrl+Shift+P).
class PaletteLauncher : public navigation::CommandPaletteLauncher {
 public:
  // The services are taken as a copy, so the launcher must be made after the command pages and the
  // assistant launcher are in the shell; what is added later does not reach the palette.
  explicit PaletteLauncher(ui::components::CommandPaletteServices services) : services_(std::move(services)) {}
  void showCommandDialog(QWidget* context) override { ui::components::showCommandDialog(context, std::nullopt, services_); }

 private:
  ui::components::CommandPaletteServices services_;
};

// Screens opened in detail become in-app windows.
class WindowManagerOpener : public navigation::DetailViewOpener {
 public:
  // Shares the window controller, so the opener stays usable for as long as the navigator holds
  // it.
  explicit WindowManagerOpener(std::shared_ptr<ui::components::VadavuvWindowManagerController> windows)
      : windows_(std::move(windows)) {}
  void openInDetailView(QWidget* content, const QString& title) override { windows_->openInDetailView(content, title); }

 private:
  std::shared_ptr<ui::components::VadavuvWindowManagerController> windows_;
};

// A command's page: the desktop page index, or its phone tab while the phone layout is on.
class NavigationCommandPages : public ui::components::CommandPageNavigator {
 public:
  // Held weakly: a command kept somewhere does not prolong the life of the navigation.
  explicit NavigationCommandPages(std::weak_ptr<MainNavigationController> navigation)
      : navigation_(std::move(navigation)) {}
  bool isShowing(ui::components::RequiredPage page) const override {
    // True also when no page is needed or the navigation is gone, so a command is not held back
    // waiting for a page that cannot be shown.
    auto navigation = navigation_.lock();
    const int index = pageIndex(page);
    return !navigation || index < 0 || navigation->selectedIndex() == index;
  }
  void show(ui::components::RequiredPage page) override {
    auto navigation = navigation_.lock();
    const int index = pageIndex(page);
    if (!navigation || index < 0) return;
    // The phone layout counts tabs and not pages, and the mapping depends on whether the AI
    // features are on, so it is worked out at the moment of the switch.
    navigation->handleScreenChanged(navigation->isMobileLayout()
                                        ? MainNavigationController::pageToTab(index, navigation->aiFeaturesEnabled())
                                        : index);
  }

 private:
  // Gives -1 for a command that runs on any page. isShowing takes this as being there already, and
  // show does nothing with it.
  static int pageIndex(ui::components::RequiredPage page) {
    switch (page) {
      case ui::components::RequiredPage::home:
        return navigation::kHomePage;
      case ui::components::RequiredPage::integrations:
        return navigation::kIntegrationsPage;
      case ui::components::RequiredPage::settings:
        return navigation::kGeneralSettingsPage;
      case ui::components::RequiredPage::any:
        break;
    }
    return -1;
  }
  std::weak_ptr<MainNavigationController> navigation_;
};

}  // namespace

// Joins a common beginning and end around the one sentence that differs between the phone and the
// desktop layout.
QString gettingStartedHelpText(bool phone) {
  // The phone form has no sidebar: it names the places that form has.
  const QString moving =
      phone ? QStringLiteral("Move between pages with the tab bar at the bottom; the compass in the top bar opens "
                             "Sessions, Sleep, Metrics and Planning.")
            : QStringLiteral("Move between pages with the sidebar on the left; it folds to icons with the button above it.");
  return QStringLiteral("Import a FIT or TCX file with File › Import Training File… (Ctrl+I) to add a training session.\n\n") +
         moving + QStringLiteral("\n\nThe guided tour and the full help will be here.");
}

// The metric picker, filter input and chart editors below the window find their services here.
static void provideEditorServices(AppServices& root, QWidget* window) {
  // Without a window there is nothing below which the editors could look for the services.
  if (!window) return;
  ui::components::EditorServices services;
  // Without a database the editors fall back to the built-in catalogue and offer no values.
  services.metrics = root.engine.queryableMetrics;
  if (auto suggestions = root.engine.valueSuggestions)
    services.valueSuggestions = ui::components::makeValueSuggestionSource(std::move(suggestions));
  services.savedFilters = savedFilterDialogsFrom(root);
  if (auto theme = root.themeNotifier) {
    // Asks the theme at each call and holds the notifier, so the editors get the colour in effect
    // at that time.
    services.metricThemeColor = [theme](const QString& metric) { return theme->getColorForMetric(metric); };
  }
  services.customMetrics = customQueryableMetricsFrom(root);
  // Made before the shell's widgets, so editors created anywhere below the window can find it.
  new ui::components::EditorServicesScope(window, std::move(services));
}

// The main window's services over `window`, in the order of `ShellServices`' members.
static void makeShellServices(AppServices& root, QWidget* window, ShellServices& shell,
                              const std::function<QWidget*()>& navigatorContext) {
  // Bound to the window given on the first call; buildMainShell reuses these hot keys later.
  shell.hotKeys = std::make_shared<platform::QtInAppHotKeys>(window);
  // The import services are read from the root now, while the navigator's context is asked for
  // when it is needed, since the navigator does not exist yet.
  shell.menuActions = std::make_shared<GlobalMenuActionCoordinator>(
      [services = manualImportServicesFrom(root)] { training::manualImportTrainingSession(services); }, navigatorContext);
  // Comes before the next lines because they read the Garmin and Polar controllers from the root,
  // and buildMainShell later reads the sync status.
  registerIntegrationServices(root);
  // The closure holds both controllers, so the pointers to their import members stay valid while
  // the dialog is being opened. A missing controller is passed as null.
  shell.menuActions->setAccountExportImporter([garmin = root.integrations.garmin,
                                               polar = root.integrations.polar,
                                               navigatorContext] {
    integrations::showAccountExportImport(navigatorContext(), garmin ? &garmin->import : nullptr,
                                          polar ? &polar->import : nullptr);
  });
  shell.explorerTabs = std::make_shared<explorer::ExplorerTabController>();
  // Made before the page table, which captures the pointer by value. Without an engine it stays
  // empty and the table falls back to the page without graphs.
  if (auto engine = root.engine.metricQuery)
    shell.metricsExplorer = makeMetricsPageController(root, engine);
  // The page table makes Home's services, its Ctrl+R target among them.
  shell.pages = makePageTable(root, shell);

  MainNavigationController::Services services;
  // The one notifier of the run: the settings it holds follow a storage switch.
  if (auto settings = root.settings.settingsNotifier)
    services.aiFeaturesEnabled = [settings] { return settings->settings().aiFeaturesEnabled; };
  services.hotKeys = shell.hotKeys;
  // Weak on purpose: the coordinator is given the navigation further down, and a strong pointer in
  // the navigation's callbacks would close a circle in which neither is ever released.
  const std::weak_ptr<GlobalMenuActionCoordinator> menuActions = shell.menuActions;
  // Goes through the coordinator because the palette does not exist yet; the coordinator gets it
  // at the end of this function.
  services.openCommandPalette = [menuActions] {
    if (auto c = menuActions.lock()) c->openCommandPalette();
  };
  services.refreshDashboard = [menuActions] {
    if (auto c = menuActions.lock()) c->refreshDashboard();
  };
  services.pages = shell.pages;
  // Filled by registerHomePageServices inside makePageTable, so this line must stay after the page
  // table is made.
  services.homeDashboard = root.home.refresh;
  services.navigatorContext = navigatorContext;
  // The storage name is made once and captured by both functions, so reading and writing cannot
  // drift apart.
  const QString sidebarKey = namespacedStorageName(QStringLiteral("sidebar_expanded"));
  // An empty result means that nothing is stored or there is no preferences store, which is
  // different from a stored false.
  services.storedNavigationExpanded = [sidebarKey]() -> std::optional<bool> {
    auto preferences = platform::preferencesStore();
    return preferences ? preferences->getBool(sidebarKey) : std::nullopt;
  };
  services.storeNavigationExpanded = [sidebarKey](bool expanded) {
    if (auto preferences = platform::preferencesStore()) preferences->setBool(sidebarKey, expanded);
  };
  // The services are moved in, so they must be complete by now; a callback set on `services` after
  // this line would reach nothing.
  shell.navigation = std::make_shared<MainNavigationController>(std::move(services));
  shell.navigation->onInit();
  // The coordinator and the navigation controller reach each other; both exist now.
  shell.menuActions->setNavigationController(shell.navigation);
  shell.commandPages = std::make_shared<NavigationCommandPages>(shell.navigation);
  shell.assistantLauncher = makeAssistantChatLauncher(root, shell.navigation);
  // The palette's pages and assistant exist from here on.
  shell.palette = std::make_shared<PaletteLauncher>(commandPaletteServicesFrom(root));
  // From here on the callbacks given to the navigation above have a palette to open.
  shell.menuActions->setCommandPalette(shell.palette);
}

// Can be called again: the services in the root are kept, while the widgets are built anew. The
// returned widget is the outermost one and belongs to the caller.
QWidget* buildMainShell(AppServices& root, QWidget* window) {
  provideEditorServices(root, window);
  const std::shared_ptr<navigation::PageNavigatorDialogHost> dialogs = registerDialogHost(root);
  // Asks the host at each call, because the navigator is attached to it only after the services
  // that use this function are made.
  auto navigatorContext = [dialogs]() -> QWidget* { return dialogs->dialogParent(); };
  ShellServices& made = root.shell;
  // Detail windows over the shell, their tabs under the top bar, Ctrl+W; the palette.
  auto windows = registerWindowManagerController(root);
  // The navigation stands for the whole set of services: if it is there, the others are taken as
  // made too.
  if (!made.navigation) makeShellServices(root, window, made, navigatorContext);
  // Has to follow makeShellServices, which creates the hot keys on the first call.
  windows->setHotKeys(made.hotKeys);
  registerDetailScreenOpener(root);
  const auto controller = made.navigation;
  const auto coordinator = made.menuActions;
  const auto palette = made.palette;

  navigation::BaseNavigation::Options options;
  options.windowTabBar = [windows] { return new ui::components::WindowTabBarWidget(windows); };
  options.signIn = root.backend.signIn;
  // Present because makeShellServices has registered the integrations; the top bar takes its sync
  // progress from it.
  options.syncSource = root.integrations.status;
  // A null context, as when no window can be found, opens nothing.
  options.openCommandPalette = [palette](QWidget* context) {
    if (context) palette->showCommandDialog(context);
  };
  options.showHelp = welcomeHelp(root, {controller, dialogs});
  options.version = QCoreApplication::applicationVersion();
  options.home = makeHomeShellActions(root);
  // Gives top-bar widgets for Home and, with the tab controller, for the sessions page; the other
  // pages return null and get none. The tab controller is captured by value, the root by
  // reference.
  options.pageToolbar = [&root, tabs = made.explorerTabs](int page) -> QWidget* {
    if (page == navigation::kHomePage) return buildHomeTopActions(root);
    if (page == navigation::kSessionsExplorerPage && tabs) return new explorer::ExplorerTopBarTabs(tabs);
    return nullptr;
  };
  options.pageAppBarActions = [](int page, QWidget* built) -> QWidget* {
    return page == navigation::kAssistantPage ? buildAssistantPageAppBarActions(built) : nullptr;
  };
  // From the inside out: the navigation lies in the window stack, which puts detail windows over
  // it, the stack lies in the navigator, which pushes whole screens over both, and the menu bar
  // encloses them all.
  auto* shell = new navigation::BaseNavigation(controller, std::move(options));
  auto* windowStack = new ui::components::VadavuvWindowManagerWidget(shell, windows);
  auto* navigator = new navigation::PageNavigator(windowStack);
  // The stack lies inside the navigator, so the navigator is held by a QPointer, which turns null
  // once it is deleted instead of pointing at freed memory.
  windowStack->setPagePusher([navigator = QPointer<navigation::PageNavigator>(navigator)](const QString& title, QWidget* page) {
    navigation::MobileNavigationHelper::pushDetailScreen(navigator, page, title);
  });
  // From here dialogParent can answer with this navigator, for the palette, the toasts and the
  // menu actions alike.
  dialogs->attach(navigator);
  // Screens opened in detail are detail windows; back at full width a screen pushed while the
  // window was narrow is one again.
  navigator->setDetailViewOpener(std::make_shared<WindowManagerOpener>(windows));
  // The menu bar wraps the navigator and gets the coordinator, so menu items reach the same
  // actions as the hot keys.
  return new navigation::MacOSPlatformMenuBar(navigator, coordinator);
}

}  // namespace vadavuv::app
