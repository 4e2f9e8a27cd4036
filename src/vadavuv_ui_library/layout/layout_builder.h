#pragma once

#include <QMargins>
#include <Qt>

#include <initializer_list>
#include <memory>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace vadavuv::ui {

// A screen's layout written as the tree it is:
//
//   Column{Spacing{8}, Margins{16, 12},
//          header,
//          Row{title, Stretch{}, closeButton},
//          LayoutItem(body).stretch(1),
//          LayoutItem(hint).align(Qt::AlignRight)}.attachTo(this);
//
// Margins are zero unless given; the spacing is the style's unless given. A null widget is left
// out (an optional part that is not there). The builder owns nothing: build() hands the layout
// over, attachTo() installs it on a widget, which then owns the layout and its widgets.

// Room between the items (in a grid, between rows and between columns).
struct Spacing {
  int pixels = 0;
};

// Room around the items.
struct Margins {
  Margins(int all) : value(all, all, all, all) {}
  Margins(int horizontal, int vertical) : value(horizontal, vertical, horizontal, vertical) {}
  Margins(int left, int top, int right, int bottom) : value(left, top, right, bottom) {}
  QMargins value;
};

// Room that grows with the layout, by its factor against the other stretches. In a grid it is an
// empty cell that takes what room there is.
struct Stretch {
  int factor = 1;
};

// Fixed room along the layout (in a grid, an empty cell of that size).
struct Space {
  int pixels = 0;
};

// In a grid: the next item starts the next row, in its first column.
struct NewRow {};
inline constexpr NewRow newRow{};

// In a grid: how a column or a row shares the room left over.
struct ColumnStretch {
  int column = 0;
  int factor = 1;
};
struct RowStretch {
  int row = 0;
  int factor = 1;
};

class LayoutBuilder;

// One entry of a builder: a widget, a layout, a nested builder, room, or a setting of the layout.
class LayoutItem {
 public:
  LayoutItem(QWidget* widget);
  LayoutItem(QLayout* layout);
  LayoutItem(const LayoutBuilder& nested);
  LayoutItem(Stretch stretch);
  LayoutItem(Space space);
  LayoutItem(Spacing spacing);
  LayoutItem(Margins margins);
  LayoutItem(NewRow);
  LayoutItem(ColumnStretch stretch);
  LayoutItem(RowStretch stretch);

  // Its share of the room left over in a row or column (not in a grid: see ColumnStretch).
  LayoutItem& stretch(int factor);
  LayoutItem& align(Qt::Alignment alignment);
  // In a grid: how many rows and columns the item covers.
  LayoutItem& span(int rows, int columns);

 private:
  friend class LayoutBuilder;
  enum class Kind { widget, layout, nested, stretch, space, spacing, margins, newRow, columnStretch, rowStretch };

  Kind kind_;
  QWidget* widget_ = nullptr;
  QLayout* layout_ = nullptr;
  std::shared_ptr<const LayoutBuilder> nested_;
  int value_ = 0;
  int index_ = 0;
  QMargins margins_;
  int stretch_ = 0;
  Qt::Alignment alignment_;
  int rowSpan_ = 1;
  int columnSpan_ = 1;
};

class LayoutBuilder {
 public:
  enum class Direction { column, row, grid };

  LayoutBuilder(Direction direction, std::initializer_list<LayoutItem> items);

  // A new layout holding the items, owned by whoever installs it.
  QLayout* build() const;
  // Installs the layout on the widget (which must have none yet) and gives it back.
  QLayout* attachTo(QWidget* widget) const;
  // A new plain widget laid out so.
  QWidget* asWidget(QWidget* parent = nullptr) const;

 private:
  void fillBox(QBoxLayout* box) const;
  void fillGrid(QGridLayout* grid) const;

  Direction direction_;
  std::vector<LayoutItem> items_;
};

// Top to bottom.
class Column : public LayoutBuilder {
 public:
  Column(std::initializer_list<LayoutItem> items) : LayoutBuilder(Direction::column, items) {}
  QVBoxLayout* build() const;
  QVBoxLayout* attachTo(QWidget* widget) const;
};

// Left to right (right to left in a right-to-left language).
class Row : public LayoutBuilder {
 public:
  Row(std::initializer_list<LayoutItem> items) : LayoutBuilder(Direction::row, items) {}
  QHBoxLayout* build() const;
  QHBoxLayout* attachTo(QWidget* widget) const;
};

// Rows of cells, filled left to right; `newRow` starts the next row.
class Grid : public LayoutBuilder {
 public:
  Grid(std::initializer_list<LayoutItem> items) : LayoutBuilder(Direction::grid, items) {}
  QGridLayout* build() const;
  QGridLayout* attachTo(QWidget* widget) const;
};

}  // namespace vadavuv::ui
