/*
 * Shows one dashboard as a draggable grid, with a stack that switches between a spinner, an empty
 * state and the grid itself. rebuild() brings the page up to date: it runs at construction, on the
 * notifier's change signal and when a resize changes the column count. Moves travel the other way,
 * from the grid through handlePositionChanged() into a position cache and, in edit mode, into the
 * controller's widget edits. The cache outranks the stored layout when items are placed, so a
 * moved tile keeps its place across rebuilds.
 */
#include "features/home/grid/dashboard_grid.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"
#include "vadavuv_ui_library/dashboard/grid/draggable_dashboard_grid.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QStackedLayout>

#include <cmath>

namespace vadavuv::home {

// The notifier may be null; state is then read straight from the controller, and rebuild() has no
// change signal to run on.
DashboardGrid::DashboardGrid(std::shared_ptr<HomePageController> controller, HomeDashboardLayoutNotifier* notifier,
                             HomeDashboardActions actions, TileContentFactory content,
                             std::function<QWidget*(QWidget*)> emptyStateBuilder, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      notifier_(notifier),
      actions_(std::move(actions)),
      content_(std::move(content)),
      emptyStateBuilder_(std::move(emptyStateBuilder)) {
  setObjectName(QStringLiteral("dashboardGrid"));
  stack_ = new QStackedLayout(this);
  auto* loadingBox = new QWidget(this);
  auto* spinner = new ui::VadavuvIconSvgBouncySpinAnimated(loadingBox);
  spinner->setFixedSize(48, 48);
  auto* loadingLayout = new QVBoxLayout(loadingBox);
  loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
  loading_ = loadingBox;
  stack_->addWidget(loading_);
  grid_ = new ui::DraggableDashboardGrid(this);
  grid_->setSpacing(8);
  grid_->setOnItemChanged([this](const ui::DashboardGridItem& item) { handlePositionChanged(item); });
  stack_->addWidget(grid_);
  if (notifier_) connect(notifier_, &HomeDashboardLayoutNotifier::changed, this, &DashboardGrid::rebuild);
  controller_->scroller().setScrollArea(grid_);
  // This comes last because rebuild() uses the stack, the spinner and the grid made above.
  rebuild();
}

DashboardGrid::~DashboardGrid() = default;

bool DashboardGrid::showsEmptyState() const { return empty_ && stack_->currentWidget() == empty_; }
bool DashboardGrid::showsLoading() const { return stack_->currentWidget() == loading_; }

void DashboardGrid::setBottomPadding(double padding) {
  bottomPadding_ = padding;
  // The padding is added to the grid's own 8 pixel margin and rounded: 95.6 gives a bottom margin
  // of 8 + 96 = 104.
  grid_->setGridPadding(QMargins(8, 8, 8, 8 + int(std::lround(bottomPadding_))));
}

int DashboardGrid::calculateColumns() {
  const int width = this->width();
  // Width changes of up to 20 pixels since the last calculation keep the column count, so small
  // resizes don't reflow the tiles. The grid's own width triggers the calculation, but the count
  // itself comes from the window's width.
  if (!lastWidth_ || std::abs(width - *lastWidth_) > 20) {
    lastWidth_ = width;
    const QWidget* w = window();
    cachedColumns_ = dashboardGridColumns(w ? w->width() : width, false);
  }
  return cachedColumns_;
}

void DashboardGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int before = cachedColumns_;
  calculateColumns();
  // With the same column count the tiles are kept and only the row height follows the new width.
  if (cachedColumns_ != before) rebuild();
  else grid_->setSlotHeight(dashboardGridSlotHeight(controller_->currentDashboardWidgets(), width()));
}

void DashboardGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The controller's scroller works on one scroll area, so a grid that is shown again registers
  // itself anew.
  controller_->scroller().setScrollArea(grid_);
}

