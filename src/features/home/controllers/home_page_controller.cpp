#include "features/home/controllers/home_page_controller.h"

#include "features/home/assistant/overlay_manager.h"
#include "features/home/layout/scroll_handoff_to_primary.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/grid/dashboard_grid_layout.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

using ui::VadavuvWidgetSpecV2;

// A chart whose query carries its own time range shows that range at widget level too.
VadavuvWidgetSpecV2 normalizeGeneratedWidgetTimeRanges(const VadavuvWidgetSpecV2& spec, const QString& source) {
  if (spec.view() != ui::WidgetView::chart) return spec;
  const auto* query = spec.data.analyticsQuery();
  if (!query || !query->timeRange || *query->timeRange == spec.timeRange) return spec;
  getLogger().warning(source + QStringLiteral(": widget time range differs from its query's; using the query's"));
  auto copy = spec;
  copy.timeRange = *query->timeRange;
  return copy;
}

}  // namespace

HomePageController::HomePageController(HomePageServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  dataRefresh_ = new HomeDataRefresh(selectedDashboard, services_.widgetController, this);
  signInReload_ = new HomeSignInReload(this);
  connect(signInReload_, &HomeSignInReload::reloadDue, this, [this] { loadDashboards(); });
  scroller_ = new HomeWidgetScroller(selectedDashboard, this);
  overlayManager_ = new OverlayManager(this);
  if (services_.watchData) services_.watchData(this, [this] { dataRefresh_->storedDataChanged(); });
  if (services_.lastDashboard) {
    rememberedDashboard_ = services_.lastDashboard();
    if (rememberedDashboard_ && !rememberedDashboard_->isEmpty()) selectAfterLoad_ = rememberedDashboard_;
  }
  rememberSelection_ = selectedDashboard.listen([this](const std::optional<Dashboard>& shown) {
    if (!shown || !services_.rememberDashboard || shown->name == rememberedDashboard_) return;
    rememberedDashboard_ = shown->name;
    services_.rememberDashboard(shown->name);
  });
}

void HomePageController::showCopyWithAdditionsOverlay(QWidget* context, QWidget* composer, qint64 laneIndex,
                                                      qint64 sectionIndex, const ui::VadavuvWidgetSpecV2& widget,
                                                      std::optional<OverlayAnchor> position) {
  overlayManager_->showCopyWithAdditionsOverlay(context, composer, laneIndex, position, sectionIndex, widget);
  scroller_->scrollToCopySource(widget, context && ui::app_layout::isMobileSize(context));
}

HomePageController::~HomePageController() = default;

void HomePageController::onInit() {
  dashboardNames.set({});
  selectedDashboard.set(std::nullopt);
  isLoading.set(true);
  loadDashboards();
  refreshIntegrations();
}

void HomePageController::onClose() {
  signInReload_->stop();
  scroller_->stop();
  overlayManager_->dispose();
}

// ---- Dashboards ---------------------------------------------------------------------------

struct HomePageController::DashboardsRead {
  std::vector<Dashboard> dashboards;
  std::vector<QString> notices;
  std::optional<QString> error;
};

void HomePageController::loadDashboards(bool preserveEditMode) {
  Q_UNUSED(preserveEditMode);
  if (isLoadingDashboards_) {
    getLogger().debug(QStringLiteral("Dashboard loading already in progress, skipping"));
    return;
  }
  isLoadingDashboards_ = true;
  widgetEditsAtLoad_ = widgetEdits_;
  isLoading.set(true);
  // One read of the folder per load: the synchronisation use case reads every file once, and the
  // names and the selected dashboard come from that read.
  auto read = [sync = services_.syncDashboards, repository = services_.repository]() {
    DashboardsRead out;
    try {
      if (sync) {
        auto result = sync->call();
        if (result.isFailure()) {
          out.error = result.error().message;
        } else {
          out.dashboards = std::move(result.value().dashboards);
          out.notices = std::move(result.value().notices);
        }
      } else if (repository) {
        // Without stored dashboards (no repository) the page still shows an empty one.
        auto load = repository->loadDashboardsWithNotices();
        out.dashboards = std::move(load.dashboards);
        out.notices = std::move(load.notices);
      }
    } catch (const std::exception& e) {
      out.error = QString::fromUtf8(e.what());
    }
    return out;
  };
  if (!services_.loadOffUiThread) {
    finishLoading(read());
    return;
  }
  QPointer<HomePageController> self(this);
  QThreadPool::globalInstance()->start([self, read] {
    auto result = std::make_shared<DashboardsRead>(read());
    // Back on the application's thread, which the controller lives on; dropped when the
    // controller is gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self, result] { if (self) self->finishLoading(std::move(*result)); },
        Qt::QueuedConnection);
  });
}

