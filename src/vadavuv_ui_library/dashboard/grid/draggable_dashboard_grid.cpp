/*
 * Lays tiles out on a grid of columns inside a scroll area and lets them be moved and resized in
 * edit mode. The metric setters end in `relayout`, which turns cells into pixels with
 * `cellGeometry` and moves the host widget around each tile. In edit mode a shield over each tile
 * reports the mouse to `beginDrag`, `dragTo` and `endDrag`. These share `drag_` and `target_`; the
 * canvas paints the target, while `items_` stays unchanged until the drop. The drop pushes other
 * tiles down and reports changed items later, from the event loop.
 */
#include "vadavuv_ui_library/dashboard/grid/draggable_dashboard_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <set>
#include <cmath>

namespace vadavuv::ui {

// The surface the tiles stand on; paints the slots and the target rectangle in edit mode.
class DashboardGridCanvas : public QWidget {
 public:
  // Starts without a parent: the grid hands it to `setWidget`, which takes ownership.
  explicit DashboardGridCanvas(DraggableDashboardGrid* grid) : QWidget(nullptr), grid_(grid) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // Column widths follow the canvas width, so the tiles are placed again at once. This may
    // resize the canvas once more, but its minimum height does not depend on the width, so it
    // settles.
    grid_->relayout(false);
  }
  void paintEvent(QPaintEvent*) override {
    if (!grid_->editing_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor line(Qt::gray);
    line.setAlphaF(0.3);
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::NoBrush);
    const int rows = grid_->rowCount();
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < grid_->columns_; ++c) p.drawRect(grid_->cellGeometry(QRect(c, r, 1, 1)));
    }
    if (grid_->target_) {
      QColor fill(0x21, 0x96, 0xF3);
      fill.setAlphaF(0.3);
      QPainterPath path;
      // Shows the snapped cells where the tile would land, while a moved tile itself follows the
      // pointer freely.
      path.addRoundedRect(grid_->cellGeometry(*grid_->target_), 8, 8);
      p.fillPath(path, fill);
    }
  }

 private:
  DraggableDashboardGrid* grid_;
};

// Over a tile in edit mode: takes the drags, except in the corner of the tile's actions button.
// Not file-local: the item host, declared in the header, holds one.
class EditShield : public QWidget {
 public:
  EditShield(QWidget* parent, std::function<void(Qt::Edges, QPoint)> press, std::function<void(QPoint)> move,
             std::function<void()> release)
      : QWidget(parent), press_(std::move(press)), move_(std::move(move)), release_(std::move(release)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
  }

