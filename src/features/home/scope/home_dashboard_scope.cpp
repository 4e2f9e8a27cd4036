/*
 * Connects dashboard views to the controller and the page in both directions. User actions go out
 * through a bundle of functions that either edit through the controller or call a page callback.
 * State comes back through a notifier that copies the controller's observables, stores each new
 * value and then emits one common signal. Views read the notifier's getters when that signal
 * arrives.
 */
#include "features/home/scope/home_dashboard_scope.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"

namespace vadavuv::home {

// The functions hold the controller weakly, so views that keep a copy of the actions do not
// prolong its life; once it is gone, the edits do nothing. The page callbacks are copied into the
// functions, and the wrapped ones are tested before the call because the page may leave them
// empty.
HomeDashboardActions HomeDashboardActions::create(std::shared_ptr<HomePageController> controller,
                                                  HomePageCallbacks callbacks) {
  std::weak_ptr<HomePageController> weak = controller;
  HomeDashboardActions a;
  a.onEditWidget = [weak, callbacks](const VadavuvWidgetSpecV2& spec) {
    if (auto c = weak.lock(); c && callbacks.openWidgetEditor) callbacks.openWidgetEditor(spec, c->selectedDashboardName());
  };
  a.onShowFullScreen = [callbacks](const VadavuvWidgetSpecV2& spec, QWidget* context) {
    if (callbacks.showFullScreen) callbacks.showFullScreen(spec, context);
  };
  a.onOpenDataPointInDetail = [callbacks](const VadavuvWidgetSpecV2& spec, const Json& point) {
    if (callbacks.openDataPointInDetail) callbacks.openDataPointInDetail(spec, point);
  };
  // Passed on unwrapped, so an empty callback stays empty and a caller can test for it.
  a.onAttachWidgetToAiChat = callbacks.attachWidgetToAiChat;
  a.onModifyWidget = [weak](const VadavuvWidgetSpecV2& spec) {
    if (auto c = weak.lock()) c->widgetEdits().modifyWidget(spec);
  };
  a.onCopyWidget = [weak](const VadavuvWidgetSpecV2& spec) {
    if (auto c = weak.lock()) c->widgetEdits().copyWidget(spec);
  };
  a.onCopyWithAdditions = [callbacks](const VadavuvWidgetSpecV2& spec) {
    // Without an anchor the composer is not tied to a tile's place; the next action passes the
    // rectangle.
    if (callbacks.copyWithAdditions) callbacks.copyWithAdditions(spec, std::nullopt);
  };
  a.onCopyWithAdditionsAt = [callbacks](const VadavuvWidgetSpecV2& spec, const QRect& anchor) {
    if (callbacks.copyWithAdditions) callbacks.copyWithAdditions(spec, anchor);
  };
  a.onRemoveWidget = [weak](const QString& id) {
    auto c = weak.lock();
    if (!c) return;
    // Looks the id up at the time of the call, so an id that has already left the dashboard is
    // ignored. The edit receives a copy of the spec, not the list's own entry.
    if (const auto* found = findWidget(c->currentDashboardWidgets(), id)) c->widgetEdits().removeWidget(VadavuvWidgetSpecV2(*found));
  };
  a.onAddWidgetToSection = [weak, callbacks](qint64 lane, qint64 section, bool addAtTop) {
    // Edit mode is switched on before the dialog opens. The dialog does not depend on the
    // controller and opens even when it is gone.
    if (auto c = weak.lock()) c->dashboards().setEditMode(true);
    if (callbacks.openAddWidgetDialog) callbacks.openAddWidgetDialog(lane, section, addAtTop);
  };
  a.onAddLane = [weak](std::optional<qint64> atIndex) {
    if (auto c = weak.lock()) c->emptyPlaces().addLane(atIndex);
  };
  a.onRemoveLane = [weak](qint64 lane) {
    if (auto c = weak.lock()) c->emptyPlaces().removeLane(lane);
  };
  a.onAddSection = [weak](qint64 lane) {
    if (auto c = weak.lock()) c->emptyPlaces().addSection(lane);
  };
  a.onRemoveSection = [weak](qint64 lane, qint64 section) {
    if (auto c = weak.lock()) c->emptyPlaces().removeSection(lane, section);
  };
  a.onExportWidget = callbacks.exportWidget;
  return a;
}

// Reads the starting values first, so the getters are valid before the first notification.
HomeDashboardLayoutNotifier::HomeDashboardLayoutNotifier(std::shared_ptr<HomePageController> controller, QObject* parent)
    : QObject(parent), controller_(std::move(controller)) {
  auto& c = *controller_;
  isEditMode_ = c.dashboards().isEditMode();
  isLoading_ = c.dashboards().isLoading();
  dashboard_ = c.selectedDashboard();
  emptyLaneIndices_ = c.emptyPlaces().lanes();
  emptySectionIndices_ = c.emptyPlaces().sections();
  subscriptions_.push_back(c.dashboards().isEditMode.listen([this](bool v) {
    // Repeated values stop here, which spares the views a needless update.
    if (v == isEditMode_) return;
    isEditMode_ = v;
    Q_EMIT changed();
  }));
  subscriptions_.push_back(c.dashboards().isLoading.listen([this](bool v) {
    if (v == isLoading_) return;
    isLoading_ = v;
    Q_EMIT changed();
  }));
  subscriptions_.push_back(c.selectedDashboard.listen([this](const std::optional<dashboard::Dashboard>& d) {
    // Stored before the signal, so slots that read the getter see the new dashboard. There is no
    // comparison here: each notification is passed on.
    dashboard_ = d;
    Q_EMIT changed();
  }));
  subscriptions_.push_back(c.emptyPlaces().lanes.listen([this](const std::set<qint64>& lanes) {
    emptyLaneIndices_ = lanes;
    Q_EMIT changed();
  }));
  subscriptions_.push_back(c.emptyPlaces().sections.listen([this](const ui::EmptySectionIndices& sections) {
    emptySectionIndices_ = sections;
    Q_EMIT changed();
  }));
}

HomeDashboardLayoutNotifier::~HomeDashboardLayoutNotifier() {
  // The listeners capture this object, so they are cancelled before its members go away.
  for (auto& s : subscriptions_) s.cancel();
}

}  // namespace vadavuv::home

#include "moc_home_dashboard_scope.cpp"