void HomePageController::finishLoading(DashboardsRead read) {
  for (const QString& notice : read.notices) raiseNotice(l10n::uiText(l10n::HomeText::homeDashboards), notice);
  // A reload while the user edits (the one after a sign-in, a refresh), or one whose read began
  // before a widget was placed, keeps the working copy: replacing it with what the files held
  // lost every change not saved yet, or not yet saved when they were read.
  const bool keepWorkingCopy = (isEditMode() || widgetEdits_ != widgetEditsAtLoad_) && selectedDashboard();
  if (read.error) {
    getLogger().error(QStringLiteral("Error loading dashboards: ") + *read.error);
    raiseNotice(l10n::uiText(l10n::HomeText::homeDashboards), *read.error);
    if (!keepWorkingCopy) createDefaultDashboard();
  } else {
    std::vector<QString> names;
    for (const auto& d : read.dashboards) names.push_back(d.name);
    // Unsaved edits outweigh a board asked for.
    const bool wanted = !keepWorkingCopy && selectAfterLoad_ && std::find(names.begin(), names.end(), *selectAfterLoad_) != names.end();
    const QString current = wanted ? *selectAfterLoad_ : selectedDashboardName();
    if (wanted) selectAfterLoad_.reset();
    if (keepWorkingCopy) {
      if (std::find(names.begin(), names.end(), current) == names.end()) names.push_back(current);
      dashboardNames.set(names);
    } else if (names.empty()) {
      dashboardNames.set(names);
      createDefaultDashboard();
    } else {
      dashboardNames.set(names);
      const auto it = std::find_if(read.dashboards.begin(), read.dashboards.end(),
                                   [&](const Dashboard& d) { return d.name == current; });
      emptyPlaces_.clear();
      selectedDashboard.set(it != read.dashboards.end() ? std::move(*it) : std::move(read.dashboards.front()));
      dataRefresh_->reloadAll();
    }
  }
  isLoadingDashboards_ = false;
  isLoading.set(false);
  if (reloadAfterLoad_) {
    reloadAfterLoad_ = false;
    loadDashboards();
  }
}

void HomePageController::loadAndSelectDashboard(const QString& name) {
  selectAfterLoad_ = name;
  if (isLoadingDashboards_) {
    reloadAfterLoad_ = true;
    return;
  }
  loadDashboards();
}

std::vector<HomePageNotice> HomePageController::takeNotices() {
  std::vector<HomePageNotice> out = pendingNotices();
  if (!out.empty()) pendingNotices.set({});
  return out;
}

void HomePageController::raiseNotice(const QString& title, const QString& message) {
  pendingNotices.update([&](auto& list) { list.push_back({title, message}); });
}

void HomePageController::createDefaultDashboard() {
  Dashboard dashboard;
  dashboard.name = QStringLiteral("default");
  dashboard.id = services_.newId();
  dashboard.layoutType = DashboardLayoutType::grid;
  // The page shows the empty default dashboard even when it cannot be stored; the notice says so.
  if (services_.saveDashboard) {
    if (const auto saved = services_.saveDashboard->call({dashboard}); saved.isFailure())
      raiseNotice(l10n::uiText(l10n::CommonText::errorTitle), saved.error().message);
  }
  dashboardNames.update([](auto& names) { names.push_back(QStringLiteral("default")); });
  selectedDashboard.set(dashboard);
}