  // An empty result means the press is inside the tile, which `dragTo` treats as a move instead of
  // a resize.
  Qt::Edges edgesAt(QPoint pos) const {
    const int zone = DraggableDashboardGrid::kResizeZone;
    Qt::Edges edges;
    if (pos.x() < zone) edges |= Qt::LeftEdge;
    if (pos.x() >= width() - zone) edges |= Qt::RightEdge;
    if (pos.y() < zone) edges |= Qt::TopEdge;
    if (pos.y() >= height() - zone) edges |= Qt::BottomEdge;
    // A tile narrower than both zones resizes from its right and bottom only.
    if ((edges & Qt::LeftEdge) && (edges & Qt::RightEdge)) edges &= ~Qt::Edges(Qt::LeftEdge);
    if ((edges & Qt::TopEdge) && (edges & Qt::BottomEdge)) edges &= ~Qt::Edges(Qt::TopEdge);
    return edges;
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int corner = DraggableDashboardGrid::kActionCorner;
    QRegion region(rect());
    // Mouse events outside the mask go to the widget below, which keeps the tile's actions button
    // usable in edit mode.
    region -= QRegion(width() - corner, 0, corner, corner);
    setMask(region);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    pressed_ = true;
    // The edges need a local position, but the drag uses global ones: the shield moves with its
    // tile, so local positions would shift during the drag.
    press_(edgesAt(e->position().toPoint()), e->globalPosition().toPoint());
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The cursor is left alone during a drag, so it keeps the shape it had at the press.
    if (pressed_) {
      move_(e->globalPosition().toPoint());
      return;
    }
    const Qt::Edges edges = edgesAt(e->position().toPoint());
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
      // Left with top, or right with bottom, lies on the falling diagonal; the other two corners
      // lie on the rising one.
      const bool mainDiagonal = ((edges & Qt::LeftEdge) != 0) == ((edges & Qt::TopEdge) != 0);
      setCursor(mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (horizontal) {
      setCursor(Qt::SizeHorCursor);
    } else if (vertical) {
      setCursor(Qt::SizeVerCursor);
    } else {
      setCursor(Qt::OpenHandCursor);
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Letting go of another button during a drag does not end it.
    if (!pressed_ || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    pressed_ = false;
    release_();
  }

 private:
  std::function<void(Qt::Edges, QPoint)> press_;
  std::function<void(QPoint)> move_;
  std::function<void()> release_;
  bool pressed_ = false;
};

class DashboardGridItemHost : public QWidget {
 public:
  DashboardGridItemHost(DraggableDashboardGrid* grid, const QString& id, QWidget* tile, QWidget* parent)
      : QWidget(parent), tile_(tile) {
    if (tile_) tile_->setParent(this);
    shield_ = new EditShield(
        this, [grid, id](Qt::Edges edges, QPoint at) { grid->beginDrag(id, edges, at); },
        [grid](QPoint at) { grid->dragTo(at); }, [grid] { grid->endDrag(); });
    shield_->setVisible(false);
  }
  QWidget* tile() const { return tile_; }
  void setEditing(bool editing) {
    shield_->setVisible(editing);
    if (editing) shield_->raise();
  }
  void moveTo(const QRect& geometry, bool animated) {
    if (!animated) {
      // A running animation would overwrite the geometry set below.
      if (animation_) animation_->stop();
      setGeometry(geometry);
      return;
    }
    if (!animation_) {
      animation_ = new QPropertyAnimation(this, "geometry", this);
      animation_->setDuration(200);
      animation_->setEasingCurve(QEasingCurve::InOutCubic);
    }
    animation_->stop();
    // Starts from where the host is now, so an interrupted move continues without a jump, and a
    // dropped tile glides from the pointer to its cells.
    animation_->setStartValue(this->geometry());
    animation_->setEndValue(geometry);
    animation_->start();
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (tile_) tile_->setGeometry(rect());
    shield_->setGeometry(rect());
  }

 private:
  // Becomes null if the tile is destroyed elsewhere, which `resizeEvent` and `tile` allow for.
  QPointer<QWidget> tile_;
  EditShield* shield_ = nullptr;
  QPropertyAnimation* animation_ = nullptr;
};

DraggableDashboardGrid::DraggableDashboardGrid(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  // The canvas takes the viewport's width and at least its own minimum height, so columns fill the
  // view and taller grids scroll.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  canvas_ = new DashboardGridCanvas(this);
  canvas_->setAutoFillBackground(false);
  setWidget(canvas_);
  viewport()->setAutoFillBackground(false);
}

DraggableDashboardGrid::~DraggableDashboardGrid() = default;

QWidget* DraggableDashboardGrid::canvas() const { return canvas_; }

// Items are fitted to the columns in `setItems`, so the count should be set before the items.
void DraggableDashboardGrid::setSlotCount(int columns) {
  // `columnWidth` divides by this, so it must never be zero.
  columns_ = std::max(1, columns);
  relayout(false);
}

void DraggableDashboardGrid::setSlotHeight(double height) {
  slotHeight_ = std::max(1.0, height);
  relayout(false);
}

void DraggableDashboardGrid::setGridPadding(QMargins padding) {
  padding_ = padding;
  relayout(false);
}

void DraggableDashboardGrid::setSpacing(int spacing) {
  spacing_ = std::max(0, spacing);
  relayout(false);
}

void DraggableDashboardGrid::setEditing(bool editing) {
  if (editing_ == editing) return;
  editing_ = editing;
  if (!editing_) {
    drag_.reset();
    target_.reset();
  }
  for (auto& [id, host] : hosts_) {
    if (host) host->setEditing(editing_);
  }
  // `rowCount` adds spare rows in edit mode, so the height changes with the mode.
  updateCanvasHeight();
  canvas_->update();
}

void DraggableDashboardGrid::setItems(std::vector<DashboardGridItem> items) {
  drag_.reset();
  target_.reset();
  for (auto& [id, host] : hosts_) {
    // Deferred because a host's own event handler may have led here; hiding it clears the canvas
    // straight away.
    if (host) host->deleteLater();
    if (host) host->hide();
  }
  hosts_.clear();
  // One tile per id: a repeated id would replace the first host in the map and leave it on the
  // canvas for good.
  items_.clear();
  std::set<QString> seenItemIds;
  for (auto& item : items) {
    if (seenItemIds.insert(item.id).second) items_.push_back(std::move(item));
  }
  // Must come before the hosts are placed. The order of the list matters: earlier items keep their
  // place and later ones give way.
  placeWithoutOverlaps();
  for (const auto& item : items_) {
    QWidget* tile = builder_ ? builder_(item) : nullptr;
    auto* host = new DashboardGridItemHost(this, item.id, tile, canvas_);
    host->setObjectName(QStringLiteral("dashboardGridItem_") + item.id);
    host->setEditing(editing_);
    // A child added to a parent that is already visible stays hidden until shown.
    host->show();
    hosts_[item.id] = host;
  }
  relayout(false);
}

std::optional<DashboardGridItem> DraggableDashboardGrid::item(const QString& id) const {
  for (const auto& i : items_) {
    if (i.id == id) return i;
  }
  return std::nullopt;
}

QWidget* DraggableDashboardGrid::tile(const QString& id) const {
  auto it = hosts_.find(id);
  return it != hosts_.end() && it->second ? it->second->tile() : nullptr;
}

QWidget* DraggableDashboardGrid::itemHost(const QString& id) const {
  auto it = hosts_.find(id);
  return it != hosts_.end() ? it->second.data() : nullptr;
}

// With a canvas 1000 wide, 10 px of padding on each side, a spacing of 10 and 4 columns, 950 px
// remain, so a column is 237.5 wide.
double DraggableDashboardGrid::columnWidth() const {
  const double inner = canvas_->width() - padding_.left() - padding_.right() - spacing_ * (columns_ - 1);
  return std::max(1.0, inner / columns_);
}

// A span includes the gaps inside it: with columns of 237.5 and a spacing of 10, two columns are
// 485 wide.
QRect DraggableDashboardGrid::cellGeometry(const QRect& cells) const {
  const double cw = columnWidth();
  const double left = padding_.left() + cells.x() * (cw + spacing_);
  const double top = padding_.top() + cells.y() * (slotHeight_ + spacing_);
  const double width = cells.width() * cw + (cells.width() - 1) * spacing_;
  const double height = cells.height() * slotHeight_ + (cells.height() - 1) * spacing_;
  return QRect(int(std::lround(left)), int(std::lround(top)), int(std::lround(width)), int(std::lround(height)));
}

int DraggableDashboardGrid::rowCount() const {
  qint64 rows = 0;
  for (const auto& i : items_) rows = std::max(rows, i.y + i.height);
  // Counting the target lets the canvas grow while a tile is dragged below the last one.
  if (target_) rows = std::max<qint64>(rows, target_->y() + target_->height());
  // Room below the last tile to drag into.
  if (editing_) rows += 3;
  // The cap bounds the canvas height and the number of slots painted in edit mode.
  return int(std::min<qint64>(rows, 10000));
}

void DraggableDashboardGrid::updateCanvasHeight() {
  const int rows = rowCount();
  const int height = padding_.top() + padding_.bottom() + int(std::ceil(rows * slotHeight_ + std::max(0, rows - 1) * spacing_));
  canvas_->setMinimumHeight(height);
}

void DraggableDashboardGrid::relayout(bool animated) {
  updateCanvasHeight();
  for (const auto& item : items_) {
    auto it = hosts_.find(item.id);
    if (it == hosts_.end() || !it->second) continue;
    // The dragged tile belongs to the pointer; placing it here would pull it back to its old
    // cells.
    if (drag_ && drag_->id == item.id) continue;
    it->second->moveTo(cellGeometry(item.cells()), animated && animate_);
  }
  canvas_->update();
}

namespace {

// Tiles that only touch do not overlap: one on rows 0 to 1 leaves row 2 free.
bool overlaps(const DashboardGridItem& a, const DashboardGridItem& b) { return a.cells().intersects(b.cells()); }

}  // namespace

void DraggableDashboardGrid::placeWithoutOverlaps() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto& item = items_[i];
    item.width = std::clamp<qint64>(item.width, std::max<qint64>(1, item.minWidth), columns_);
    // The width is settled first because the last possible column depends on it: with 12 columns,
    // a width of 4 and x = 10 give x = 8.
    item.x = std::clamp<qint64>(item.x, 0, columns_ - item.width);
    item.height = std::max<qint64>(item.height, std::max<qint64>(1, item.minHeight));
    item.y = std::max<qint64>(item.y, 0);
    // Moving down may hit an earlier item that was already checked, so the scan repeats until
    // nothing moves. It ends because y only grows. An item at y = 0 that hits one at y = 0 with
    // height 3 goes to y = 3.
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t j = 0; j < i; ++j) {
        if (overlaps(item, items_[j])) {
          item.y = items_[j].y + items_[j].height;
          moved = true;
        }
      }
    }
  }
}

