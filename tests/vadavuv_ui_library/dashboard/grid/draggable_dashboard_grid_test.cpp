/*
 * Drives a real DraggableDashboardGrid with synthetic mouse events and checks where its tiles end
 * up. The fixture shows three tiles, a and b side by side and c below a; tests then turn on
 * editing, drag tiles or their borders, and read back both the item cells and the widget geometry.
 * Change reports arrive only once the event loop has run, so tests call processPendingEvents
 * before looking at the reported list. Other tests place new items directly to check overlaps,
 * clamping and the number of tile hosts.
 */
#include "support/event_driving.h"
#include "vadavuv_ui_library/dashboard/grid/draggable_dashboard_grid.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::ui {
namespace {

// A 12-column grid about 1000 wide (a column step of some 84 px) with rows 100 high, a row step
// of 108 px; drags go by whole steps.
class DraggableDashboardGridTest : public ::testing::Test {
 protected:
  // Animations are off so that geometry is final without waiting for a transition. An item is id,
  // column, row, width and height in cells: b starts at column 4 and is four wide and two high.
  void SetUp() override {
    grid.setAnimationsEnabled(false);
    grid.setSlotCount(12);
    grid.setSlotHeight(100);
    grid.resize(1000, 800);
    grid.setItemBuilder([this](const DashboardGridItem& item) -> QWidget* {
      auto* tile = new QWidget;
      auto* button = new QPushButton(QStringLiteral("actions"), tile);
      button->setObjectName(QStringLiteral("actions"));
      button->setGeometry(0, 0, 20, 20);
      // The id is copied into the lambda because the item reference may not outlive the builder
      // call, while the button does.
      QObject::connect(button, &QPushButton::clicked, [this, id = item.id] { actionsPressed << id; });
      return tile;
    });
    grid.setOnItemChanged([this](const DashboardGridItem& item) { reported.push_back(item); });
    grid.setItems({{"a", 0, 0, 4, 2}, {"b", 4, 0, 4, 2}, {"c", 0, 2, 2, 1}});
    grid.show();
    test::processPendingEvents();
  }

  // The widget under a point of a tile, as the window would route a press there.
  QWidget* under(const QString& id, QPoint local) {
    QWidget* host = grid.itemHost(id);
    QWidget* child = host->childAt(local);
    // childAt gives null where no child covers the point, and the press then belongs to the host
    // itself.
    return child ? child : host;
  }

  // As in Qt's own events, a move names no changed button, and `buttons` is the state after the
  // event, so a release passes NoButton. sendEvent delivers at once, without going through the
  // event queue.
  void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  // Press at `from` on the tile (local), move by `delta` in steps, release.
  void drag(const QString& id, QPoint from, QPoint delta) {
    // Callers write horizontal distances as 84 px per column, and this rescales them to the real
    // step, which depends on the canvas width: 168 becomes exactly two steps before rounding. Rows
    // are always 108 px, so y needs no change.
    const double step = grid.columnWidth() + 8;
    delta.setX(int(std::lround(delta.x() / 84.0 * step)));
    // The target is looked up once, before the press, and receives the whole gesture, just as Qt
    // keeps sending moves to the pressed widget. The start point is global, so a tile moving under
    // the pointer does not shift the later positions.
    QWidget* target = under(id, from);
    const QPoint start = grid.itemHost(id)->mapToGlobal(from);
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(target, QEvent::MouseMove, start + delta / 2, Qt::LeftButton);
    send(target, QEvent::MouseMove, start + delta, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, start + delta, Qt::NoButton);
  }

  DraggableDashboardGrid grid;
  std::vector<DashboardGridItem> reported;
  QStringList actionsPressed;
};

TEST_F(DraggableDashboardGridTest, TilesStandOnTheirCells) {
  const QRect a = grid.itemHost("a")->geometry();
  const QRect b = grid.itemHost("b")->geometry();
  EXPECT_EQ(a.topLeft(), QPoint(8, 8));
  EXPECT_EQ(a.height(), 2 * 100 + 8);
  // QRect::right() is left + width - 1, so the 1 is added to get the true edge before measuring
  // the 8 px gap.
  EXPECT_NEAR(b.left() - (a.right() + 1), 8, 1);
  EXPECT_NEAR(a.width(), 4 * grid.columnWidth() + 3 * 8, 1);
  EXPECT_NEAR(grid.itemHost("c")->geometry().top(), 8 + 2 * 108, 1);
  // Twelve columns, eleven gaps of 8 and a margin of 8 on either side fill the canvas.
  EXPECT_NEAR(12 * grid.columnWidth() + 11 * 8 + 16, grid.canvas()->width(), 1);
}

TEST_F(DraggableDashboardGridTest, OutsideEditModeTilesCannotBeDragged) {
  drag("c", {60, 50}, {2 * 84, 0});
  test::processPendingEvents();
  EXPECT_EQ(grid.item("c")->x, 0);
  EXPECT_TRUE(reported.empty());
}

TEST_F(DraggableDashboardGridTest, DraggingMovesByWholeCellsAndReportsAfterTheEvent) {
  grid.setEditing(true);
  // The distance snaps to the nearest cell: 272 / 84 is about 3.2 columns and gives 3, and 78 /
  // 108 is about 0.7 rows and gives 1. So c goes from (0, 2) to (3, 3), and it stays there
  // although row 2 is now free.
  drag("c", {60, 50}, {3 * 84 + 20, 108 - 30});
  EXPECT_TRUE(reported.empty());  // reported after the event, not during it
  test::processPendingEvents();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], (DashboardGridItem{"c", 3, 3, 2, 1}));
  EXPECT_EQ(grid.itemHost("c")->geometry(), grid.cellGeometry(QRect(3, 3, 2, 1)));
}