void HomePageController::switchToDashboard(const QString& name, bool preserveEditMode) {
  if (isEditMode() && !preserveEditMode) isEditMode.set(false);
  isLoading.set(true);
  try {
    auto stored = services_.repository ? services_.repository->getDashboardByName(name) : std::nullopt;
    if (!stored) {
      getLogger().warning(QStringLiteral("Dashboard ") + name + QStringLiteral(" not found"));
    } else {
      emptyPlaces_.clear();
      selectedDashboard.set(std::move(stored));
      dataRefresh_->reloadAll();
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error switching to dashboard ") + name + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
  }
  isLoading.set(false);
}

QString HomePageController::selectedDashboardName() const {
  return selectedDashboard() ? selectedDashboard()->name : QStringLiteral("default");
}

const Widgets& HomePageController::currentDashboardWidgets() const { return widgetsOf(selectedDashboard); }

bool HomePageController::isCurrentDashboardPublic() const {
  return selectedDashboard() && selectedDashboard()->isPublic;
}

void HomePageController::addDashboard(const QString& name, const Widgets& widgets, DashboardLayoutType layoutType) {
  std::set<QString> usedWidgetIds;
  addDashboardWithUniqueWidgetIds(name, widgets, layoutType, usedWidgetIds);
}

void HomePageController::addDashboardWithUniqueWidgetIds(const QString& name, Widgets widgets,
                                                         DashboardLayoutType layoutType,
                                                         std::set<QString>& usedWidgetIds) {
  const auto& names = dashboardNames();
  if (name.trimmed().isEmpty() || std::find(names.begin(), names.end(), name) != names.end()) return;
  // A document may hold one widget twice; each tile needs an id of its own.
  for (auto& widget : widgets) {
    if (widget.id.isEmpty() || !usedWidgetIds.insert(widget.id).second) {
      widget.id = services_.newId();
      usedWidgetIds.insert(widget.id);
    }
  }
  Dashboard dashboard;
  dashboard.name = name;
  dashboard.id = services_.newId();
  dashboard.layoutType = layoutType;
  dashboard.widgets = std::move(widgets);
  // Listed only once it is stored.
  if (services_.saveDashboard) {
    if (const auto saved = services_.saveDashboard->call({dashboard}); saved.isFailure()) {
      raiseNotice(l10n::uiText(l10n::CommonText::errorTitle), saved.error().message);
      return;
    }
  }
  dashboardNames.update([&](auto& list) { list.push_back(name); });
  if (isEditMode()) isEditMode.set(false);
  emptyPlaces_.clear();
  selectedDashboard.set(std::move(dashboard));
  dataRefresh_->reloadAll();
}

void HomePageController::addDashboards(const std::vector<std::pair<QString, Widgets>>& dashboards) {
  // Ids are unique across the whole imported document.
  std::set<QString> usedWidgetIds;
  for (const auto& [name, widgets] : dashboards)
    addDashboardWithUniqueWidgetIds(name, widgets, DashboardLayoutType::grid, usedWidgetIds);
}

void HomePageController::removeDashboard(const QString& name) {
  if (dashboardNames().size() <= 1) return;
  if (name == selectedDashboardName()) {
    for (const auto& other : dashboardNames()) {
      if (other != name) {
        switchToDashboard(other);
        break;
      }
    }
  }
  std::optional<Dashboard> stored;
  try {
    if (services_.repository) stored = services_.repository->getDashboardByName(name);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error removing dashboard ") + name, QString::fromUtf8(e.what()));
    return;
  }
  if (!stored) {
    getLogger().warning(QStringLiteral("Dashboard ") + name + QStringLiteral(" not found for deletion"));
    return;
  }
  if (services_.deleteDashboard) {
    if (const auto deleted = services_.deleteDashboard->call({stored->id}); deleted.isFailure()) {
      raiseNotice(l10n::uiText(l10n::CommonText::errorTitle), deleted.error().message);
      return;
    }
  }
  dashboardNames.update([&](auto& list) {
    if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) list.erase(it);
  });
}

