/*
 * Builds layouts from braced lists of settings and items, then reads the finished Qt layout back
 * item by item. A list ends in one of three ways: attachTo installs the layout on a host widget,
 * build returns a layout that belongs to no widget, and asWidget wraps it in a new holder widget.
 * The boxes and labels start without a parent and get one when their layout is installed, so a
 * host on the stack deletes them with itself.
 */
#include "vadavuv_ui_library/layout/layout_builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

// The fixed size keeps a layout from stretching the box, so tests can count on its width. It has
// no parent: the caller must put it in an installed layout or delete it.
QWidget* box(int w, int h) {
  auto* widget = new QWidget;
  widget->setFixedSize(w, h);
  return widget;
}

TEST(LayoutBuilder, AColumnHoldsItsItemsInOrderWithTheRoomAndStretchGiven) {
  QWidget host;
  QWidget* top = box(10, 10);
  auto* middle = new QLabel(QStringLiteral("middle"));
  QWidget* bottom = box(10, 10);
  // The null stands between two real items, so if it were inserted, the count and the indexes
  // checked below would shift.
  QWidget* missing = nullptr;
  QVBoxLayout* column = Column{Spacing{7}, Margins{1, 2, 3, 4}, top, missing, Space{5},
                               LayoutItem(middle).stretch(2).align(Qt::AlignRight), Stretch{3}, bottom}
                            .attachTo(&host);

  ASSERT_EQ(host.layout(), column);
  EXPECT_EQ(column->spacing(), 7);
  EXPECT_EQ(column->contentsMargins(), QMargins(1, 2, 3, 4));
  // The null widget is left out; the fixed space and the stretch are items of their own.
  ASSERT_EQ(column->count(), 5);
  EXPECT_EQ(column->itemAt(0)->widget(), top);
  ASSERT_NE(column->itemAt(1)->spacerItem(), nullptr);
  // A fixed space has no widget, so its 5 pixels are read from the size hint of its spacer, along
  // the column's direction.
  EXPECT_EQ(column->itemAt(1)->sizeHint().height(), 5);
  EXPECT_EQ(column->itemAt(2)->widget(), middle);
  EXPECT_EQ(column->stretch(2), 2);
  EXPECT_EQ(column->itemAt(2)->alignment(), Qt::AlignRight);
  ASSERT_NE(column->itemAt(3)->spacerItem(), nullptr);
  EXPECT_EQ(column->stretch(3), 3);
  EXPECT_EQ(column->itemAt(4)->widget(), bottom);
  // Installed, the layout's widgets are the host's children.
  EXPECT_EQ(top->parentWidget(), &host);
  EXPECT_EQ(middle->parentWidget(), &host);
}

TEST(LayoutBuilder, MarginsAreZeroAndTheSpacingTheStylesUnlessGiven) {
  // Never installed or configured, this layout reports the style's own spacing, so the comparison
  // holds whatever the style in use.
  QHBoxLayout plain;
  // A layout that is no widget's does not own its widgets: this one is the test's to delete.
  std::unique_ptr<QWidget> item(box(5, 5));
  QHBoxLayout* row = Row{item.get()}.build();
  EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(row->spacing(), plain.spacing());
  // Deleting a layout leaves its widgets alone, so the box is freed once, by its unique_ptr.
  delete row;

  const struct {
    Margins given;
    QMargins expected;
  } cases[] = {{Margins{6}, {6, 6, 6, 6}}, {Margins{16, 8}, {16, 8, 16, 8}}, {Margins{1, 2, 3, 4}, {1, 2, 3, 4}}};
  // One margin goes to all four sides and two go to left and right, then top and bottom:
  // Margins{16, 8} gives left 16, top 8, right 16, bottom 8.
  for (const auto& c : cases) {
    QVBoxLayout* column = Column{c.given}.build();
    EXPECT_EQ(column->contentsMargins(), c.expected);
    delete column;
  }
}

