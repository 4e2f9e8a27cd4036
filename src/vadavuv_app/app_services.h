#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
class AthleteSettingsController;
class AthleteSettingsNotifier;
class UpdateAthleteSettingsUseCase;
}  // namespace vadavuv::athlete
namespace vadavuv::activity {
class ActivityDetailsControllers;
}
namespace vadavuv::app_update {
class AppUpdateService;
}
namespace vadavuv::assistant {
class AgentChatSessionStore;
class ChatHistoryRepository;
class MCP;
class MCPService;
}  // namespace vadavuv::assistant
namespace vadavuv::authentication {
class AuthNotifier;
class AuthRepository;
class AuthSignInState;
}  // namespace vadavuv::authentication
namespace vadavuv::backup {
class ICloudBackupService;
}
namespace vadavuv::core {
class MetricValueSuggestionsProvider;
class QueryableMetricsProvider;
class TagSource;
class VadavuvMetricQuery;
}  // namespace vadavuv::core
namespace vadavuv::custom_scripting {
class DeleteCustomScriptUseCase;
class FileCustomScriptRepository;
class SaveCustomScriptUseCase;
}  // namespace vadavuv::custom_scripting
namespace vadavuv::dashboard {
class AbstractDashboardRepository;
class DeleteDashboardUseCase;
class SaveDashboardUseCase;
class SyncDashboardsUseCase;
class UpdateDashboardUseCase;
}  // namespace vadavuv::dashboard
namespace vadavuv::db {
class OpenedStores;
class VadavuvDatabase;
}  // namespace vadavuv::db
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::explorer {
class ExplorerTabController;
}
namespace vadavuv::filter {
class AbstractVadavuvFilterRepository;
class DeleteFilterUseCase;
class SaveFilterUseCase;
}  // namespace vadavuv::filter
namespace vadavuv::home {
class HomeControllerSlot;
class HomePageController;
class WidgetAssistantChatFactory;
}  // namespace vadavuv::home
namespace vadavuv::http {
class BackendClient;
class HttpTimers;
class RequestLogProvider;
}  // namespace vadavuv::http
namespace vadavuv::integrations {
class AppleHealthIntegrationInfoController;
class AppleWorkoutKitNotifier;
class AppleWorkoutSchedulerClient;
class AppleWorkoutService;
class ConnectedIntegrationsSource;
class DeepLinkHandler;
class GarminIntegrationInfoController;
struct IntegrationScreenServices;
class IntegrationsPageController;
class IntervalsIntegrationInfoController;
class OAuthCoordinator;
class OuraIntegrationInfoController;
class PolarIntegrationInfoController;
class ScheduleWorkoutForAppleWatchUseCase;
class SyncDispatcher;
class SyncLoadingController;
class SyncWorkoutToAppleWatchUseCase;
}  // namespace vadavuv::integrations
namespace vadavuv::l10n {
class LocaleProvider;
}
namespace vadavuv::local_http_api {
class ApiRequestLog;
}
namespace vadavuv::metrics {
class AbstractCustomMetricRepository;
class AbstractCustomScriptRepository;
class AbstractSavedViewsRepository;
class CustomMetricsNotifier;
class CustomScriptEvaluator;
class DeleteCustomMetricUseCase;
class MetricsPageController;
class SaveCustomMetricUseCase;
class SyncCustomMetricsUseCase;
class UpdateCustomMetricUseCase;
}  // namespace vadavuv::metrics
namespace vadavuv::navigation {
class CommandPaletteLauncher;
class DashboardRefreshTarget;
class GlobalMenuActionCoordinator;
class MainNavigationController;
class NavigationPageRegistry;
class PageNavigatorDialogHost;
}  // namespace vadavuv::navigation
namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractSessionLinkRepository;
class AbstractTrainingSessionTemplateRepository;
class DeletePlannedTrainingSessionUseCase;
class DeleteTrainingSessionTemplateUseCase;
class GarminApiService;
class PlanningSettingsRepository;
class SavePlannedTrainingSessionUseCase;
class SaveTrainingSessionTemplateUseCase;
class SessionLinkingService;
class TemplateEditorUpdates;
class UpdatePlannedTrainingSessionUseCase;
class UpdateTrainingSessionTemplateUseCase;
}  // namespace vadavuv::planning
namespace vadavuv::routes {
class MyRoutesController;
class RouteMatchEvents;
}  // namespace vadavuv::routes
namespace vadavuv::settings {
class AbstractSettingsRepository;
class HttpLogsController;
class ICloudDatabaseBackup;
class SettingsTagsPageController;
class StorageSwitchBackups;
class SettingsMetricsPageController;
class SettingsNotifier;
}  // namespace vadavuv::settings
namespace vadavuv::sleep {
class SleepChartsController;
}
namespace vadavuv::training {
struct AnalyticalStoreUnavailable;
struct TemplateGraphFactory;
class AbstractSessionScriptSource;
class AbstractSessionSplitSource;
class DetailScreenOpener;
class GraphTimeSpanSlot;
class SessionSaveHooks;
struct SessionRouteServices;
class TrainingSessionScreens;
}  // namespace vadavuv::training
namespace vadavuv::ui {
class ChartHoverBus;
class MapTileLoader;
struct MapTileSettings;
class ThemeController;
class VadavuvThemeNotifier;
}  // namespace vadavuv::ui
namespace vadavuv::wellness {
class ReadinessDataSource;
}
namespace vadavuv::platform {
class InAppHotKeys;
class SecureCredentialStore;
}  // namespace vadavuv::platform
namespace vadavuv::ui::components {
class AssistantLauncher;
class CommandPageNavigator;
class CommandSearchProvider;
class GlobalCommandService;
class NotificationController;
class VadavuvWindowManagerController;
struct WidgetClock;
class WidgetControllerRegistry;
}  // namespace vadavuv::ui::components
namespace vadavuv {
class Uuid;
}

