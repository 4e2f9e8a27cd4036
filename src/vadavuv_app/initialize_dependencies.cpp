#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/app_services.h"

#include "l10n/texts/notice_texts.h"
#include "integrations/apple_health/apple_health_metric_queries.h"

#include "features/metrics/custom_metrics/custom_metric_query_source.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "vadavuv_app/assistant_wiring.h"
#include "vadavuv_app/athlete_settings_wiring.h"
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/http_api_wiring.h"
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/tags_wiring.h"

#include "navigation/commands/global_command_service.h"
#include "vadavuv_app/command_palette_wiring.h"
#include "common_components/notifications/notification_controller.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "core/metric_availability.h"
#include "core/metric_value_suggestions_provider.h"
#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/activity/data/activity_summary_rows.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "features/activity/screens/details/open_activity_details.h"
#include "features/search/screens/database_command_search.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/sensing/data/sensing_reads.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/stress/data/stress_reads.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/tags/query_tag_source.h"
#include "features/sleep/data/sleep_domain_reader.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/efficiency/efficiency_zone_analyzer.h"
#include "features/wellness/readiness/readiness_sleep_source.h"
#include "features/wellness/readiness/wellness_domain_reader.h"
#include "features/training/screens/details_view/session_route_services.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/split_analysis/split_analysis_repository.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/screens/details_view/training_session_details_with_query.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "vadavuv_app/training_wiring.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "features/routes/use_cases/route_match_events.h"
#include "features/routes/use_cases/save_route.h"
#include "app_settings/storage_transition/storage_switch_services.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/routes/route_matching_save_hooks.h"
#include "vadavuv_app/routes/session_track_adapter.h"
#include "vadavuv_app/routes/route_pages_wiring.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/saved_filters_wiring.h"
#include "vadavuv_app/sleep_wiring.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"

#include <QDir>
#include <QLabel>
#include <QStandardPaths>

#include <stdexcept>

namespace vadavuv::app {
namespace {

// Each step registers one group; add new steps where their place in the order is.

// A member of the root over the relational store, made once; it stays null where the store did
// not open or the making failed (logged), and what reads it goes without.
template <class T, class Make>
void makeOverTheStores(const AppServices& root, std::shared_ptr<T>& member, const char* what, Make&& make) {
  if (member || !root.database) return;
  try {
    member = make(root.database);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Could not make the %1").arg(QString::fromLatin1(what)), QString::fromUtf8(e.what()));
  }
}

void registerIdentifierGenerator(AppServices& root) {
  setOnce(root.identifiers, std::make_shared<Uuid>());
}

// Registers the settings store and returns the settings directory of its settings.
QString registerSettingsRepository(AppServices& root) {
  auto repository = setOnce(root.settings.settingsRepository, createSettingsRepository(root));
  root.settings.settingsRepository = repository;
  return settings::getVadavuvSettingsDirectory(repository->loadSettings());
}

// The settings directory again, now that the settings are loaded, and the application folder
// (resolved so its checks and logs run; the value is not needed here).
QString resolveDirectories() {
  // A storage switch of the last run brings along what changed in the old folder until the restart.
  settings::finishPendingStorageMerge();
  const QString settingsDirectory = settings::getVadavuvSettingsDirectory();
  (void)settings::getVadavuvAppDirectory();
  return settingsDirectory;
}

// One bus for the whole run: dashboard and sleep charts keep their trackballs in step through it.
void registerChartHoverBus(AppServices& root) {
  setOnce(root.screens.chartHoverBus, std::make_shared<ui::ChartHoverBus>());
}

// The palette's import runs with `import`, which is filled once the session screens (its "View
// Session") are registered, after the commands.
void registerGlobalCommands(AppServices& root, const std::shared_ptr<settings::SettingsNotifier>& settingsNotifier,
                            const std::shared_ptr<training::ManualImportServices>& import) {
  ui::components::GlobalCommandService::Actions actions;
  actions.importTrainingFile = [import] { training::manualImportTrainingSession(*import); };
  actions.refreshSettings = [weak = std::weak_ptr(settingsNotifier)] {
    if (auto notifier = weak.lock()) Q_EMIT notifier->changed();
  };
  registerGlobalCommandService(root, std::move(actions));
}

void registerCommandSearch(AppServices& root,
                           const std::shared_ptr<athlete::AthleteSettingsNotifier>& athleteNotifier) {
  auto search = std::make_shared<search::DatabaseCommandSearch>(
      root.database,
      [screens = root.screens.trainingScreens](const QString& id) { screens->openDetailsById(id); },
      [nights = sleepDetailsServicesFrom(root)](const QString& id, const QString& integration, const QString& title) {
        sleep::openSleepDetailsById(nights, id,
                                    integration.isEmpty() ? std::nullopt : std::optional<QString>(integration), title);
      },
      [days = activityDetailsServicesFrom(root)](const QDate& day, const QString& integration, const QString& title) {
        activity::openActivityDetails(days, day,
                                      integration.isEmpty() ? std::nullopt : std::optional<QString>(integration), title);
      });
  search->setUsesMiles([weak = std::weak_ptr(athleteNotifier)] {
    auto notifier = weak.lock();
    return notifier && notifier->settings().speedUnit == athlete::SpeedUnit::miles;
  });
  setOnce(root.screens.commandSearch, std::move(search));
}

// What a secondary operating-system window shows for one record.
class RecordSubWindowPages : public SubWindowPages {
 public:
  RecordSubWindowPages(std::shared_ptr<training::TrainingSessionScreens> sessions, activity::ActivityDetailsServices activity)
      : sessions_(std::move(sessions)), activity_(std::move(activity)) {}
  QWidget* trainingSessionDetails(const Json& data) override {
    const auto id = data.is_object() ? data.find("id") : data.end();
    if (!data.is_object() || id == data.end() || !id->is_string()) {
      auto* label = new QLabel(l10n::uiText(l10n::NoticeText::windowTrainingSessionDataRequired));
      label->setAlignment(Qt::AlignCenter);
      return label;
    }
    return sessions_->buildDetailsWithQuery(QString::fromStdString(id->get<std::string>()));
  }
  // Every provider's summary of the day.
  QWidget* dailyActivityDetails(const QDate& day) override {
    return activity::buildActivityDetailsWithQuery(activity_, day, std::nullopt);
  }