TEST(LayoutBuilder, NestedBuildersBecomeInnerLayoutsWithTheirOwnStretch) {
  QWidget host;
  QWidget* title = box(10, 10);
  QWidget* close = box(10, 10);
  QWidget* body = box(10, 10);
  // A nested builder can stand in the list as it is, or inside a LayoutItem when it needs a
  // stretch in the outer column, here 4 for the row holding the body.
  Column{Row{Spacing{3}, title, Stretch{}, close}, LayoutItem(Row{body}).stretch(4), Grid{box(1, 1)}}.attachTo(&host);

  auto* column = qobject_cast<QVBoxLayout*>(host.layout());
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->count(), 3);
  // For an item that holds a widget or a spacer, layout() is null, so the cast also proves that
  // the row became a real inner layout.
  auto* header = qobject_cast<QHBoxLayout*>(column->itemAt(0)->layout());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->spacing(), 3);
  EXPECT_EQ(header->contentsMargins(), QMargins(0, 0, 0, 0));
  ASSERT_EQ(header->count(), 3);
  EXPECT_EQ(header->itemAt(0)->widget(), title);
  EXPECT_EQ(header->itemAt(2)->widget(), close);
  auto* bodyRow = qobject_cast<QHBoxLayout*>(column->itemAt(1)->layout());
  ASSERT_NE(bodyRow, nullptr);
  EXPECT_EQ(bodyRow->itemAt(0)->widget(), body);
  EXPECT_EQ(column->stretch(1), 4);
  EXPECT_NE(qobject_cast<QGridLayout*>(column->itemAt(2)->layout()), nullptr);
  // Layouts are never the parent of a widget: even one in an inner row belongs to the widget that
  // hosts the outermost layout.
  EXPECT_EQ(close->parentWidget(), &host);
}

TEST(LayoutBuilder, AGridFillsRowsLeftToRightAndSpansCells) {
  QWidget host;
  QWidget* a = box(10, 10);
  QWidget* b = box(10, 10);
  QWidget* wide = box(10, 10);
  QWidget* c = box(10, 10);
  // Here a and b take columns 0 and 1 of row 0, newRow moves on to row 1, and wide covers columns
  // 0 and 1 there, so c lands in column 2. ColumnStretch{1, 2} gives column 1 a stretch of 2.
  QGridLayout* grid =
      Grid{Spacing{4}, ColumnStretch{1, 2}, a, b, newRow, LayoutItem(wide).span(1, 2).align(Qt::AlignLeft), c}.attachTo(&host);

  EXPECT_EQ(grid->horizontalSpacing(), 4);
  EXPECT_EQ(grid->verticalSpacing(), 4);
  EXPECT_EQ(grid->columnStretch(1), 2);
  const struct {
    QWidget* widget;
    int row, column, rowSpan, columnSpan;
  } cases[] = {{a, 0, 0, 1, 1}, {b, 0, 1, 1, 1}, {wide, 1, 0, 1, 2}, {c, 1, 2, 1, 1}};
  for (const auto& k : cases) {
    const int index = grid->indexOf(k.widget);
    ASSERT_GE(index, 0);
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, k.row);
    EXPECT_EQ(column, k.column);
    EXPECT_EQ(rowSpan, k.rowSpan);
    EXPECT_EQ(columnSpan, k.columnSpan);
  }
  EXPECT_EQ(grid->itemAt(grid->indexOf(wide))->alignment(), Qt::AlignLeft);
}

TEST(LayoutBuilder, TheStretchSharesOutTheRoomLeftOver) {
  // 300 wide, a fixed 20 and 10 spacing twice: 260 left for stretches of 1 and 3.
  QWidget host;
  // Without a fixed size, unlike a box, these two widgets take whatever width their stretch gives
  // them.
  auto* first = new QWidget;
  auto* second = new QWidget;
  Row{Spacing{10}, box(20, 10), LayoutItem(first).stretch(1), LayoutItem(second).stretch(3)}.attachTo(&host);
  host.resize(300, 10);
  // The host is never shown, so the layout is made to place its items now; the widths read below
  // depend on it.
  host.layout()->activate();
  // The stretches add up to 4, so one part is 260 / 4 = 65 and three parts are 195.
  EXPECT_EQ(first->width(), 65);
  EXPECT_EQ(second->width(), 195);
  EXPECT_EQ(second->x(), 20 + 10 + 65 + 10);
}

TEST(LayoutBuilder, AsWidgetGivesAPlainWidgetLaidOutSo) {
  QWidget parent;
  QWidget* label = box(4, 4);
  QWidget* holder = Column{Margins{2}, label}.asWidget(&parent);
  EXPECT_EQ(holder->parentWidget(), &parent);
  ASSERT_NE(holder->layout(), nullptr);
  EXPECT_EQ(holder->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
  // The label belongs to the holder and not to the outer parent, so deleting the holder takes the
  // label with it.
  EXPECT_EQ(label->parentWidget(), holder);
}

}  // namespace
}  // namespace vadavuv::ui