void DraggableDashboardGrid::beginDrag(const QString& id, Qt::Edges edges, QPoint globalPos) {
  if (!editing_) return;
  const auto found = item(id);
  auto* host = itemHost(id);
  if (!found || !host) return;
  // Keeps the starting cells and pixels, since each step of the drag is computed from them and
  // rounding errors cannot add up.
  drag_ = Drag{id, edges, globalPos, found->cells(), host->geometry()};
  target_ = found->cells();
  host->raise();
  canvas_->update();
}

void DraggableDashboardGrid::dragTo(QPoint globalPos) {
  if (!drag_) return;
  const auto found = item(drag_->id);
  auto* host = itemHost(drag_->id);
  if (!found || !host) return;
  const QPoint delta = globalPos - drag_->start;
  // Snaps to the nearest column: with a column and gap of 247.5 px together, 120 px gives 0 and
  // 130 px gives 1.
  const int dc = int(std::lround(delta.x() / (columnWidth() + spacing_)));
  const int dr = int(std::lround(delta.y() / (slotHeight_ + spacing_)));
  QRect cells = drag_->startCells;
  const int minW = int(std::max<qint64>(1, found->minWidth));
  const int minH = int(std::max<qint64>(1, found->minHeight));
  if (!drag_->edges) {
    cells.moveTo(std::clamp(cells.x() + dc, 0, std::max(0, columns_ - cells.width())), std::max(0, cells.y() + dr));
    host->setGeometry(drag_->startGeometry.translated(delta));
  } else {
    int left = cells.x(), top = cells.y(), right = cells.x() + cells.width(), bottom = cells.y() + cells.height();
    // The opposite edge stays put and limits the resize: with left 2, right 5 and a minimum width
    // of 2, dragging 4 columns right stops at left = 3.
    if (drag_->edges & Qt::LeftEdge) left = std::clamp(left + dc, 0, right - minW);
    if (drag_->edges & Qt::RightEdge) right = std::clamp(right + dc, left + minW, columns_);
    if (drag_->edges & Qt::TopEdge) top = std::clamp(top + dr, 0, bottom - minH);
    // Only the bottom edge has no upper limit, since the grid can grow downwards.
    if (drag_->edges & Qt::BottomEdge) bottom = std::max(bottom + dr, top + minH);
    cells = QRect(left, top, right - left, bottom - top);
    host->setGeometry(cellGeometry(cells));
  }
  target_ = cells;
  updateCanvasHeight();
  canvas_->update();
}