 private:
  std::shared_ptr<training::TrainingSessionScreens> sessions_;
  activity::ActivityDetailsServices activity_;
};

// After the session screens: what the windows show exists from here on.
void registerSubWindowPages(AppServices& root) {
  setOnce(root.seams.subWindowPages, std::make_shared<RecordSubWindowPages>(root.screens.trainingScreens,
                                                                      activityDetailsServicesFrom(root)));
}

// The one controller every sleep chart shares, on the application's hover bus.
void makeSleepCharts(AppServices& root) {
  if (!root.screens.sleepCharts) root.screens.sleepCharts = std::make_shared<sleep::SleepChartsController>(root.screens.chartHoverBus);
}

// The analyses every save runs, route matching last, over the athlete settings and the
// identifier generator made before.
void makeSaveAnalyses(AppServices& root) {
  if (!root.analyses.routeMatchEvents) root.analyses.routeMatchEvents = std::make_shared<routes::RouteMatchEvents>();
  if (!root.analyses.saveHooks)
    root.analyses.saveHooks = std::make_shared<app::RouteMatchingSaveHooks>(root.settings.athleteSettingsRepository, root.identifiers,
                                                                   app::RouteMatchingSaveHooks::JobRunner{}, root.analyses.routeMatchEvents);
}

// The details page's route badge and "Save as My Route", over the stores opened before this runs.
void registerSessionRoutes(AppServices& root) {
  training::SessionRouteServices routes;
  auto database = root.database;
  routes.matchedRouteName = [database](const QString& sessionId) -> std::optional<QString> {
    if (!database) return std::nullopt;
    const auto match = routes::getMatchForSession(*database, sessionId);
    if (!match) return std::nullopt;
    const auto route = routes::getSavedRouteById(*database, match->routeId);
    if (!route) return std::nullopt;
    return route->name;
  };
  // The route page opens through the session screens, which are made with these: found at the click.
  routes.openMatchedRoute = [&root, database](const QString& sessionId) {
    if (!database) return;
    const auto match = routes::getMatchForSession(*database, sessionId);
    if (!match) return;
    if (const auto route = routes::getSavedRouteById(*database, match->routeId))
      openRouteDetailPage(root, *route);
  };
  routes.saveRoute = [database, uuid = root.identifiers, analytical = root.analyticalStore](
                         const training::TrainingSession& session, const QString& name) {
    if (!database || !uuid) throw std::runtime_error("the route storage is not available");
    // Saving is refused while the analytical store is closed.
    routes::saveRouteFromSession(*database, analytical.get(), name, app::toSessionTrack(session), *uuid);
  };
  setOnce(root.screens.sessionRoutes, std::make_shared<training::SessionRouteServices>(std::move(routes)));
}

// The routes list's state over the database; it loads the routes at once and stays for the run.
void makeMyRoutesController(AppServices& root) {
  makeOverTheStores(root, root.screens.myRoutes, "routes list", [&root](std::shared_ptr<db::VadavuvDatabase> database) {
    std::shared_ptr<routes::MyRoutesController> controller(new routes::MyRoutesController(*database, root.analyticalStore),
                                                           [database](routes::MyRoutesController* c) { delete c; });
    controller->onInit();
    return controller;
  });
}

// The splits the range query reports, from the analytical store opened before this runs.
void makeSplitSource(AppServices& root) {
  if (!root.analyses.splitSource) root.analyses.splitSource = std::make_shared<training::SplitAnalysisSplitSource>(root.analyticalStore);
}

// The basemap of every map: the build's templates unless the environment names others (a local
// tile server, say), and one loader whose disk cache is bounded.
void makeMapTiles(AppServices& root) {
  if (!root.screens.mapTileSettings) {
    auto settings = std::make_shared<ui::MapTileSettings>(ui::MapTileSettings::defaults());
    if (qEnvironmentVariableIsSet("VADAVUV_MAP_TILES_LIGHT_URL"))
      settings->lightUrlTemplate = qEnvironmentVariable("VADAVUV_MAP_TILES_LIGHT_URL");
    if (qEnvironmentVariableIsSet("VADAVUV_MAP_TILES_DARK_URL"))
      settings->darkUrlTemplate = qEnvironmentVariable("VADAVUV_MAP_TILES_DARK_URL");
    root.screens.mapTileSettings = std::move(settings);
  }
  if (!root.screens.mapTiles) {
    constexpr qint64 kMaxCacheBytes = 200LL * 1024 * 1024;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString folder = base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("map_tiles"));
    root.screens.mapTiles = std::make_shared<ui::MapTileLoader>(folder, kMaxCacheBytes);
  }
}

// The metric query engine with the readers of its domains, the metric catalogue and the filter
// value suggestions, over the stores opened before this runs. Each keeps the database it reads
// alive. Readiness reads the stored nights of every provider and the training load of the
// analytical store; the Home widget and the engine's "wellness" domain share it.
void makeMetricQuery(AppServices& root) {
  makeOverTheStores(root, root.engine.readiness, "readiness", [&root](std::shared_ptr<db::VadavuvDatabase> database) {
    return std::make_shared<wellness::ReadinessDataSource>(wellness::storedNightsLoader(database), root.analyticalStore);
  });
  makeOverTheStores(root, root.engine.tagSource, "tag source", [](std::shared_ptr<db::VadavuvDatabase> database) {
    return std::shared_ptr<core::TagSource>(new tags::DatabaseQueryTagSource(*database),
                                            [database](core::TagSource* t) { delete t; });
  });
  if (!root.engine.readiness || !root.engine.tagSource) return;
  makeOverTheStores(root, root.engine.metricQuery, "metric query", [&](std::shared_ptr<db::VadavuvDatabase> database) {
    std::shared_ptr<core::DomainReader> training(
        new training::TrainingDomainReader(*database, training::trainingServicesFrom(root)),
        [database](core::DomainReader* r) { delete r; });
    std::shared_ptr<core::DomainReader> sleep(new sleep::SleepDomainReader(*database),
                                              [database](core::DomainReader* r) { delete r; });
    auto analytical = root.analyticalStore;
    // Apple Health's daily activity and vital rows join the activity and sensing domains.
    std::shared_ptr<core::DomainReader> activity(
        new integrations::AppleHealthAugmentedReader(std::make_shared<activity::ActivityDomainReader>(*database, analytical),
                                                     *database),
        [database](core::DomainReader* r) { delete r; });
    std::shared_ptr<core::DomainReader> stress(new stress::StressDomainReader(*database),
                                               [database](core::DomainReader* r) { delete r; });
    std::shared_ptr<core::DomainReader> sensing(
        new integrations::AppleHealthAugmentedReader(std::make_shared<sensing::SensingDomainReader>(*database), *database),
        [database](core::DomainReader* r) { delete r; });
    std::shared_ptr<core::DomainReader> wellness(new wellness::WellnessDomainReader(*root.engine.readiness),
                                                 [database, readiness = root.engine.readiness](core::DomainReader* r) { delete r; });
    // Script metrics fetch their inputs through the engine itself (from the query's thread).
    auto self = std::make_shared<std::weak_ptr<core::VadavuvMetricQuery>>();
    auto query = [self](const QStringList& names, const DateTimeRange& range) {
      const auto engine = self->lock();
      return engine ? engine->query(names, range).rows : core::QueryRows{};
    };
    std::shared_ptr<core::CustomMetricSource> custom;
    if (auto store = root.customMetrics.readerStore)
      custom = std::make_shared<metrics::CustomMetricQuerySource>(store, root.customMetrics.readerScripts,
                                                                  root.customMetrics.evaluator, database, query);
    // The optimal heart-rate zone of a sport, from its stored sessions, for the zone's names.
    auto optimalZone = [database](const QString& sportType, const QDateTime& start, const QDateTime& end) {
      return training::getOptimalHrZoneForSport(*database, sportType, start, end);
    };
    auto engine = std::make_shared<core::VadavuvMetricQuery>(
        std::vector<std::shared_ptr<core::DomainReader>>{training, sleep, activity, stress, sensing, wellness},
        root.engine.tagSource, custom, optimalZone);
    *self = engine;
    // Scripts read their pre-calculated metrics through the engine too.
    if (auto scripts = std::dynamic_pointer_cast<custom_scripting::LuaCustomScriptEvaluator>(root.customMetrics.evaluator))
      scripts->setPreCalculatedQuery(query);
    return engine;
  });
  makeOverTheStores(root, root.engine.queryableMetrics, "metric catalogue", [&root](std::shared_ptr<db::VadavuvDatabase> database) {
    std::shared_ptr<core::AvailabilityProbe> probe(new core::DatabaseAvailabilityProbe(*database, root.analyticalStore),
                                                   [database](core::AvailabilityProbe* p) { delete p; });
    return std::make_shared<core::QueryableMetricsProvider>(std::move(probe));
  });
  if (root.engine.metricQuery && !root.engine.valueSuggestions)
    root.engine.valueSuggestions = std::make_shared<core::MetricValueSuggestionsProvider>(root.engine.metricQuery, root.engine.tagSource);
}

}  // namespace