void HomePageController::renameDashboard(const QString& oldName, const QString& newName) {
  const auto& names = dashboardNames();
  if (newName == oldName || std::find(names.begin(), names.end(), newName) != names.end()) return;
  std::optional<Dashboard> stored;
  try {
    if (services_.repository) stored = services_.repository->getDashboardByName(oldName);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error renaming dashboard ") + oldName, QString::fromUtf8(e.what()));
    return;
  }
  if (!stored) {
    getLogger().warning(QStringLiteral("Dashboard ") + oldName + QStringLiteral(" not found for rename"));
    return;
  }
  const Dashboard renamed = stored->copyWith({.name = newName});
  if (services_.updateDashboard) {
    if (const auto updated = services_.updateDashboard->call({*stored, renamed}); updated.isFailure()) {
      raiseNotice(l10n::uiText(l10n::CommonText::errorTitle), updated.error().message);
      return;
    }
  }
  dashboardNames.update([&](auto& list) {
    if (auto it = std::find(list.begin(), list.end(), oldName); it != list.end()) *it = newName;
  });
  // The file takes the new name only; the shown working copy keeps its unsaved edits.
  if (selectedDashboardName() == oldName) selectedDashboard.set(selectedDashboard()->copyWith({.name = newName}));
}

Result<void, QString> HomePageController::saveDashboard() {
  if (!selectedDashboard()) {
    getLogger().warning(QStringLiteral("HomePageController.saveDashboard: No dashboard selected"));
    return Failure{QStringLiteral("No dashboard selected")};
  }
  emptyPlaces_.clear();
  if (!services_.saveDashboard) return success();
  const auto saved = services_.saveDashboard->call({*selectedDashboard()});
  if (saved.isFailure()) {
    raiseNotice(l10n::uiText(l10n::CommonText::errorTitle), saved.error().message);
    return Failure{saved.error().message};
  }
  return success();
}

void HomePageController::toggleEditMode() {
  // The edits stay in edit mode until they are stored.
  if (isEditMode() && saveDashboard().isFailure()) return;
  isEditMode.set(!isEditMode());
}

// ---- Widgets ------------------------------------------------------------------------------

void HomePageController::setWidgets(Widgets widgets) {
  if (!selectedDashboard()) return;
  ++widgetEdits_;
  selectedDashboard.set(selectedDashboard()->copyWith({.widgets = std::move(widgets)}));
}

VadavuvWidgetSpecV2 HomePageController::addWidget(const VadavuvWidgetSpecV2& spec) {
  if (findWidget(currentDashboardWidgets(), spec.id)) {
    getLogger().warning(QStringLiteral("addWidget: Widget ID ") + spec.id +
                        QStringLiteral(" already exists. Updating instead of creating. Widget name: ") + spec.title);
    modifyWidget(spec);
    return spec;
  }
  VadavuvWidgetSpecV2 stored = spec;
  if (placement_.usesPhoneList()) {
    stored = normalizeWidgetForMobileList(spec, nextMobileListOrderIndex(currentDashboardWidgets()));
  }
  Widgets widgets = currentDashboardWidgets();
  widgets.push_back(stored);
  setWidgets(std::move(widgets));
  emptyPlaces_.filledBy(stored);
  if (placement_.windowWidth()) scroller_->scrollToWidget(stored, placement_.phoneSized());
  return stored;
}

void HomePageController::modifyWidget(const VadavuvWidgetSpecV2& spec) {
  Widgets widgets = currentDashboardWidgets();
  auto it = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec.id; });
  if (it != widgets.end()) {
    *it = spec;
  } else {
    widgets.push_back(spec);
  }
  setWidgets(std::move(widgets));
  if (services_.widgetController) {
    if (auto controller = services_.widgetController(spec.id)) controller->updateWidget(spec);
  }
}

void HomePageController::updateWidget(const VadavuvWidgetSpecV2& spec, const QString& columnId) {
  Widgets widgets = currentDashboardWidgets();
  auto it = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec.id; });
  if (it == widgets.end()) {
    getLogger().debug(QStringLiteral("Skipping stale widget update for missing widget id=") + spec.id +
                      QStringLiteral(" (columnId=") + columnId + QStringLiteral(")"));
    return;
  }
  *it = spec;
  setWidgets(std::move(widgets));
}

void HomePageController::removeWidget(const VadavuvWidgetSpecV2& spec) {
  if (spec.view() == ui::WidgetView::chart && services_.hoverBus) services_.hoverBus->unsubscribe(spec.id);
  Widgets widgets;
  for (const auto& w : currentDashboardWidgets()) {
    if (w.id != spec.id) widgets.push_back(w);
  }
  setWidgets(std::move(widgets));
}