void DashboardGrid::rebuild() {
  const bool editing = notifier_ ? notifier_->isEditMode() : controller_->dashboards().isEditMode();
  const bool loading = notifier_ ? notifier_->isLoading() : controller_->dashboards().isLoading();
  const auto& dashboard = notifier_ ? notifier_->dashboard() : controller_->selectedDashboard();
  if (loading) {
    // Returning here leaves the caches untouched, so remembered positions outlast a reload of the
    // same dashboard.
    stack_->setCurrentWidget(loading_);
    return;
  }
  const std::vector<VadavuvWidgetSpecV2> widgets = dashboard ? dashboard->widgets : std::vector<VadavuvWidgetSpecV2>{};
  const QString name = dashboard ? dashboard->name : QString();
  if (name != lastDashboardName_) {
    // Another dashboard starts a fresh grid.
    lastDashboardName_ = name;
    // Remembered positions belong to the dashboard that was shown. Resetting lastWidgets_ forces
    // the items to be built even if the new list equals the old one.
    positionCache_.clear();
    lastWidgets_.reset();
  }
  if (widgets.empty()) {
    // The empty state is made the first time it is needed and then reused.
    if (!empty_) {
      empty_ = emptyStateBuilder_ ? emptyStateBuilder_(this) : new QWidget(this);
      stack_->addWidget(empty_);
    }
    stack_->setCurrentWidget(empty_);
    // Recording the empty list makes the next non-empty one differ from it, so the grid is filled
    // again even when the same widgets come back.
    lastWidgets_ = widgets;
    return;
  }
  stack_->setCurrentWidget(grid_);
  const int columns = calculateColumns();
  grid_->setSlotCount(columns);
  grid_->setSlotHeight(dashboardGridSlotHeight(widgets, width()));
  grid_->setGridPadding(QMargins(8, 8, 8, 8 + int(std::lround(bottomPadding_))));
  grid_->setEditing(editing);
  // Existing tiles are switched in place, because a change of edit mode alone returns below
  // without rebuilding them. The pointers are guarded, so a tile that was deleted meanwhile is
  // skipped.
  for (auto& [id, tile] : tiles_) {
    if (tile) tile->setEditing(editing);
  }
  // Unless the widgets or the column count changed, the items stay as they are, and so do the
  // tiles with their content.
  if (lastWidgets_ && lastColumns_ == columns && *lastWidgets_ == widgets) return;

  const auto remembered = positionCache_;
  tiles_.clear();
  std::vector<ui::DashboardGridItem> items;
  for (const auto& spec : widgets) {
    auto it = remembered.find(spec.id);
    const GridCellRect r = gridRectForSpec(spec, columns, false,
                                           it == remembered.end() ? std::nullopt : std::optional<GridCellRect>(it->second));
    items.push_back({spec.id, r.x, r.y, r.width, r.height, 1, 1});
  }
  std::weak_ptr<HomePageController> weak = controller_;
  // The builder holds its own copy of the widgets, so the specs it looks up stay valid whenever
  // the grid asks for a tile. It is set before setItems(), so the new items meet the new builder.
  grid_->setItemBuilder([this, widgets, editing](const ui::DashboardGridItem& item) -> QWidget* {
    const auto* spec = findWidget(widgets, item.id);
    if (!spec) return nullptr;
    auto* tile = buildHomeWidgetTile(controller_, actions_, content_, *spec, editing, false);
    tiles_[item.id] = tile;
    return tile;
  });
  grid_->setItems(std::move(items));
  lastColumns_ = columns;
  lastWidgets_ = widgets;
  // Positions of widgets that left the dashboard are dropped. erase() returns the next iterator,
  // so the loop header must not advance it.
  for (auto it = positionCache_.begin(); it != positionCache_.end();) {
    it = findWidget(widgets, it->first) ? std::next(it) : positionCache_.erase(it);
  }
}

void DashboardGrid::handlePositionChanged(const ui::DashboardGridItem& item) {
  const auto& widgets = controller_->currentDashboardWidgets();
  for (auto it = positionCache_.begin(); it != positionCache_.end();) {
    it = findWidget(widgets, it->first) ? std::next(it) : positionCache_.erase(it);
  }
  const auto* spec = findWidget(widgets, item.id);
  // A move can be reported for a widget that is no longer on the dashboard; it is ignored.
  if (!spec) return;
  positionCache_[item.id] = {item.x, item.y, item.width, item.height};
  // Outside edit mode the move stops at the cache and never reaches the stored layout.
  if (!controller_->dashboards().isEditMode()) return;
  controller_->widgetEdits().updateWidget(
      spec->copyWithLayout({.x = item.x, .y = item.y, .width = item.width, .height = item.height}), item.id);
}

}  // namespace vadavuv::home

#include "moc_dashboard_grid.cpp"
