#pragma once

#include "features/home/scope/home_dashboard_scope.h"
#include "features/home/tile/home_widget_tile.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vadavuv::ui {
class LaneDashboardView;
}

namespace vadavuv::home {

// The widget menu of a lane tile: refresh, edit, full screen (charts, tables, maps, calendars),
// export, copy and "Copy and describe changes" (not on narrow windows), the width toggle in
// edit mode, remove. Empty when the widget is no longer on the dashboard.
ui::DashboardMenuItems laneTileMenuItems(const std::shared_ptr<HomePageController>& controller,
                                         const HomeDashboardActions& actions, const VadavuvWidgetSpecV2& spec,
                                         bool isEditing, bool isMobile, qint64 laneIndex, qint64 sectionIndex,
                                         QWidget* context);

// The lane view bound to the controller and the dashboard actions; follows the layout notifier.
class HomeLaneDashboardView : public QWidget {
  Q_OBJECT

 public:
  HomeLaneDashboardView(std::shared_ptr<HomePageController> controller, HomeDashboardLayoutNotifier* notifier,
                        HomeDashboardActions actions, TileContentFactory content,
                        std::function<QWidget*(QWidget*)> emptyStateBuilder, QWidget* parent = nullptr);

  ui::LaneDashboardView* view() const { return view_; }
  void setBottomPadding(double padding);
  // "Describe new widget" of a section opens the assistant's creator for it.
  void setDescribeNewWidget(std::function<void(qint64 lane, qint64 section)> describe);

 private:
  // `onlyIfChanged` keeps the tiles when what the lanes show is the same (a reload that read the
  // same file, the loading flag), so a tile is not replaced under the user's hand.
  void refresh(bool onlyIfChanged = false);

  std::shared_ptr<HomePageController> controller_;
  QPointer<HomeDashboardLayoutNotifier> notifier_;
  HomeDashboardActions actions_;
  TileContentFactory content_;
  std::function<QWidget*(QWidget*)> emptyStateBuilder_;
  ui::LaneDashboardView* view_ = nullptr;
  double bottomPadding_ = 0;
  std::function<void(qint64, qint64)> describe_;
  struct Shown {
    std::vector<VadavuvWidgetSpecV2> widgets;
    std::set<qint64> emptyLanes;
    ui::EmptySectionIndices emptySections;
    bool editing;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace vadavuv::home