TEST_F(DraggableDashboardGridTest, ResizingFromTheBorderChangesTheSpan) {
  grid.setEditing(true);
  // The right border zone of "a", dragged one column and one row further.
  drag("a", {grid.itemHost("a")->width() - 5, 100}, {84, 0});
  // Tile a is two rows high, 2 * 100 + 8 = 208 px, so y = 205 lies in its bottom border zone and
  // the drag changes only the height.
  drag("a", {200, 205}, {0, 108});
  test::processPendingEvents();
  EXPECT_EQ(grid.item("a")->cells(), QRect(0, 0, 5, 3));
  // "b" stood where "a" grew and went below it; "c" went below "a" too.
  EXPECT_EQ(grid.item("b")->y, 3);
  EXPECT_EQ(grid.item("c")->y, 3);
  EXPECT_FALSE(reported.empty());
}

TEST_F(DraggableDashboardGridTest, ResizingNeverGoesBelowTheMinimumOrPastTheLastColumn) {
  grid.setEditing(true);
  // From column 4 only 12 - 4 = 8 columns are left, so the 20 extra ones are cut off. The second
  // drag takes c by its bottom right corner, which changes both spans at once; they stop at 1 and
  // the tile's origin stays put.
  drag("b", {grid.itemHost("b")->width() - 5, 100}, {20 * 84, 0});
  drag("c", {150, 90}, {-5 * 84, -5 * 108});
  test::processPendingEvents();
  EXPECT_EQ(grid.item("b")->cells(), QRect(4, 0, 8, 2));
  EXPECT_EQ(grid.item("c")->cells(), QRect(0, 2, 1, 1));
}

TEST_F(DraggableDashboardGridTest, TheActionsCornerStillReachesTheTileInEditMode) {
  grid.setEditing(true);
  QWidget* tile = grid.tile("a");
  auto* button = tile->findChild<QPushButton*>("actions");
  button->move(tile->width() - 28, 8);
  // childAt returns the topmost child, so this fails if anything laid over the tile for editing
  // covers the button, whereas a point in the middle of the tile must not hit it.
  QWidget* target = under("a", button->geometry().center());
  EXPECT_EQ(target, button);
  EXPECT_NE(under("a", {100, 100}), button);
}

TEST_F(DraggableDashboardGridTest, OverlappingItemsAreMovedDownWhenPlaced) {
  grid.setItems({{"a", 0, 0, 4, 2}, {"b", 2, 1, 4, 2}, {"wide", 9, 0, 20, 1}});
  // b meets a in columns 2 and 3 of row 1, so it keeps its column and drops to row 2. "wide" is
  // cut from 20 columns to 12, which forces it to column 0; it then collides with both tiles and
  // lands below b, on row 4.
  EXPECT_EQ(grid.item("b")->cells(), QRect(2, 2, 4, 2));
  EXPECT_EQ(grid.item("wide")->cells(), QRect(0, 4, 12, 1));
}

}  // namespace
}  // namespace vadavuv::ui

namespace vadavuv::ui {
namespace {

int shownGridHosts(const DraggableDashboardGrid& grid) {
  int shown = 0;
  // Only direct children of the canvas are searched, so widgets inside the tiles are not counted.
  // isHidden reports an explicit hide, so the count does not depend on whether the grid itself is
  // on screen.
  for (QWidget* child : grid.canvas()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->objectName().startsWith(QStringLiteral("dashboardGridItem_")) && !child->isHidden()) ++shown;
  }
  return shown;
}

TEST_F(DraggableDashboardGridTest, ARepeatedIdGetsOneTileAndNoHostIsLeftBehind) {
  // Ids identify tiles, so the second "a" must add neither an item nor a host: two items and two
  // hosts remain. The later, shorter lists check that hosts of dropped items disappear, down to
  // none for an empty list.
  grid.setItems({{"a", 0, 0, 4, 2}, {"a", 4, 0, 4, 2}, {"b", 8, 0, 4, 2}});
  test::processPendingEvents();
  EXPECT_EQ(grid.items().size(), 2u);
  EXPECT_EQ(shownGridHosts(grid), 2);
  grid.setItems({{"b", 0, 0, 4, 2}});
  test::processPendingEvents();
  EXPECT_EQ(shownGridHosts(grid), 1);
  grid.setItems({});
  test::processPendingEvents();
  EXPECT_EQ(shownGridHosts(grid), 0);
}

}  // namespace
}  // namespace vadavuv::ui