void initializeDependencies(AppServices& root) {
  registerIdentifierGenerator(root);
  registerNotificationController(root);
  registerChartHoverBus(root);
  makeSleepCharts(root);
  // The activity details pages share one controller per day and provider for the run.
  setOnce(root.screens.activityDetails, std::make_shared<activity::ActivityDetailsControllers>());
  registerSettingsRepository(root);
  const QString settingsDirectory = resolveDirectories();
  const auto settingsNotifier = registerSettingsNotifier(root);
  registerDashboardServices(root, settingsDirectory);
  // custom metrics, filters, scripts, saved views, templates, planned sessions
  registerAthleteSettingsServices(root, settingsDirectory);
  const auto athleteNotifier = registerAthleteSettingsNotifier(root);
  registerSavedFilterServices(root, settingsDirectory);
  registerPlanningServices(root, settingsDirectory);
  checkPlanningFilesAtStart(root);
  makeSaveAnalyses(root);
  registerSessionRoutes(root);
  makeMyRoutesController(root);
  makeSplitSource(root);
  const auto manualImport = std::make_shared<training::ManualImportServices>();
  registerGlobalCommands(root, settingsNotifier, manualImport);
  registerCustomMetricServices(root, settingsDirectory);
  registerPlanningCommands(root, [] { return settings::getVadavuvAppDirectory(); });
  registerTagServices(root);
  // Apple workouts, suggestions, assistant services, page controllers, integrations
  // Ctrl+W is attached when the main window exists (the shell hands the controller its hot keys).
  registerWindowManagerController(root);
  makeMapTiles(root);
  registerTrainingScreens(root);
  *manualImport = manualImportServicesFrom(root);
  registerCommandSearch(root, athleteNotifier);
  registerSubWindowPages(root);
  makeMetricQuery(root);
  // The assistant's tools, backend, history and chats, over everything above; Home, the metrics
  // page, planning and the shell are handed them when they are built.
  registerAssistantServices(root);
  registerIntegrationServices(root);
  registerHttpApi(root);
}

}  // namespace vadavuv::app
