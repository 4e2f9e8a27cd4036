/*
 * Turns a list of layout entries into Qt layouts. Each LayoutItem records its kind and the few
 * fields that kind uses; build() makes the box or grid and walks the entries in order, calling
 * itself for nested builders, so a tree of builders becomes a tree of layouts. Nothing is created
 * in Qt until build(), attachTo() or asWidget() runs. Settings such as spacing and margins apply
 * to the whole layout wherever they stand in the list, and the last one wins.
 */
#include "vadavuv_ui_library/layout/layout_builder.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace vadavuv::ui {

LayoutItem::LayoutItem(QWidget* widget) : kind_(Kind::widget), widget_(widget) {}
LayoutItem::LayoutItem(QLayout* layout) : kind_(Kind::layout), layout_(layout) {}
// Keeps a copy, since the nested builder may be a temporary that dies before build() runs. Copies
// of this item share that one copy, which is const.
LayoutItem::LayoutItem(const LayoutBuilder& nested)
    : kind_(Kind::nested), nested_(std::make_shared<const LayoutBuilder>(nested)) {}
LayoutItem::LayoutItem(Stretch stretch) : kind_(Kind::stretch), value_(stretch.factor) {}
LayoutItem::LayoutItem(Space space) : kind_(Kind::space), value_(space.pixels) {}
LayoutItem::LayoutItem(Spacing spacing) : kind_(Kind::spacing), value_(spacing.pixels) {}
LayoutItem::LayoutItem(Margins margins) : kind_(Kind::margins), margins_(margins.value) {}
LayoutItem::LayoutItem(NewRow) : kind_(Kind::newRow) {}
// index_ is the column or row number, counted from 0 as QGridLayout does.
LayoutItem::LayoutItem(ColumnStretch stretch) : kind_(Kind::columnStretch), value_(stretch.factor), index_(stretch.column) {}
LayoutItem::LayoutItem(RowStretch stretch) : kind_(Kind::rowStretch), value_(stretch.factor), index_(stretch.row) {}

LayoutItem& LayoutItem::stretch(int factor) {
  stretch_ = factor;
  return *this;
}

LayoutItem& LayoutItem::align(Qt::Alignment alignment) {
  alignment_ = alignment;
  return *this;
}

LayoutItem& LayoutItem::span(int rows, int columns) {
  // A span below 1 counts as 1; QGridLayout reads -1 as reaching to the edge, and fillGrid() could
  // not advance its column by that.
  rowSpan_ = std::max(1, rows);
  columnSpan_ = std::max(1, columns);
  return *this;
}

LayoutBuilder::LayoutBuilder(Direction direction, std::initializer_list<LayoutItem> items)
    : direction_(direction), items_(items) {}

// Each call makes new layouts for this builder and its nested ones, but the widgets and ready-made
// layouts in the list are the same objects each time.
QLayout* LayoutBuilder::build() const {
  QLayout* layout = nullptr;
  if (direction_ == Direction::grid) {
    auto* grid = new QGridLayout;
    // Zeroed before the filling, so that a Margins entry can still replace it.
    grid->setContentsMargins(0, 0, 0, 0);
    fillGrid(grid);
    layout = grid;
  } else {
    QBoxLayout* box = direction_ == Direction::column ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                      : static_cast<QBoxLayout*>(new QHBoxLayout);
    box->setContentsMargins(0, 0, 0, 0);
    fillBox(box);
    layout = box;
  }
  return layout;
}

QLayout* LayoutBuilder::attachTo(QWidget* widget) const {
  QLayout* layout = build();
  // Setting the layout also makes the widgets in it children of this widget.
  widget->setLayout(layout);
  return layout;
}

QWidget* LayoutBuilder::asWidget(QWidget* parent) const {
  auto* widget = new QWidget(parent);
  attachTo(widget);
  return widget;
}

