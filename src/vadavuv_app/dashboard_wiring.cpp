/*
 * Fills the root's dashboard slots and gathers from the root what the dashboard's widgets work
 * with. The repository is registered first, because the use cases for syncing, saving, updating
 * and deleting are built over it. The gathered bundle is a snapshot: handles are copied out of the
 * root at the call, and the closures in it hold their own copies, so a service put into the root
 * afterwards does not reach a bundle made earlier. The widget clock is shared by reference
 * instead, so setting it later still takes effect.
 */
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/app_services.h"

#include "authentication/auth_notifier.h"
#include "common_components/query/metric_query_runner.h"
#include "core/tag_source.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/widget_add/widget_assistant_chat.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/sleep/screens/recent_sleep_widget/recent_sleep_card.h"
#include "features/training/screens/recent_training_widget/recent_training_card.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "utils/uuid.h"
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/sleep_wiring.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

namespace vadavuv::app {

void registerDashboardServices(AppServices& root, const QString& settingsDirectory) {
  // The use cases below are built over what setOnce hands back, so they share one repository.
  auto repository = setOnce(root.dashboardRepository, std::make_shared<dashboard::NativeDashboardRepository>(settingsDirectory));
  setOnce(root.dashboards.sync, std::make_shared<dashboard::SyncDashboardsUseCase>(repository));
  setOnce(root.dashboards.save, std::make_shared<dashboard::SaveDashboardUseCase>(repository));
  setOnce(root.dashboards.update, std::make_shared<dashboard::UpdateDashboardUseCase>(repository));
  setOnce(root.dashboards.remove, std::make_shared<dashboard::DeleteDashboardUseCase>(repository));
}

std::shared_ptr<ui::components::WidgetClock> registerWidgetClock(AppServices& root) {
  // An existing clock is returned before a new one is made, so callers at different times share
  // one object and a day pinned on it holds for them all.
  if (auto clock = root.screens.widgetClock) return clock;
  return setOnce(root.screens.widgetClock, std::make_shared<ui::components::WidgetClock>());
}

home::DashboardWidgetServices dashboardWidgetServicesFrom(AppServices& root) {
  home::DashboardWidgetServices s;
  s.engine = root.engine.metricQuery;
  s.database = root.database;
  s.analyticalStore = root.analyticalStore;
  s.athleteSettings = root.settings.athleteSettingsRepository;
  s.athleteUnits = root.settings.athleteSettingsNotifier;
  s.hoverBus = root.screens.chartHoverBus;
  s.readiness = root.engine.readiness;
  s.sessionMap = sessionMapServicesFrom(root);
  // The closure keeps the clock and looks at its `now` on each call. With `now` set to return 1
  // May, tiles built before and after the setting both read 1 May; with `now` empty they read the
  // system time.
  s.now = [clock = registerWidgetClock(root)] { return clock->now ? clock->now() : QDateTime::currentDateTime(); };
  s.tableRowMenu = tableRowMenuDepsFrom(root);
  // The card's services are gathered once, here; each call of the closure then builds a new card
  // under the given parent.
  s.recentTrainingCard = [card = recentTrainingCardServicesFrom(root)](QWidget* parent) {
    return training::buildRecentTrainingCard(card, parent);
  };
  s.openTrainingSession = [screens = trainingSessionScreens(root)](const QString& id) { screens.openDetailsById(id); };
  s.recentSleepCard = [card = recentSleepCardServicesFrom(root)](QWidget* parent) {
    return sleep::buildRecentSleepCard(card, parent);
  };
  s.openSleepRow = [details = sleepDetailsServicesFrom(root)](const Json& row) {
    sleep::openSleepDetailsForRow(details, row);
  };
  s.newId = [] { return Uuid().v4(); };
  s.assistantChat = root.assistant.widgetChats;
  s.templates = root.planning.templateRepository;
  s.plannedSessions = root.planning.plannedSessionRepository;
  s.tagSource = root.engine.tagSource;
  s.dayMenu = dayContextMenuSources(root);
  // A weak pointer, so this bundle does not keep the notifier alive. When the notifier is gone,
  // `done` is not called at all, which is different from being called with an empty list.
  s.activeIntegrations = [auth = std::weak_ptr(root.backend.authNotifier)](
                              std::function<void(QStringList)> done) {
    auto notifier = auth.lock();
    if (!notifier) return;
    // The answer may find an empty `done`, hence the check before the names are copied into a
    // QStringList.
    notifier->getActiveIntegrations([done](std::vector<QString> names) {
      if (done) done(QStringList(names.begin(), names.end()));
    });
  };
  return s;
}

}  // namespace vadavuv::app
