#pragma once

#include "features/home/grid/dashboard_grid_layout.h"
#include "features/home/scope/home_dashboard_scope.h"
#include "features/home/tile/home_widget_tile.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QStackedLayout;

namespace vadavuv::ui {
class DraggableDashboardGrid;
class DashboardWidgetWithActionButtons;
struct DashboardGridItem;
}  // namespace vadavuv::ui

namespace vadavuv::home {

// The grid view of a grid dashboard at desktop widths (phone widths get the phone list): one
// draggable, resizable item per widget on whole cells. In edit mode a move or resize is written
// into the widget's layout; outside it the moved position is only remembered while the widget
// stays on the shown dashboard.
class DashboardGrid : public QWidget {
  Q_OBJECT

 public:
  DashboardGrid(std::shared_ptr<HomePageController> controller, HomeDashboardLayoutNotifier* notifier,
                HomeDashboardActions actions, TileContentFactory content,
                std::function<QWidget*(QWidget* parent)> emptyStateBuilder, QWidget* parent = nullptr);
  ~DashboardGrid() override;

  void setBottomPadding(double padding);
  double bottomPadding() const { return bottomPadding_; }
  ui::DraggableDashboardGrid* grid() const { return grid_; }
  int columns() const { return cachedColumns_; }
  bool showsEmptyState() const;
  bool showsLoading() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  int calculateColumns();
  void handlePositionChanged(const ui::DashboardGridItem& item);

  std::shared_ptr<HomePageController> controller_;
  QPointer<HomeDashboardLayoutNotifier> notifier_;
  HomeDashboardActions actions_;
  TileContentFactory content_;
  std::function<QWidget*(QWidget*)> emptyStateBuilder_;
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* empty_ = nullptr;
  ui::DraggableDashboardGrid* grid_ = nullptr;
  std::map<QString, QPointer<ui::DashboardWidgetWithActionButtons>> tiles_;
  double bottomPadding_ = 0;
  std::optional<int> lastWidth_;
  int cachedColumns_ = 8;
  std::optional<int> lastColumns_;
  std::optional<std::vector<VadavuvWidgetSpecV2>> lastWidgets_;
  QString lastDashboardName_;
  std::map<QString, GridCellRect> positionCache_;
};

}  // namespace vadavuv::home
