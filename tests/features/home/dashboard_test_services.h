#pragma once

// The dashboard's services over the objects a test holds, every hook set as the application's
// wiring sets them (null where the test has none).

#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/sleep/screens/recent_sleep_widget/recent_sleep_card.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "utils/uuid.h"

#include <memory>

namespace vadavuv::home {

struct DashboardTestObjects {
  std::shared_ptr<core::VadavuvMetricQuery> engine;
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> analytical;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  std::shared_ptr<wellness::ReadinessDataSource> readiness;
  std::shared_ptr<WidgetAssistantChatFactory> assistantChat;
  training::TableRowMenuDeps tableRowMenu;
};

// The services over `objects` as they are now (a fixture makes them once it has filled them);
// `objects` outlives the services.
inline DashboardWidgetServices dashboardServicesOver(const DashboardTestObjects* objects) {
  DashboardWidgetServices s;
  s.engine = objects->engine;
  s.database = objects->database;
  s.analyticalStore = objects->analytical;
  s.athleteSettings = objects->athleteSettings;
  s.readiness = objects->readiness;
  s.tableRowMenu = objects->tableRowMenu;
  s.recentSleepCard = [objects](QWidget* parent) {
    sleep::RecentSleepCardServices card;
    card.database = objects->database;
    card.analytical = objects->analytical;
    return sleep::buildRecentSleepCard(card, parent);
  };
  s.openSleepRow = [objects](const Json& row) {
    sleep::openSleepDetailsForRow({objects->database, objects->analytical, nullptr, nullptr}, row);
  };
  s.newId = [] { return Uuid().v4(); };
  s.assistantChat = objects->assistantChat;
  return s;
}

}  // namespace vadavuv::home
