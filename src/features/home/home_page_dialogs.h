#pragma once

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace vadavuv::platform {
class ProcessRunner;
}

namespace vadavuv::home {

class HomePageController;
using Widgets = std::vector<ui::VadavuvWidgetSpecV2>;
using NamedWidgetLists = std::vector<std::pair<QString, Widgets>>;

// The dialogs the home page opens; the start-up code fills them (each may be absent).
struct HomePageDialogs {
  std::function<void(QWidget* context)> addDashboard;
  std::function<void(QWidget* context, const QString& current, std::function<void(const QString&)> rename)> rename;
  std::function<void(QWidget* context, std::function<void()> confirm)> deleteDashboard;
  std::function<void(QWidget* context, std::function<void(const NamedWidgetLists&)> import)> importDashboards;
  std::function<void(QWidget* context, const QString& name, const Widgets& widgets)> exportDashboard;
  std::function<void(QWidget* context, const ui::VadavuvWidgetSpecV2& spec)> exportWidget;
  std::function<void(QWidget* context)> showTags;
  // The add/edit widget editor: no initial document for a new widget; `save` gets the finished one.
  std::function<void(QWidget* context, std::optional<ui::VadavuvWidgetSpecV2> initial, std::optional<qint64> lane,
                     std::optional<qint64> section, std::function<void(const ui::VadavuvWidgetSpecV2&)> save)>
      addEditWidget;
  // The file that stores a dashboard (by its id); none while the store has no folder.
  std::function<std::optional<QString>(const QString& dashboardId)> dashboardFile;
  std::shared_ptr<platform::ProcessRunner> processRunner;
  // What a new user can do before any widget exists.
  std::function<void()> importTrainingFile;
};

// The dialogs that need nothing but the controller: rename, delete and a plain add-dashboard
// form (name and layout).
void fillStandardDashboardDialogs(HomePageDialogs& dialogs, std::shared_ptr<HomePageController> controller);

// One program and its arguments.
struct ProcessCommand {
  QString program;
  QStringList arguments;
  bool operator==(const ProcessCommand&) const = default;
};
// How the file manager shows `path`, tried in order: with the file there, the file manager's
// "show item" call and then the folder; else the folder.
std::vector<ProcessCommand> revealInFileManagerCommands(const QString& path, bool fileExists, const QString& folder);

// The "Configuration Location" dialog for the file that stores the dashboard `dashboardId`;
// nothing opens while that file's place is not known.
void showConfigurationLocationDialog(QWidget* context, const HomePageDialogs& dialogs, const QString& dashboardId);

}  // namespace vadavuv::home
