#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::ui {
class ChartHoverBus;
}
namespace vadavuv::ui::components {
class AbstractVadavuvWidgetController;
}
namespace vadavuv::dashboard {
class AbstractDashboardRepository;
class SyncDashboardsUseCase;
class SaveDashboardUseCase;
class UpdateDashboardUseCase;
class DeleteDashboardUseCase;
}  // namespace vadavuv::dashboard

namespace vadavuv::home {

// What the home page's controller needs from the rest of the application; the start-up code fills it.
struct HomePageServices {
  std::shared_ptr<dashboard::AbstractDashboardRepository> repository;
  std::shared_ptr<dashboard::SyncDashboardsUseCase> syncDashboards;
  std::shared_ptr<dashboard::SaveDashboardUseCase> saveDashboard;
  std::shared_ptr<dashboard::UpdateDashboardUseCase> updateDashboard;
  std::shared_ptr<dashboard::DeleteDashboardUseCase> deleteDashboard;
  // The widget controller registered under a widget id, or null; the tiles register them.
  std::function<std::shared_ptr<ui::components::AbstractVadavuvWidgetController>(const QString& id)> widgetController;
  std::shared_ptr<ui::ChartHoverBus> hoverBus;
  // The width of the application's current window; none while there is no window.
  std::function<std::optional<double>()> windowWidth;
  std::function<QString()> newId;
  // Synchronises the connected integrations over the last 28 days, one after another; calls
  // back with the error text of a failure. None: nothing to synchronise.
  std::function<void(std::function<void(std::optional<QString>)>)> syncIntegrations;
  // Reads the dashboard files on a worker thread (the application's choice); false: on the
  // calling thread, before a load returns.
  bool loadOffUiThread = false;
  // Calls `onChange` on the UI thread, after the commit, whenever stored data the widgets read
  // changes (an import, a sync, a removed session). None: the widgets fetch again only when asked.
  std::function<void(QObject* context, std::function<void()> onChange)> watchData;
  // The name of the dashboard shown when the last run ended, and remembering the one shown now.
  // None: the first load picks "default" or the first dashboard.
  std::function<std::optional<QString>()> lastDashboard;
  std::function<void(const QString& name)> rememberDashboard;
};

}  // namespace vadavuv::home
