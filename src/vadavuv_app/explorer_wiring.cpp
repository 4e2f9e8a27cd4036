/*
 * Builds the two explorer pages, one for sessions and one for sleep, out of the services the root
 * holds at the time of the call. Both builders copy handles and closures into the page, so the
 * root has to be filled before they run. Opening details goes through closures made here, which
 * keeps the pages apart from the way a session or a night is shown.
 */
#include "vadavuv_app/explorer_wiring.h"
#include "vadavuv_app/app_services.h"

#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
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

QWidget* buildSessionExplorerPage(AppServices& root,
                                  std::function<QWidget*(std::function<void()> goToSessions)> myRoutes) {
  explorer::SessionExplorerPageServices page;
  page.engine = root.engine.metricQuery;
  page.metrics = root.engine.queryableMetrics;
  page.sessionScripts = root.customMetrics.sessionScripts;
  page.database = root.database;
  // The training services are gathered only when there is a database; otherwise this member keeps
  // its default.
  if (page.database) page.training = training::trainingServicesFrom(root);
  page.analytical = root.analyticalStore;
  page.athleteSettings = root.settings.athleteSettingsRepository;
  page.hoverBus = root.screens.chartHoverBus;
  page.tabs = root.shell.explorerTabs;
  page.map = sessionMapServicesFrom(root);
  page.sessions = trainingSessionScreens(root);
  // The slot is fetched once, when the page is built; each report then hands its listener over to
  // that same slot.
  page.reportGraphTimeSpans = [spans = graphTimeSpanSlot(root)](std::shared_ptr<training::GraphTimeSpanListener> listener) {
    spans->use(std::move(listener));
  };
  return explorer::buildSessionExplorerPage(std::move(page), std::move(myRoutes));
}

QWidget* buildSleepExplorerPage(AppServices& root) {
  // This is a local copy of the handle, so the reset below leaves the root's store in place. The
  // check is made once per page: a store that becomes ready later is not picked up by a page
  // already built without it.
  auto analytical = root.analyticalStore;
  // Only a store that opened and migrated serves samples.
  if (analytical && !analytical->isInitialized()) analytical.reset();
  explorer::OpenSleepDetails open = [details = sleepDetailsServicesFrom(root)](const QString& id, const QString& integration,
                                                                                  const QString& title) {
    // An empty integration name means that none is known, so it is passed on as nullopt rather
    // than as a name to match.
    sleep::openSleepDetailsById(details, id,
                                integration.isEmpty() ? std::nullopt : std::optional<QString>(integration), title);
  };
  return new explorer::SleepExplorerPageWithDrawer(
      explorer::sleepExplorerServicesFor(root.database, analytical), std::move(open));
}

}  // namespace vadavuv::app