void DraggableDashboardGrid::endDrag() {
  if (!drag_) return;
  const Drag drag = *drag_;
  const QRect cells = target_.value_or(drag.startCells);
  // The drag is cleared before `relayout`, which would otherwise skip the dropped tile; the copy
  // above keeps its id for the search below.
  drag_.reset();
  target_.reset();
  std::vector<DashboardGridItem> before = items_;
  auto moving = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.id == drag.id; });
  if (moving == items_.end()) return;
  moving->x = cells.x();
  moving->y = cells.y();
  moving->width = cells.width();
  moving->height = cells.height();
  // Push what the drop landed on below it, and what that lands on, and so on.
  std::vector<QString> settled{drag.id};
  // Each round settles at most one tile, which then pushes others in turn. A drop at y = 0 with
  // height 2 sends a tile from y = 1 to y = 2; if that one is 2 high, a tile at y = 3 goes to y =
  // 4. No id settles twice, so the rounds run out before the limit.
  for (std::size_t round = 0; round < items_.size() * items_.size() + 1; ++round) {
    bool changed = false;
    for (auto& other : items_) {
      if (std::find(settled.begin(), settled.end(), other.id) != settled.end()) continue;
      for (const QString& id : settled) {
        const auto* fixed = &*std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.id == id; });
        if (overlaps(other, *fixed)) {
          other.y = fixed->y + fixed->height;
          changed = true;
        }
      }
      if (changed) {
        settled.push_back(other.id);
        break;
      }
    }
    if (!changed) break;
  }
  relayout(true);
  std::vector<DashboardGridItem> changedItems;
  // Items are changed in place and never reordered here, so equal indexes refer to the same tile.
  for (std::size_t i = 0; i < items_.size() && i < before.size(); ++i) {
    if (items_[i] != before[i]) changedItems.push_back(items_[i]);
  }
  if (changedItems.empty() || !onChanged_) return;
  QPointer<DraggableDashboardGrid> self(this);
  // Queued because this runs inside the shield's mouse release, and a handler may replace the
  // items and with them that shield. The list is captured by value for the same reason, and `self`
  // is checked before each call in case a handler destroys the grid.
  QMetaObject::invokeMethod(
      this,
      [self, changedItems] {
        if (!self) return;
        for (const auto& item : changedItems) {
          if (self && self->onChanged_) self->onChanged_(item);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace vadavuv::ui

#include "moc_draggable_dashboard_grid.cpp"
