/*
 * Places items in rows that wrap at the available width. One routine, arrange(), both measures and
 * places: heightForWidth() runs it without applying, setGeometry() with, so the height asked for
 * and the rows laid out agree. Hidden widgets are skipped in each pass.
 */
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace vadavuv::ui {

namespace {
bool flowItemHidden(const QLayoutItem* item) { return item->widget() && item->widget()->isHidden(); }
}  // namespace

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), hSpacing_(horizontalSpacing), vSpacing_(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not their widgets: deleting a QWidgetItem leaves its widget alive.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

QSize FlowLayout::minimumSize() const {
  QSize size(0, 0);
  for (const QLayoutItem* item : items_) {
    if (!flowItemHidden(item)) size = size.expandedTo(item->minimumSize());
  }
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  int w = 0;
  int h = 0;
  bool first = true;
  for (const QLayoutItem* item : items_) {
    if (flowItemHidden(item)) continue;
    const QSize s = item->sizeHint();
    w += s.width() + (first ? 0 : hSpacing_);
    h = std::max(h, s.height());
    first = false;
  }
  const QMargins m = contentsMargins();
  return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  for (QLayoutItem* item : items_) {
    if (flowItemHidden(item)) continue;
    const QSize s = item->sizeHint();
    // The first item of a line stays there even when too wide. right() is x + width - 1, hence the
    // + 1: in an area 100 wide from 0, a 40 wide item at 60 ends at 100 and fits.
    if (x > area.x() && x + s.width() > area.right() + 1) {
      x = area.x();
      y += lineHeight + vSpacing_;
      lineHeight = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), s));
    x += s.width() + hSpacing_;
    lineHeight = std::max(lineHeight, s.height());
  }
  // y already includes the top margin, so only the bottom one is added.
  return y + lineHeight - rect.y() + m.bottom();
}

}  // namespace vadavuv::ui
