/*
 * Connects the home page's dashboard state to the generic lane view. A layout change, a new bottom
 * padding or a new describe callback leads to a refresh, which gathers the notifier's state and
 * the page's actions into one set of inputs for the view. Tile content and menus are made through
 * builders in those inputs. The last state shown is kept, so that notifier signals which change
 * nothing visible don't rebuild the view.
 */
#include "features/home/lanes/home_lane_dashboard_view.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"
#include "vadavuv_ui_library/dashboard/lanes/lane_dashboard_view.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

// Builds the action list for one tile from the controller's present widget, looked up by id, since
// the spec passed in may be older. A widget that is no longer on the dashboard gets no menu.
ui::DashboardMenuItems laneTileMenuItems(const std::shared_ptr<HomePageController>& controller,
                                         const HomeDashboardActions& actions, const VadavuvWidgetSpecV2& spec,
                                         bool isEditing, bool isMobile, qint64 laneIndex, qint64 sectionIndex,
                                         QWidget* context) {
  const auto* found = findWidget(controller->currentDashboardWidgets(), spec.id);
  if (!found) return {};
  // The actions capture this copy, so they work on the widget as it was when the menu was built.
  const VadavuvWidgetSpecV2 current = *found;
  // A menu that is still open must not keep the controller alive; refresh and copy do nothing once
  // it is gone.
  std::weak_ptr<HomePageController> weak = controller;
  // The pointer turns null when the widget is destroyed, so the fullscreen handler never gets a
  // dangling one.
  QPointer<QWidget> where(context);
  ui::DashboardMenuItems items;
  items.push_back({"refresh", l10n::uiText(l10n::HomeText::homeMenuRefreshWidget), ui::LucideIcon::refreshCw, [weak, current] {
                     if (auto c = weak.lock()) c->dataRefresh().reload(current);
                   }});
  items.push_back({"edit", l10n::uiText(l10n::HomeText::homeMenuEditWidget), ui::LucideIcon::pencil, [actions, current] {
                     if (actions.onEditWidget) actions.onEditWidget(current);
                   }});
  const auto view = current.view();
  // Only these four views offer fullscreen.
  if (view == ui::WidgetView::chart || view == ui::WidgetView::table || view == ui::WidgetView::sessionMap ||
      view == ui::WidgetView::basicCalendar) {
    items.push_back({"fullscreen", l10n::uiText(l10n::HomeText::homeMenuShowFullscreen), ui::LucideIcon::maximize2, [actions, current, where] {
                       if (actions.onShowFullScreen) actions.onShowFullScreen(current, where);
                     }});
  }
  items.push_back({"export", l10n::uiText(l10n::HomeText::homeMenuExportWidget), ui::LucideIcon::externalLink, [actions, current] {
                     if (actions.onExportWidget) actions.onExportWidget(current);
                   }});
  if (!isMobile) {
    items.push_back({"copy", l10n::uiText(l10n::HomeText::homeMenuCopyWidget), ui::LucideIcon::copy, [weak, current] {
                       if (auto c = weak.lock()) c->widgetEdits().copyWidget(current);
                     }});
    ui::DashboardActionButtonMenuItem describe{"copy-and-describe-changes", l10n::uiText(l10n::HomeText::homeCopyAndDescribe),
                                               ui::LucideIcon::sparkles, [actions, current] {
                                                 if (actions.onCopyWithAdditions) actions.onCopyWithAdditions(current);
                                               }};
    // The colour is read from the theme when the menu is built, and the icon takes the same one.
    describe.textColor = aiAccentColor(ui::currentTheme().isDark());
    describe.iconColor = describe.textColor;
    items.push_back(describe);
  }
  if (isEditing) {
    // Widths above 2 count as full: a tile of 3 or 4 goes to 2, and one of 1 or 2 goes to 4.
    // Label, icon and action share this one flag, so they can't disagree.
    const bool full = current.layout.width > 2;
    items.push_back({"toggle-size", full ? l10n::uiText(l10n::HomeText::homeMenuMakeHalfWidth) : l10n::uiText(l10n::HomeText::homeMenuMakeFullWidth),
                     full ? ui::LucideIcon::minimize2 : ui::LucideIcon::maximize2, [actions, current, full] {
                       if (actions.onModifyWidget) actions.onModifyWidget(current.copyWithLayout({.width = full ? 2 : 4}));
                     }});
  }
  // Removal needs only the id, so the whole spec is not captured.
  ui::DashboardActionButtonMenuItem remove{"remove", l10n::uiText(l10n::HomeText::homeMenuRemoveWidget), ui::LucideIcon::trash, [actions, id = current.id] {
                                             if (actions.onRemoveWidget) actions.onRemoveWidget(id);
                                           }};
  remove.isDestructive = true;
  items.push_back(remove);
  Q_UNUSED(laneIndex);
  Q_UNUSED(sectionIndex);
  return items;
}