void HomePageController::copyWidget(const VadavuvWidgetSpecV2& spec) {
  const bool lanes = selectedDashboard() && selectedDashboard()->layoutType == DashboardLayoutType::lane;
  Widgets widgets = currentDashboardWidgets();
  VadavuvWidgetSpecV2 copy = spec;
  copy.id = services_.newId();
  copy.title = QStringLiteral("Copy of ") + spec.title;
  if (lanes) {
    widgets = shiftSectionFrom(widgets, spec.layout.x, spec.layout.y, spec.layout.z + 1);
    copy = copy.copyWithLayout({.z = spec.layout.z + 1});
  } else {
    const QPoint at = placement_.bestGridPosition(spec, placement_.gridColumnCount());
    copy = copy.copyWithLayout({.x = at.x(), .y = at.y()});
  }
  if (placement_.usesPhoneList()) copy = normalizeWidgetForMobileList(copy, nextMobileListOrderIndex(widgets));
  widgets.push_back(copy);
  setWidgets(std::move(widgets));
  getLogger().debug(QStringLiteral("📋 copyWidget: Widget copied, triggering auto-scroll to %1 at (%2, %3)")
                        .arg(copy.title)
                        .arg(copy.layout.x)
                        .arg(copy.layout.y));
  if (placement_.windowWidth()) scroller_->scrollToWidget(copy, placement_.phoneSized());
  dataRefresh_->reload(copy);
}

void HomePageController::addWidgetToLayout(const VadavuvWidgetSpecV2& spec, qint64 laneIndex, qint64 sectionIndex) {
  const bool lanes = selectedDashboard() && selectedDashboard()->layoutType == DashboardLayoutType::lane;
  Widgets widgets = currentDashboardWidgets();
  VadavuvWidgetSpecV2 placed = withTileBounds(spec, placement_.gridColumnCount());
  if (lanes) {
    placed = placed.copyWithLayout({.x = laneIndex, .y = sectionIndex});
    widgets = shiftSectionFrom(widgets, laneIndex, sectionIndex, spec.layout.z);
  } else {
    const QPoint at = placement_.bestGridPosition(placed, placement_.gridColumnCount());
    placed = placed.copyWithLayout({.x = at.x(), .y = at.y()});
  }
  if (placement_.usesPhoneList()) placed = normalizeWidgetForMobileList(placed, nextMobileListOrderIndex(widgets));
  widgets.push_back(placed);
  setWidgets(std::move(widgets));
  getLogger().debug(QStringLiteral("✨ addWidgetToLayout: AI widget created, triggering auto-scroll to %1 at (%2, %3)")
                        .arg(placed.title)
                        .arg(lanes ? laneIndex : placed.layout.x)
                        .arg(lanes ? sectionIndex : placed.layout.y));
  if (placement_.windowWidth()) {
    scroller_->scrollToWidget(placed, placement_.phoneSized());
  } else {
    getLogger().warning(QStringLiteral("addWidgetToLayout: no window to scroll in, skipping scroll"));
  }
  dataRefresh_->reload(placed);
}

VadavuvWidgetSpecV2 HomePageController::addAiGeneratedWidget(const VadavuvWidgetSpecV2& spec) {
  auto added = addWidget(spec);
  saveDashboard();
  return added;
}

void HomePageController::addAiGeneratedWidgetToLayout(const VadavuvWidgetSpecV2& spec, qint64 laneIndex,
                                                       qint64 sectionIndex) {
  addWidgetToLayout(spec, laneIndex, sectionIndex);
  saveDashboard();
}

VadavuvWidgetSpecV2 HomePageController::placeGeneratedWidget(const VadavuvWidgetSpecV2& spec, qint64 laneIndex,
                                                             qint64 sectionIndex) {
  VadavuvWidgetSpecV2 placed = withTileBounds(spec, placement_.gridColumnCount());
  if (!selectedDashboard() || selectedDashboard()->layoutType != DashboardLayoutType::grid) {
    placed = placed.copyWithLayout({.x = laneIndex, .y = sectionIndex, .z = placement_.nextZInSection(laneIndex, sectionIndex)});
  } else {
    const QPoint at = placement_.bestGridPosition(placed, placement_.gridColumnCount());
    placed = placed.copyWithLayout({.x = at.x(), .y = at.y()});
  }
  auto added = addAiGeneratedWidget(placed);
  dataRefresh_->reload(added);
  return added;
}