namespace vadavuv::app {

class AnalyticalDatabaseOpener;
class AppleWorkoutKitStartup;
class AppPages;
class AuthenticationStartup;
class CustomMetricsStartup;
class HttpApiStartup;
class LaunchBackupRestore;
class ShownPlanningHover;
class SubWindowPages;
class TagsStartup;
class WorkerPool;
struct SharedDashboardDialogs;

// What the start-up drives through the subsystems: a test sets its stand-ins before the start,
// otherwise the subsystems make theirs during it (the first one set stays). A null one's step
// is skipped.
struct StartupSeams {
  // Opens the analytical store; the start-up's own over the application folder when null.
  std::shared_ptr<AnalyticalDatabaseOpener> analyticalOpener;
  std::shared_ptr<AuthenticationStartup> authentication;
  std::shared_ptr<CustomMetricsStartup> customMetrics;
  std::shared_ptr<TagsStartup> tags;
  std::shared_ptr<AppleWorkoutKitStartup> appleWorkoutKit;
  // The main window's page in place of the shell (the onboarding's).
  std::shared_ptr<AppPages> pages;
  // What a secondary window shows for one record.
  std::shared_ptr<SubWindowPages> subWindowPages;
};

// The backend's client and the sign-in of the main window, made before the start-up
// (`registerBackendServices`) and living for the run: a sign-out clears them in place. Empty in
// a secondary window, where a null sign-in is real.
struct BackendServices {
  // The clock of the backend's and the assistant's waits: a test's when one is handed in before
  // the start, QTimer's otherwise.
  std::shared_ptr<http::HttpTimers> httpTimers;
  std::shared_ptr<http::RequestLogProvider> requestLog;
  std::shared_ptr<authentication::AuthRepository> authRepository;
  std::shared_ptr<http::BackendClient> client;
  std::shared_ptr<authentication::AuthNotifier> authNotifier;
  // The shell's and the chats' sign-in state (`navigation::SignInState`).
  std::shared_ptr<authentication::AuthSignInState> signIn;
};

// The iCloud backups of the main window, made before the stores open (the launch restore runs
// first); the service reads the stores through the root's `openedStores`.
struct BackupServices {
  std::shared_ptr<backup::ICloudBackupService> service;
  // The launch restore; a test's where one is handed in.
  std::shared_ptr<LaunchBackupRestore> launchRestore;
  // What the settings page's backup and the storage switch use.
  std::shared_ptr<settings::ICloudDatabaseBackup> databaseBackup;
  std::shared_ptr<settings::StorageSwitchBackups> storageSwitch;
};

// The user's custom metrics ("custom_metrics.json") and scripts ("custom_scripts.json") with what
// runs them, made together in the first phase over the settings folder.
struct CustomMetricServices {
  // The editor's and the sync's store, and a second instance for the readers (the engine, the
  // script editor).
  std::shared_ptr<metrics::AbstractCustomMetricRepository> store;
  std::shared_ptr<metrics::AbstractCustomMetricRepository> readerStore;
  std::shared_ptr<metrics::SaveCustomMetricUseCase> save;
  std::shared_ptr<metrics::UpdateCustomMetricUseCase> update;
  std::shared_ptr<metrics::DeleteCustomMetricUseCase> remove;
  std::shared_ptr<metrics::SyncCustomMetricsUseCase> sync;
  // The editor's scripts, and a second instance for the readers that only list them, whose
  // listeners never hear of the editor's changes.
  std::shared_ptr<custom_scripting::FileCustomScriptRepository> scripts;
  std::shared_ptr<metrics::AbstractCustomScriptRepository> readerScripts;
  std::shared_ptr<metrics::CustomScriptEvaluator> evaluator;
  std::shared_ptr<custom_scripting::SaveCustomScriptUseCase> saveScript;
  std::shared_ptr<custom_scripting::DeleteCustomScriptUseCase> deleteScript;
  std::shared_ptr<training::AbstractSessionScriptSource> sessionScripts;
  std::shared_ptr<metrics::CustomMetricsNotifier> notifier;
  std::shared_ptr<metrics::AbstractSavedViewsRepository> savedViews;
  // Settings › Custom Metrics' form, whose state outlives the page.
  std::shared_ptr<settings::SettingsMetricsPageController> settingsPage;
};

// The planning files and the planning page's services over them and the database, made in the
// first phase.
struct PlanningServices {
  // The planning files in the settings folder; the ones the root holds before (a test's) stay.
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templateRepository;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessionRepository;
  std::shared_ptr<planning::PlanningSettingsRepository> planningSettingsRepository;
  // The links of plans to sessions, in the database; null without it.
  std::shared_ptr<planning::AbstractSessionLinkRepository> sessionLinks;
  std::shared_ptr<planning::SessionLinkingService> linking;
  std::shared_ptr<planning::SaveTrainingSessionTemplateUseCase> saveTemplate;
  std::shared_ptr<planning::UpdateTrainingSessionTemplateUseCase> updateTemplate;
  std::shared_ptr<planning::DeleteTrainingSessionTemplateUseCase> deleteTemplate;
  std::shared_ptr<planning::SavePlannedTrainingSessionUseCase> savePlannedSession;
  std::shared_ptr<planning::UpdatePlannedTrainingSessionUseCase> updatePlannedSession;
  std::shared_ptr<planning::DeletePlannedTrainingSessionUseCase> deletePlannedSession;
  // The session details page draws a linked plan's template with the planning preview.
  std::shared_ptr<training::TemplateGraphFactory> templateGraph;
  // The assistant's template tool publishes here in editor mode; every open editor listens.
  std::shared_ptr<planning::TemplateEditorUpdates> templateEditorUpdates;
  // The Garmin workout client; null without the backend's client.
  std::shared_ptr<planning::GarminApiService> garmin;
  // The newest planning page's hover state.
  std::shared_ptr<ShownPlanningHover> shownHover;
};

// The dashboards' use cases over the root's dashboard store.
struct DashboardUseCases {
  std::shared_ptr<dashboard::SyncDashboardsUseCase> sync;
  std::shared_ptr<dashboard::SaveDashboardUseCase> save;
  std::shared_ptr<dashboard::UpdateDashboardUseCase> update;
  std::shared_ptr<dashboard::DeleteDashboardUseCase> remove;
};

// The integrations: the sync status (the top bar's progress), the dispatcher of the syncs, the
// pages' controllers over them, the connection flows' deep links and OAuth coordinator (a test's
// where one is set before the start), and the Apple Watch pieces.
struct IntegrationServices {
  std::shared_ptr<integrations::SyncLoadingController> status;
  std::shared_ptr<integrations::ConnectedIntegrationsSource> connected;
  std::shared_ptr<integrations::DeepLinkHandler> deepLinks;
  std::shared_ptr<integrations::OAuthCoordinator> oauth;
  std::shared_ptr<integrations::SyncDispatcher> dispatcher;
  std::shared_ptr<integrations::IntegrationScreenServices> screens;
  std::shared_ptr<integrations::IntegrationsPageController> page;
  std::shared_ptr<integrations::OuraIntegrationInfoController> oura;
  std::shared_ptr<integrations::PolarIntegrationInfoController> polar;
  std::shared_ptr<integrations::GarminIntegrationInfoController> garmin;
  std::shared_ptr<integrations::IntervalsIntegrationInfoController> intervals;
  std::shared_ptr<integrations::AppleHealthIntegrationInfoController> appleHealth;
  std::shared_ptr<integrations::AppleWorkoutSchedulerClient> watchScheduler;
  std::shared_ptr<integrations::AppleWorkoutService> appleWorkouts;
  std::shared_ptr<integrations::SyncWorkoutToAppleWatchUseCase> syncToWatch;
  std::shared_ptr<integrations::ScheduleWorkoutForAppleWatchUseCase> scheduleOnWatch;
  std::shared_ptr<integrations::AppleWorkoutKitNotifier> watchNotifier;
};

// Home's dashboards: the controller, made at its first need through the screens' slot, and what
// the palette and the shell reach it by.
struct HomeServices {
  // One keeper of the widgets' controllers, so a rebuilt page finds the controllers it shows.
  std::shared_ptr<ui::components::WidgetControllerRegistry> widgetControllers;
  std::shared_ptr<home::HomePageController> controller;
  // Ctrl+R on Home.
  std::shared_ptr<navigation::DashboardRefreshTarget> refresh;
  // The dashboard dialogs the palette and the phone shell open.
  std::shared_ptr<SharedDashboardDialogs> dialogs;
  // The palette has the dashboard commands: a second wiring adds none.
  bool commandsAdded = false;
};

// The assistant's set, made together over the stores and the session screens.
struct AssistantServices {
  std::shared_ptr<assistant::MCP> tools;
  std::shared_ptr<assistant::MCPService> service;
  std::shared_ptr<assistant::ChatHistoryRepository> history;
  std::shared_ptr<assistant::AgentChatSessionStore> chats;
  std::shared_ptr<home::WidgetAssistantChatFactory> widgetChats;
};

// The main window's services, made once with its shell (`buildMainShell`) in the order of the
// members, over the root's phase-one members and the shell's widget; empty in a secondary window.
struct ShellServices {
  // Over the root widget: Ctrl+W, Ctrl+R and the menu's keys.
  std::shared_ptr<platform::InAppHotKeys> hotKeys;
  std::shared_ptr<navigation::GlobalMenuActionCoordinator> menuActions;
  // The sessions explorer's tab chosen last, which outlives the page.
  std::shared_ptr<explorer::ExplorerTabController> explorerTabs;
  // The metrics page's graphs, which outlive the page; null without the query engine.
  std::shared_ptr<metrics::MetricsPageController> metricsExplorer;
  std::shared_ptr<navigation::NavigationPageRegistry> pages;
  std::shared_ptr<navigation::MainNavigationController> navigation;
  // The palette's pages, through the navigation.
  std::shared_ptr<ui::components::CommandPageNavigator> commandPages;
  // The palette's "Ask vadavuv.ai"; null without the assistant's chats.
  std::shared_ptr<ui::components::AssistantLauncher> assistantLauncher;
  std::shared_ptr<navigation::CommandPaletteLauncher> palette;
};

// The athlete's zone update (what an import brings) and the settings form, over the athlete's file.
struct AthleteSettingsForms {
  std::shared_ptr<athlete::UpdateAthleteSettingsUseCase> updateAthleteSettings;
  std::shared_ptr<athlete::AthleteSettingsController> athleteSettingsController;
};

// The filter input's saved filters.
struct SavedFilterStores {
  std::shared_ptr<filter::AbstractVadavuvFilterRepository> filterRepository;
  std::shared_ptr<filter::SaveFilterUseCase> saveFilter;
  std::shared_ptr<filter::DeleteFilterUseCase> deleteFilter;
};

// What the screens share for the run.
struct ScreenServices {
  // What reaches the dashboards' controller, made later at its first need.
  std::shared_ptr<home::HomeControllerSlot> homeControllerSlot;
  // One bus: the dashboard's and the sleep charts' trackballs keep in step through it.
  std::shared_ptr<ui::ChartHoverBus> chartHoverBus;
  // The one controller every sleep chart shares, on the hover bus.
  std::shared_ptr<sleep::SleepChartsController> sleepCharts;
  // The palette's global commands, which each subsystem's wiring adds its own to.
  std::shared_ptr<ui::components::GlobalCommandService> globalCommands;
  // The routes list's state, loaded at the start; null without the relational store.
  std::shared_ptr<routes::MyRoutesController> myRoutes;
  // The detail windows; Ctrl+W is attached when the main window exists.
  std::shared_ptr<ui::components::VadavuvWindowManagerController> windowManager;
  // The basemap of every map and its one loader, whose disk cache is bounded.
  std::shared_ptr<ui::MapTileSettings> mapTileSettings;
  std::shared_ptr<ui::MapTileLoader> mapTiles;
  // Settings › Tags' state, which outlives the page.
  std::shared_ptr<settings::SettingsTagsPageController> tagsPage;
  // The activity details pages share one controller per day and provider.
  std::shared_ptr<activity::ActivityDetailsControllers> activityDetails;
  // The sessions explorer, when open, keeps a session graph's time span here.
  std::shared_ptr<training::GraphTimeSpanSlot> graphTimeSpans;
  // How the session screens open a page: in the shell, or in a window of its own.
  std::shared_ptr<training::DetailScreenOpener> detailOpener;
  // The details page's route badge and "Save as My Route".
  std::shared_ptr<training::SessionRouteServices> sessionRoutes;
  std::shared_ptr<training::TrainingSessionScreens> trainingScreens;
  // The palette's search over the stored records.
  std::shared_ptr<ui::components::CommandSearchProvider> commandSearch;
  // The day the dashboard tiles resolve "this week" against (a test's clock where set).
  std::shared_ptr<ui::components::WidgetClock> widgetClock;
};

// The analyses every save runs (route matching last, and what a match tells the route pages) and
// the splits the range query reports, from the analytical store.
struct SessionAnalyses {
  std::shared_ptr<routes::RouteMatchEvents> routeMatchEvents;
  std::shared_ptr<training::SessionSaveHooks> saveHooks;
  std::shared_ptr<training::AbstractSessionSplitSource> splitSource;
};

// The query engine over the stores; every member is null without the relational store.
struct QueryEngineServices {
  // Readiness: the stored nights of every provider and the analytical store's training load.
  std::shared_ptr<wellness::ReadinessDataSource> readiness;
  std::shared_ptr<core::TagSource> tagSource;
  std::shared_ptr<core::VadavuvMetricQuery> metricQuery;
  // The metric catalogue and the filter value suggestions.
  std::shared_ptr<core::QueryableMetricsProvider> queryableMetrics;
  std::shared_ptr<core::MetricValueSuggestionsProvider> valueSuggestions;
};

// The local HTTP API for the whole run, its server once the settings started it, and the log of
// its requests (Settings › Local HTTP API › Request Log).
struct LocalHttpApiServices {
  std::shared_ptr<local_http_api::ApiRequestLog> httpApiRequestLog;
  std::shared_ptr<HttpApiStartup> httpApi;
  // The request log page's search, which outlives the page as the log does.
  std::shared_ptr<settings::HttpLogsController> logsSearch;
};

// What the process has before the start: the theme, whose dark/light choice every run of the
// process keeps; the keyring the application reads and writes (the platform's, or a test's set
// before start); the in-app notifications and where flows that no widget started put their
// dialogs (over the main window's page navigator, which the shell attaches once built); the main
// window's update check, null in a secondary window.
struct PlatformServices {
  std::shared_ptr<ui::ThemeController> theme;
  std::shared_ptr<platform::SecureCredentialStore> keyring;
  std::shared_ptr<ui::components::NotificationController> notifications;
  std::shared_ptr<navigation::PageNavigatorDialogHost> dialogHost;
  std::shared_ptr<app_update::AppUpdateService> updates;
};

// The user's settings and the athlete's, made as soon as their stores are, so that every service
// made after holds them, and the language of the run, which the root takes from the start-up.
struct SettingsServices {
  std::shared_ptr<settings::AbstractSettingsRepository> settingsRepository;
  std::shared_ptr<settings::SettingsNotifier> settingsNotifier;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettingsRepository;
  AthleteSettingsForms athleteForms;
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettingsNotifier;
  std::shared_ptr<l10n::LocaleProvider> localeProvider;
};

// The application's long-lived objects, made in the start-up's first phase in the order of the
// members and let go in reverse: what uses a store goes before the store. A member is null
// where its step failed (the analytical store that did not open stays null for the run).
struct AppServices {
  // ---- handed in or made before the start ----
  PlatformServices platform;
  BackendServices backend;
  BackupServices backup;
  StartupSeams seams;

