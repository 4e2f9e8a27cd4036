/*
 * Hands the sleep screens their stores and helpers from the root. The night details and the recent
 * sleep card both go through sleepChartsControllerFrom, so they share one charts controller.
 */
#include "vadavuv_app/sleep_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/registered_services.h"
#include "navigation/dialog_host.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/activity/screens/details/open_activity_details.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/sleep/screens/recent_sleep_widget/recent_sleep_card.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

namespace vadavuv::app {

std::shared_ptr<sleep::SleepChartsController> sleepChartsControllerFrom(AppServices& root) {
  // The hover bus is read from the root just here, when the controller is made.
  if (!root.screens.sleepCharts) root.screens.sleepCharts = std::make_shared<sleep::SleepChartsController>(root.screens.chartHoverBus);
  return root.screens.sleepCharts;
}

sleep::SleepDetailsServices sleepDetailsServicesFrom(AppServices& root) {
  // These values are matched by position, so their order must follow SleepDetailsServices.
  return {root.database, root.analyticalStore,
          sleepChartsControllerFrom(root), registerDialogHost(root)};
}

sleep::RecentSleepCardServices recentSleepCardServicesFrom(AppServices& root) {
  sleep::RecentSleepCardServices services;
  services.database = root.database;
  services.analytical = root.analyticalStore;
  services.training = training::trainingServicesFrom(root);
  services.activities = activity::activityRangeLoaderFrom(activityDetailsServicesFrom(root));
  services.charts = sleepChartsControllerFrom(root);
  // The details services are collected while the card's services are built, not at the click, and
  // the closure keeps its own copy.
  services.openActivity = [details = activityDetailsServicesFrom(root)](const activity::DailyActivity& day) {
    // The page is opened by local calendar day: 22:30 UTC on 4 March is 5 March at UTC+2. Taking
    // the date before the conversion would open the wrong day.
    const QDate date = day.date.toLocalTime().date();
    activity::openActivityDetails(details, date, day.integration, activity::activityDetailsTitle(date));
  };
  return services;
}

}  // namespace vadavuv::app