void HomePageController::addWidgetToDashboardFromJson(const Json& map, const QString& dashboardName) {
  const Json payload = map.is_object() && map.contains("answer") && !map["answer"].is_null() ? map["answer"] : map;
  if (!payload.is_object()) throw AddWidgetError("Invalid widget payload");
  const Json version = payload.contains("version") ? payload["version"] : Json();
  if (!version.is_number_integer() || version.get<qint64>() != 2) {
    throw AddWidgetError(ui::unsupportedWidgetSchemaVersionMessage().toStdString());
  }
  // An answer's layout may name any size: it is held to the grid as the generate road's is.
  const auto spec = withTileBounds(
      normalizeGeneratedWidgetTimeRanges(VadavuvWidgetSpecV2::fromMap(payload), QStringLiteral("add_widget_to_dashboard")),
      placement_.gridColumnCount());
  auto below = [](const VadavuvWidgetSpecV2& s, const Widgets& widgets) {
    return s.copyWithLayout({.x = 0, .y = findBestPositionForWidget(widgets).y()});
  };
  if (selectedDashboard() && selectedDashboard()->name == dashboardName) {
    const Widgets before = currentDashboardWidgets();
    addWidget(below(spec, before));
    if (const auto saved = saveDashboard(); saved.isFailure()) {
      setWidgets(before);  // what is shown is what is stored
      throw std::runtime_error(saved.error().toStdString());
    }
    return;
  }
  auto stored = services_.repository ? services_.repository->getDashboardByName(dashboardName) : std::nullopt;
  if (!stored) throw AddWidgetError(("Dashboard " + dashboardName + " not found").toStdString());
  Widgets widgets = stored->widgets;
  widgets.push_back(below(spec, stored->widgets));
  services_.repository->saveSingleDashboard(stored->copyWith({.widgets = widgets}));
}

VadavuvWidgetSpecV2 HomePageController::placeAndAddNewWidget(const VadavuvWidgetSpecV2& spec,
                                                            std::optional<qint64> laneIndex,
                                                            std::optional<qint64> sectionIndex, bool addAtTop) {
  VadavuvWidgetSpecV2 placed = spec;
  if (selectedDashboard() && selectedDashboard()->layoutType == DashboardLayoutType::grid) {
    const QPoint at = placement_.bestGridPosition(spec, placement_.gridColumnCount());
    placed = spec.copyWithLayout({.x = at.x(), .y = at.y()});
  } else {
    const qint64 lane = laneIndex.value_or(0);
    const qint64 section = sectionIndex.value_or(0);
    qint64 z;
    if (addAtTop) {
      shiftWidgetsInSection(lane, section);
      z = 0;
    } else {
      z = placement_.nextZInSection(lane, section);
    }
    placed = spec.copyWithLayout({.x = lane, .y = section, .z = z});
  }
  auto added = addWidget(placed);
  dataRefresh_->reload(added);
  return added;
}

// ---- Data ---------------------------------------------------------------------------------

void HomePageController::refreshIntegrations(std::function<void(std::optional<QString>)> done) {
  if (!services_.syncIntegrations) {
    if (done) done(std::nullopt);
    return;
  }
  services_.syncIntegrations([done](std::optional<QString> error) {
    if (error) getLogger().warning(QStringLiteral("Integration refresh failed"), *error);
    if (done) done(error);
  });
}

// ---- Lanes, sections, phone list ----------------------------------------------------------

void HomePageController::shiftWidgetsInSection(qint64 lane, qint64 section) {
  setWidgets(home::shiftWidgetsInSection(currentDashboardWidgets(), lane, section));
}

void HomePageController::reorderMobileListWidgets(int oldIndex, int newIndex) {
  if (auto widgets = home::reorderMobileListWidgets(currentDashboardWidgets(), oldIndex, newIndex)) {
    setWidgets(std::move(*widgets));
  }
}

}  // namespace vadavuv::home
