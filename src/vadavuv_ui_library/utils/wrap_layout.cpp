/*
 * Places items in rows, with arrange() serving both to measure and to place. heightForWidth() runs
 * it without applying and setGeometry() runs it with, so the height asked for and the rows laid
 * out follow the same rules.
 */
#include "vadavuv_ui_library/utils/wrap_layout.h"

#include <QWidget>

namespace vadavuv::ui {

WrapLayout::WrapLayout(QWidget* parent, int spacing, int rowSpacing)
    : QLayout(parent), spacing_(spacing), rowSpacing_(rowSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt() returns null once the list is empty, which ends the loop.
WrapLayout::~WrapLayout() {
  while (auto* item = takeAt(0)) delete item;
}

void WrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* WrapLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

QSize WrapLayout::minimumSize() const {
  QSize size;
  // The widest and the tallest item set the minimum, since each can have a row to itself.
  for (const auto* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Prefers all items side by side in one row.
QSize WrapLayout::sizeHint() const {
  int w = 0;
  int h = 0;
  for (const auto* item : items_) {
    const QSize s = item->sizeHint();
    w += s.width() + (w > 0 ? spacing_ : 0);
    h = std::max(h, s.height());
  }
  return {w, h};
}

void WrapLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (auto* item : items_) {
    // Hidden widgets take neither room nor spacing.
    if (item->widget() && item->widget()->isHidden()) continue;
    const QSize s = item->sizeHint();
    // The first item of a row stays even when too wide. At width 100 and spacing 4, items of 40,
    // 40 and 20 start at 0, 44 and 88; the last would end at 108, so it wraps.
    if (x > area.x() && x + s.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + rowSpacing_;
      rowHeight = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), s));
    x += s.width() + spacing_;
    rowHeight = std::max(rowHeight, s.height());
  }
  // y already includes the top margin, so only the bottom one is added.
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace vadavuv::ui
