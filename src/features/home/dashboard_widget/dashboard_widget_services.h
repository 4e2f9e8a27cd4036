#pragma once

#include <QStringList>

#include "common_components/graph/day_context_menu.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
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
namespace vadavuv::training {
struct SessionMapServices;
struct TableRowMenuDeps;
}
namespace vadavuv::ui {
class ChartHoverBus;
}
namespace vadavuv::wellness {
class ReadinessDataSource;
}

namespace vadavuv::home {

class WidgetAssistantChatFactory;

// What the dashboard's tiles, their contents and the add/edit dialog use, each looked up when a
// content, controller or dialog is built (a service started later is found then). An unset or
// empty answer leaves the kind to its "not available" form.
struct DashboardWidgetServices {
  std::function<std::shared_ptr<core::VadavuvMetricQuery>()> engine;
  std::function<std::shared_ptr<db::VadavuvDatabase>()> database;
  std::function<std::shared_ptr<duck::DuckDBService>()> analyticalStore;
  std::function<std::shared_ptr<athlete::AbstractAthleteSettingsRepository>()> athleteSettings;
  // Keeps the trackballs of every dashboard chart in step.
  std::function<std::shared_ptr<ui::ChartHoverBus>()> hoverBus;
  std::function<std::shared_ptr<wellness::ReadinessDataSource>()> readiness;
  std::function<training::SessionMapServices()> sessionMap;
  std::function<training::TableRowMenuDeps()> tableRowMenu;
  std::function<QWidget*(QWidget* parent)> recentSleepCard;
  std::function<QWidget*(QWidget* parent)> recentTrainingCard;
  // A session's details page by id (a table row, a chart point).
  std::function<void(const QString& sessionId)> openTrainingSession;
  // A tapped table row of the sleep domain: its night's details.
  std::function<void(const Json& row)> openSleepRow;
  // A new widget's id.
  std::function<QString()> newId;
  std::function<std::shared_ptr<WidgetAssistantChatFactory>()> assistantChat;
  // The planning files the calendar and template widgets read.
  std::function<std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository>()> templates;
  std::function<std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository>()> plannedSessions;
  // Tags of days for the calendars.
  std::function<std::shared_ptr<core::TagSource>()> tagSource;
  // The charts' menu of the day under the pointer.
  ui::components::DayContextMenuSources dayMenu;
  // The time the tiles' ranges ("this week") are resolved against; empty: the wall clock.
  std::function<QDateTime()> now;
  // The signed-in user's connected integrations ("garmin"), handed to `done` once known (the
  // clock graph's Integration list); none while signed out.
  std::function<void(std::function<void(QStringList)> done)> activeIntegrations;
};

}  // namespace vadavuv::home