  // ---- the stores ----
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> analyticalStore;
  // Why the analytical store is not open, where it did not open; what saves samples says so.
  std::shared_ptr<training::AnalyticalStoreUnavailable> analyticalUnavailable;
  std::shared_ptr<WorkerPool> workerPool;
  // What the services made before the stores opened (the backup) read them through.
  std::shared_ptr<db::OpenedStores> openedStores;

  // ---- what every screen reads ----
  // The user's colours, before the screens that draw with them.
  std::shared_ptr<ui::VadavuvThemeNotifier> themeNotifier;
  // New records' identifiers.
  std::shared_ptr<Uuid> identifiers;
  SettingsServices settings;

  // ---- the user's files in the settings folder and the services over them ----
  std::shared_ptr<dashboard::AbstractDashboardRepository> dashboardRepository;
  DashboardUseCases dashboards;
  SavedFilterStores filters;
  PlanningServices planning;
  ScreenServices screens;
  SessionAnalyses analyses;
  CustomMetricServices customMetrics;
  QueryEngineServices engine;
  AssistantServices assistant;
  IntegrationServices integrations;
  LocalHttpApiServices localApi;
  // The main window's Home, made after the rest of the first phase.
  HomeServices home;

  // ---- the main window's, made with its shell: what goes first ----
  ShellServices shell;
};

// The root of the application this process runs, made empty at its first need (the start-up's
// first step, or a test's before it).
AppServices& appServices();
// The root when one is made; null before the start-up and after the teardown.
std::shared_ptr<AppServices> madeAppServices();
// The process lets go of its root and hands it over: the caller's reset then drops the members
// in the reverse of their making, while a new start finds an empty root.
std::shared_ptr<AppServices> releaseAppServices();

// Sets a member of the root that is still null; one set before (a test's, or an earlier step's)
// stays. Returns the member.
template <class T, class Made>
std::shared_ptr<T>& setOnce(std::shared_ptr<T>& member, Made&& made) {
  if (!member) member = std::forward<Made>(made);
  return member;
}

// A store of the root for a service that cannot be made without it; raises where the start-up
// did not open it, and the service is then not made.
template <class T>
std::shared_ptr<T> requireStore(std::shared_ptr<T> store) {
  if (!store) throw std::runtime_error("the store is not open");
  return store;
}

}  // namespace vadavuv::app