void LayoutBuilder::fillBox(QBoxLayout* box) const {
  for (const LayoutItem& item : items_) {
    switch (item.kind_) {
      case LayoutItem::Kind::widget:
        if (item.widget_) box->addWidget(item.widget_, item.stretch_, item.alignment_);
        break;
      case LayoutItem::Kind::layout:
      case LayoutItem::Kind::nested: {
        QLayout* inner = item.layout_ ? item.layout_ : item.nested_ ? item.nested_->build() : nullptr;
        if (!inner) break;
        box->addLayout(inner, item.stretch_);
        // QBoxLayout::addLayout() takes no alignment, so it is set afterwards, once the layout is
        // in the box.
        if (item.alignment_) box->setAlignment(inner, item.alignment_);
        break;
      }
      case LayoutItem::Kind::stretch:
        box->addStretch(item.value_);
        break;
      case LayoutItem::Kind::space:
        box->addSpacing(item.value_);
        break;
      case LayoutItem::Kind::spacing:
        box->setSpacing(item.value_);
        break;
      case LayoutItem::Kind::margins:
        box->setContentsMargins(item.margins_);
        break;
      case LayoutItem::Kind::newRow:
      case LayoutItem::Kind::columnStretch:
      case LayoutItem::Kind::rowStretch:
        break;  // a grid's alone
    }
  }
}

void LayoutBuilder::fillGrid(QGridLayout* grid) const {
  int row = 0;
  int column = 0;
  for (const LayoutItem& item : items_) {
    switch (item.kind_) {
      case LayoutItem::Kind::widget:
        if (!item.widget_) break;
        grid->addWidget(item.widget_, row, column, item.rowSpan_, item.columnSpan_, item.alignment_);
        // The next item goes just past the span: one at column 0 covering 2 is followed by column
        // 2. A null widget breaks out above and uses no cell.
        column += item.columnSpan_;
        break;
      case LayoutItem::Kind::layout:
      case LayoutItem::Kind::nested: {
        QLayout* inner = item.layout_ ? item.layout_ : item.nested_ ? item.nested_->build() : nullptr;
        if (!inner) break;
        grid->addLayout(inner, row, column, item.rowSpan_, item.columnSpan_, item.alignment_);
        column += item.columnSpan_;
        break;
      }
      case LayoutItem::Kind::stretch:
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), row, column++);
        break;
      case LayoutItem::Kind::space:
        grid->addItem(new QSpacerItem(item.value_, item.value_, QSizePolicy::Fixed, QSizePolicy::Fixed), row, column++);
        break;
      case LayoutItem::Kind::spacing:
        grid->setSpacing(item.value_);
        break;
      case LayoutItem::Kind::margins:
        grid->setContentsMargins(item.margins_);
        break;
      case LayoutItem::Kind::newRow:
        // Steps one row whatever was spanned: cells covered from the row above are not skipped.
        ++row;
        column = 0;
        break;
      case LayoutItem::Kind::columnStretch:
        grid->setColumnStretch(item.index_, item.value_);
        break;
      case LayoutItem::Kind::rowStretch:
        grid->setRowStretch(item.index_, item.value_);
        break;
    }
  }
}

// The casts hold because the constructor of each class fixes the direction that decides which
// layout build() makes.
QVBoxLayout* Column::build() const { return static_cast<QVBoxLayout*>(LayoutBuilder::build()); }
QVBoxLayout* Column::attachTo(QWidget* widget) const { return static_cast<QVBoxLayout*>(LayoutBuilder::attachTo(widget)); }
QHBoxLayout* Row::build() const { return static_cast<QHBoxLayout*>(LayoutBuilder::build()); }
QHBoxLayout* Row::attachTo(QWidget* widget) const { return static_cast<QHBoxLayout*>(LayoutBuilder::attachTo(widget)); }
QGridLayout* Grid::build() const { return static_cast<QGridLayout*>(LayoutBuilder::build()); }
QGridLayout* Grid::attachTo(QWidget* widget) const { return static_cast<QGridLayout*>(LayoutBuilder::attachTo(widget)); }

}  // namespace vadavuv::ui
