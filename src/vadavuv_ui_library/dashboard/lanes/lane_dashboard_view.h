#pragma once

#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/dashboard/lanes/lane_moves.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace vadavuv::ui {

// What the lane view shows and whom it tells; it knows nothing of the dashboard files.
struct LaneDashboardInputs {
  std::vector<VadavuvWidgetSpecV2> widgets;
  std::set<qint64> emptyLaneIndices;
  EmptySectionIndices emptySectionIndices;
  // The content of a tile.
  std::function<QWidget*(const VadavuvWidgetSpecV2&, QWidget* parent)> widgetBuilder;
  // (document, isEditing, isMobile, laneIndex, sectionIndex): the tile's menu entries.
  std::function<DashboardMenuItems(const VadavuvWidgetSpecV2&, bool, bool, qint64, qint64)> menuItemBuilder;
  std::function<void(QWidget* context, const DashboardMenuItems&, const QRect& anchor)> contextMenuBuilder;
  std::function<void(qint64 lane, qint64 section, bool addAtTop)> onAddWidgetToSection;
  std::function<void(qint64 lane)> onAddSection;
  std::function<void(std::optional<qint64> atIndex)> onAddLane;
  std::function<void(const VadavuvWidgetSpecV2&)> onModifyWidget;
  std::function<void(const QString& widgetId)> onRemoveWidget;
  std::function<void(qint64 lane)> onRemoveLane;
  std::function<void(qint64 lane, qint64 section)> onRemoveSection;
  // The assistant's creator for a place ("Describe new widget"); absent: no such button.
  std::function<void(qint64 lane, qint64 section)> onDescribeNewWidget;
  // What a dashboard without lanes shows.
  std::function<QWidget*(QWidget* parent)> emptyStateBuilder;
  bool isMobile = false;
  bool isEditing = false;
  double bottomPadding = 0;
};

// Lane sizes for a view width: lanes per row and the width of one lane.
struct LaneGeometry {
  int lanesPerRow = 1;
  double laneWidth = 0;
  bool stacked = false;
};
// Stacked at 600 or less (or on phones); else floor(W / 496) lanes per row (at least one) of
// (W - 16 n) / n, never narrower than 480.
LaneGeometry laneGeometryForWidth(double width, bool isMobile);

// The height a tile of this view gets in a lane (notes and markdown: at least 100, by content).
std::optional<int> laneTileHeight(WidgetView view);
// The same for one widget: a progress ring stands 250 high, as its title and ring need.
std::optional<int> laneTileHeight(const VadavuvWidgetSpecV2& spec);

// Lanes side by side in rows (or stacked on narrow views), each a column of sections, each
// section rows of full or paired half-width tiles. In edit mode: "+ Add Lane", "Add Section",
// per-section add buttons, delete controls and the arrow bar on every tile.
class LaneDashboardView : public QScrollArea {
  Q_OBJECT

 public:
  explicit LaneDashboardView(LaneDashboardInputs inputs, QWidget* parent = nullptr);
  ~LaneDashboardView() override;

  void setInputs(LaneDashboardInputs inputs);
  const LaneDashboardInputs& inputs() const { return inputs_; }
  LaneGeometry geometry() const { return geometry_; }
  // Deleting asks first when the lane has sections (or the section has widgets).
  void deleteLane(qint64 lane, bool confirmed);
  void deleteSection(qint64 lane, qint64 section, bool confirmed);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  QWidget* buildLane(const DashboardLaneRenderable& lane, double laneWidth, bool stacked, QWidget* parent);
  QWidget* buildSection(const DashboardSection& section, double laneWidth, bool stacked, QWidget* parent);
  QWidget* buildTile(const DashboardSectionWidget& item, qint64 lane, qint64 section, int width, QWidget* parent);

  LaneDashboardInputs inputs_;
  LaneGeometry geometry_;
  int builtForWidth_ = -1;
  bool rebuildQueued_ = false;
};

// The arrow bar over a lane tile in edit mode.
class LaneArrowButtons : public QWidget {
  Q_OBJECT

 public:
  LaneArrowButtons(VadavuvWidgetSpecV2 spec, DashboardSectionWidget sectionWidget,
                   std::vector<VadavuvWidgetSpecV2> widgets, qint64 laneIndex, qint64 sectionIndex, bool isMobile,
                   std::function<void(const VadavuvWidgetSpecV2&)> onModifyWidget,
                   std::function<void(std::optional<qint64>)> onAddLane, QWidget* parent = nullptr);

  void press(const QString& tooltip);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void apply(const LaneMoveResult& result);

  VadavuvWidgetSpecV2 spec_;
  DashboardSectionWidget sectionWidget_;
  std::vector<VadavuvWidgetSpecV2> widgets_;
  qint64 lane_;
  qint64 section_;
  bool isMobile_;
  std::function<void(const VadavuvWidgetSpecV2&)> onModifyWidget_;
  std::function<void(std::optional<qint64>)> onAddLane_;
  std::vector<std::pair<QString, std::function<void()>>> actions_;
};

}  // namespace vadavuv::ui
