#include "vadavuv_app/sleep_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/registered_services.h"
#include "navigation/dialog_host.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/activity/screens/details/open_activity_details.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/sleep/screens/recent_sleep_widget/recent_sleep_card.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

namespace vadavuv::app {

std::shared_ptr<sleep::SleepChartsController> sleepChartsControllerFrom(ServiceRegistry& registry) {
  AppServices& root = appServices(registry);
  if (!root.screens.sleepCharts) root.screens.sleepCharts = std::make_shared<sleep::SleepChartsController>(root.screens.chartHoverBus);
  return root.screens.sleepCharts;
}

sleep::SleepDetailsServices sleepDetailsServicesFrom(ServiceRegistry& registry) {
  return {appServices(registry).database, appServices(registry).analyticalStore,
          sleepChartsControllerFrom(registry), registerDialogHost(registry)};
}

sleep::RecentSleepCardServices recentSleepCardServicesFrom(ServiceRegistry& registry) {
  sleep::RecentSleepCardServices services;
  services.database = appServices(registry).database;
  services.analytical = appServices(registry).analyticalStore;
  services.training = training::trainingServicesFrom(registry);
  services.activities = activity::activityRangeLoaderFrom(activityDetailsServicesFrom(registry));
  services.charts = sleepChartsControllerFrom(registry);
  services.openActivity = [details = activityDetailsServicesFrom(registry)](const activity::DailyActivity& day) {
    const QDate date = day.date.toLocalTime().date();
    activity::openActivityDetails(details, date, day.integration, activity::activityDetailsTitle(date));
  };
  return services;
}

}  // namespace vadavuv::app
