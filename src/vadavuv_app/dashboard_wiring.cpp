#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/app_services.h"

#include "authentication/auth_notifier.h"
#include "common_components/query/metric_query_runner.h"
#include "core/tag_source.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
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

void registerDashboardServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  auto repository = appServices(registry).dashboardRepository = registry.put<dashboard::AbstractDashboardRepository>(
      std::make_shared<dashboard::NativeDashboardRepository>(settingsDirectory));
  registry.put(std::make_shared<dashboard::SyncDashboardsUseCase>(repository));
  registry.put(std::make_shared<dashboard::SaveDashboardUseCase>(repository));
  registry.put(std::make_shared<dashboard::UpdateDashboardUseCase>(repository));
  registry.put(std::make_shared<dashboard::DeleteDashboardUseCase>(repository));
}

std::shared_ptr<ui::components::WidgetClock> registerWidgetClock(ServiceRegistry& registry) {
  if (auto clock = registry.tryFind<ui::components::WidgetClock>()) return clock;
  return registry.put(std::make_shared<ui::components::WidgetClock>());
}

home::DashboardWidgetServices dashboardWidgetServicesFrom(ServiceRegistry& registry) {
  home::DashboardWidgetServices s;
  s.engine = appServices(registry).engine.metricQuery;
  s.database = appServices(registry).database;
  s.analyticalStore = appServices(registry).analyticalStore;
  s.athleteSettings = appServices(registry).athleteSettingsRepository;
  s.athleteUnits = appServices(registry).athleteSettingsNotifier;
  s.hoverBus = appServices(registry).screens.chartHoverBus;
  s.readiness = appServices(registry).engine.readiness;
  s.sessionMap = sessionMapServicesFrom(registry);
  s.now = [clock = registerWidgetClock(registry)] { return clock->now ? clock->now() : QDateTime::currentDateTime(); };
  s.tableRowMenu = tableRowMenuDepsFrom(registry);
  s.recentTrainingCard = [card = recentTrainingCardServicesFrom(registry)](QWidget* parent) {
    return training::buildRecentTrainingCard(card, parent);
  };
  s.openTrainingSession = [screens = trainingSessionScreens(registry)](const QString& id) { screens.openDetailsById(id); };
  s.recentSleepCard = [card = recentSleepCardServicesFrom(registry)](QWidget* parent) {
    return sleep::buildRecentSleepCard(card, parent);
  };
  s.openSleepRow = [details = sleepDetailsServicesFrom(registry)](const Json& row) {
    sleep::openSleepDetailsForRow(details, row);
  };
  s.newId = [] { return Uuid().v4(); };
  s.assistantChat = appServices(registry).assistant.widgetChats;
  s.templates = appServices(registry).planning.templateRepository;
  s.plannedSessions = appServices(registry).planning.plannedSessionRepository;
  s.tagSource = appServices(registry).engine.tagSource;
  s.dayMenu = dayContextMenuSources(registry);
  s.activeIntegrations = [auth = std::weak_ptr(appServices(registry).backend.authNotifier)](
                              std::function<void(QStringList)> done) {
    auto notifier = auth.lock();
    if (!notifier) return;
    notifier->getActiveIntegrations([done](std::vector<QString> names) {
      if (done) done(QStringList(names.begin(), names.end()));
    });
  };
  return s;
}

}  // namespace vadavuv::app