HomeLaneDashboardView::HomeLaneDashboardView(std::shared_ptr<HomePageController> controller,
                                             HomeDashboardLayoutNotifier* notifier, HomeDashboardActions actions,
                                             TileContentFactory content,
                                             std::function<QWidget*(QWidget*)> emptyStateBuilder, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      notifier_(notifier),
      actions_(std::move(actions)),
      content_(std::move(content)),
      emptyStateBuilder_(std::move(emptyStateBuilder)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The view must exist before the scroller is pointed at it and before the first refresh() hands
  // it inputs.
  view_ = new ui::LaneDashboardView({}, this);
  layout->addWidget(view_);
  controller_->scroller().setScrollArea(view_);
  // Having this widget as context ends the connection when it is destroyed. Only this path passes
  // true, so signals without a visible change are dropped; the direct call below always fills the
  // view.
  if (notifier_) connect(notifier_, &HomeDashboardLayoutNotifier::changed, this, [this] { refresh(true); });
  refresh();
}

void HomeLaneDashboardView::setBottomPadding(double padding) {
  // An equal padding is skipped only once something has been shown; before that the refresh still
  // runs.
  if (padding == bottomPadding_ && shown_) return;
  bottomPadding_ = padding;
  refresh();
}

void HomeLaneDashboardView::setDescribeNewWidget(std::function<void(qint64, qint64)> describe) {
  describe_ = std::move(describe);
  // The callback is not part of the compared state, so the refresh has to be unconditional.
  refresh();
}

void HomeLaneDashboardView::refresh(bool onlyIfChanged) {
  // Without a notifier there is no state to show, and the view keeps the inputs it has.
  if (!notifier_) return;
  // A missing dashboard is shown as one without widgets.
  Shown now{notifier_->dashboard() ? notifier_->dashboard()->widgets : Widgets{}, notifier_->emptyLaneIndices(),
            notifier_->emptySectionIndices(), notifier_->isEditMode()};
  if (onlyIfChanged && shown_ == now) return;
  // This must be a copy made before the moves below, which empty the lists in now; otherwise the
  // next comparison would run against emptied lists.
  shown_ = now;
  ui::LaneDashboardInputs in;
  in.widgets = std::move(now.widgets);
  in.emptyLaneIndices = std::move(now.emptyLanes);
  in.emptySectionIndices = std::move(now.emptySections);
  // The builders capture copies instead of this, so they don't depend on the lifetime of this
  // widget.
  auto content = content_;
  in.widgetBuilder = [content](const VadavuvWidgetSpecV2& spec, QWidget* parent) {
    return content ? wrapTileContent(spec, content(spec, false, parent), parent) : nullptr;
  };
  std::weak_ptr<HomePageController> weak = controller_;
  auto actions = actions_;
  QPointer<QWidget> self(this);
  // The menu is built on request: the controller is locked for each call, and an empty menu comes
  // back once it is gone. The QPointer passes this widget as the context, or null after its
  // destruction.
  in.menuItemBuilder = [weak, actions, self](const VadavuvWidgetSpecV2& spec, bool editing, bool mobile, qint64 lane,
                                             qint64 section) {
    auto c = weak.lock();
    return c ? laneTileMenuItems(c, actions, spec, editing, mobile, lane, section, self) : ui::DashboardMenuItems{};
  };
  in.contextMenuBuilder = showTileMenu;
  in.onAddWidgetToSection = actions_.onAddWidgetToSection;
  in.onAddSection = actions_.onAddSection;
  in.onAddLane = actions_.onAddLane;
  in.onModifyWidget = actions_.onModifyWidget;
  in.onRemoveWidget = actions_.onRemoveWidget;
  in.onRemoveLane = actions_.onRemoveLane;
  in.onRemoveSection = actions_.onRemoveSection;
  in.emptyStateBuilder = emptyStateBuilder_;
  in.onDescribeNewWidget = describe_;
  in.isMobile = false;
  in.isEditing = notifier_->isEditMode();
  // The padding is not compared either, which is why setBottomPadding() calls refresh() without
  // the flag.
  in.bottomPadding = bottomPadding_;
  view_->setInputs(std::move(in));
}

}  // namespace vadavuv::home

#include "moc_home_lane_dashboard_view.cpp"
