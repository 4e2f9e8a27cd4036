#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::ui {

// One item of the grid in whole cells.
struct DashboardGridItem {
  QString id;
  qint64 x = 0;
  qint64 y = 0;
  qint64 width = 1;
  qint64 height = 1;
  qint64 minWidth = 1;
  qint64 minHeight = 1;

  QRect cells() const { return QRect(int(x), int(y), int(width), int(height)); }
  bool operator==(const DashboardGridItem&) const = default;
};

class DashboardGridCanvas;
class DashboardGridItemHost;

// A scrolling grid of tiles on whole cells. In edit mode the user drags a tile to move it and
// drags within 20 px of its border to resize it; the slot grid and the target rectangle are
// painted behind the tiles. Tiles keep the rows they are given; an item that overlaps one
// placed before it goes down until it fits, and a drop pushes the tiles it lands on below it.
class DraggableDashboardGrid : public QScrollArea {
  Q_OBJECT

 public:
  using ItemBuilder = std::function<QWidget*(const DashboardGridItem&)>;
  using ItemChanged = std::function<void(const DashboardGridItem&)>;

  static constexpr int kResizeZone = 20;
  // The corner of a tile (from its top right) where its own actions button takes the pointer.
  static constexpr int kActionCorner = 40;

  explicit DraggableDashboardGrid(QWidget* parent = nullptr);
  ~DraggableDashboardGrid() override;

  void setSlotCount(int columns);
  int slotCount() const { return columns_; }
  void setSlotHeight(double height);
  double slotHeight() const { return slotHeight_; }
  void setGridPadding(QMargins padding);
  void setSpacing(int spacing);
  void setEditing(bool editing);
  bool isEditing() const { return editing_; }
  void setAnimationsEnabled(bool enabled) { animate_ = enabled; }
  void setItemBuilder(ItemBuilder builder) { builder_ = std::move(builder); }
  // Called once per item whose cells changed when a drag or resize ends, after the event.
  void setOnItemChanged(ItemChanged onChanged) { onChanged_ = std::move(onChanged); }

  // Replaces every item and builds its tile.
  void setItems(std::vector<DashboardGridItem> items);
  const std::vector<DashboardGridItem>& items() const { return items_; }
  std::optional<DashboardGridItem> item(const QString& id) const;
  QWidget* tile(const QString& id) const;
  // The host of a tile (the widget that takes the drags in edit mode).
  QWidget* itemHost(const QString& id) const;
  QWidget* canvas() const;

  // Pixel rectangle of a cell rectangle on the canvas.
  QRect cellGeometry(const QRect& cells) const;
  double columnWidth() const;

 private:
  friend class DashboardGridCanvas;
  friend class DashboardGridItemHost;

  void relayout(bool animated);
  void updateCanvasHeight();
  void placeWithoutOverlaps();
  void beginDrag(const QString& id, Qt::Edges edges, QPoint globalPos);
  void dragTo(QPoint globalPos);
  void endDrag();
  int rowCount() const;

  DashboardGridCanvas* canvas_ = nullptr;
  std::vector<DashboardGridItem> items_;
  std::map<QString, QPointer<DashboardGridItemHost>> hosts_;
  ItemBuilder builder_;
  ItemChanged onChanged_;
  int columns_ = 12;
  double slotHeight_ = 100;
  QMargins padding_{8, 8, 8, 8};
  int spacing_ = 8;
  bool editing_ = false;
  bool animate_ = true;

  struct Drag {
    QString id;
    Qt::Edges edges;
    QPoint start;
    QRect startCells;
    QRect startGeometry;
  };
  std::optional<Drag> drag_;
  std::optional<QRect> target_;
};

}  // namespace vadavuv::ui
