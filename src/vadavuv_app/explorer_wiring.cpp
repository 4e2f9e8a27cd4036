#include "vadavuv_app/explorer_wiring.h"
#include "vadavuv_app/app_services.h"

#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/training/data/queries/session_script_source.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "vadavuv_app/sleep_wiring.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

namespace vadavuv::app {

QWidget* buildSessionExplorerPage(ServiceRegistry& registry,
                                  std::function<QWidget*(std::function<void()> goToSessions)> myRoutes) {
  explorer::SessionExplorerPageServices page;
  page.engine = appServices(registry).engine.metricQuery;
  page.metrics = appServices(registry).engine.queryableMetrics;
  page.sessionScripts = appServices(registry).customMetrics.sessionScripts;
  page.database = appServices(registry).database;
  if (page.database) page.training = training::trainingServicesFrom(registry);
  page.analytical = appServices(registry).analyticalStore;
  page.athleteSettings = appServices(registry).athleteSettingsRepository;
  page.hoverBus = appServices(registry).screens.chartHoverBus;
  page.tabs = appServices(registry).shell.explorerTabs;
  page.map = sessionMapServicesFrom(registry);
  page.sessions = trainingSessionScreens(registry);
  page.reportGraphTimeSpans = [spans = graphTimeSpanSlot(registry)](std::shared_ptr<training::GraphTimeSpanListener> listener) {
    spans->use(std::move(listener));
  };
  return explorer::buildSessionExplorerPage(std::move(page), std::move(myRoutes));
}

QWidget* buildSleepExplorerPage(ServiceRegistry& registry) {
  auto analytical = appServices(registry).analyticalStore;
  // Only a store that opened and migrated serves samples.
  if (analytical && !analytical->isInitialized()) analytical.reset();
  explorer::OpenSleepDetails open = [details = sleepDetailsServicesFrom(registry)](const QString& id, const QString& integration,
                                                                                  const QString& title) {
    sleep::openSleepDetailsById(details, id,
                                integration.isEmpty() ? std::nullopt : std::optional<QString>(integration), title);
  };
  return new explorer::SleepExplorerPageWithDrawer(
      explorer::sleepExplorerServicesFor(appServices(registry).database, analytical), std::move(open));
}

}  // namespace vadavuv::app
