#pragma once

#include <QStringList>

#include "common_components/graph/day_context_menu.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
class AthleteSettingsNotifier;
}
namespace vadavuv::core {
class TagSource;
class VadavuvMetricQuery;
}
namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
}
namespace vadavuv::ui {
class ChartHoverBus;
}
namespace vadavuv::wellness {
class ReadinessDataSource;
}

namespace vadavuv::home {

class WidgetAssistantChatFactory;

// What the dashboard's tiles, their contents and the add/edit dialog use, made before the shell
// is built and handed in. The analytical store is null when it did not open; a null service in
// a test's struct leaves the kind to its "not available" form.
struct DashboardWidgetServices {
  std::shared_ptr<core::VadavuvMetricQuery> engine;
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> analyticalStore;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  // The athlete's speed unit, which the stat cards follow (miles or kilometres) as it changes.
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteUnits;
  // Keeps the trackballs of every dashboard chart in step.
  std::shared_ptr<ui::ChartHoverBus> hoverBus;
  std::shared_ptr<wellness::ReadinessDataSource> readiness;
  training::SessionMapServices sessionMap;
  training::TableRowMenuDeps tableRowMenu;
  std::function<QWidget*(QWidget* parent)> recentSleepCard;
  std::function<QWidget*(QWidget* parent)> recentTrainingCard;
  // A session's details page by id (a table row, a chart point).
  std::function<void(const QString& sessionId)> openTrainingSession;
  // A tapped table row of the sleep domain: its night's details.
  std::function<void(const Json& row)> openSleepRow;
  // A new widget's id.
  std::function<QString()> newId;
  std::shared_ptr<WidgetAssistantChatFactory> assistantChat;
  // The planning files the calendar and template widgets read.
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
  // Tags of days for the calendars.
  std::shared_ptr<core::TagSource> tagSource;
  // The charts' menu of the day under the pointer.
  ui::components::DayContextMenuSources dayMenu;
  // The time the tiles' ranges ("this week") are resolved against; empty: the wall clock.
  std::function<QDateTime()> now;
  // The signed-in user's connected integrations ("garmin"), handed to `done` once known (the
  // clock graph's Integration list); none while signed out.
  std::function<void(std::function<void(QStringList)> done)> activeIntegrations;
};

}  // namespace vadavuv::home
