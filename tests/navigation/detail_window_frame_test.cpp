/*
 * Checks detail windows in two layers. The first tests feed plain rectangles to the drag, resize
 * and snap functions; the rest send mouse events to real frames and compare the result with the
 * rectangle stored in the controller. A gesture on a title bar or handle changes the controller's
 * rectangle, and the frame then follows, either at once or through an animation that the test must
 * finish before reading its geometry. Closed widgets are deleted later, so tests flush deferred
 * deletions before checking that something is gone.
 */
#include "navigation/navigation_test_support.h"
#include "navigation/window/vadavuv_resizable_window.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/vadavuv_window_manager_widget.h"
#include "navigation/window/window_frame_geometry.h"
#include "navigation/window/window_title_bar.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/event_driving.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace vadavuv::ui::components {
namespace {

// Throws instead of returning null because gtest's ASSERT macros cannot be used in a function that
// returns a value. The exception fails the running test, and callers need no null check.
WindowTitleBar* titleBarOf(const QWidget* frame) {
  auto* bar = frame->findChild<WindowTitleBar*>("windowTitleBar");
  if (!bar) throw std::runtime_error("the frame has no title bar");
  return bar;
}

namespace frame = window_frame_geometry;

// The four-number QRectF constructor takes width and height. Building from two corners lets the
// tables state right and bottom edges directly.
QRectF edges(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

// Follows Qt's rules for the two button fields: a move has no causing button but reports those
// held, while a release names the left button and reports none still held. sendEvent delivers at
// once and straight to `target`, whatever lies above it on screen.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons = Qt::LeftButton) {
  // Computed when the event is sent, so it reflects where the target is at that moment, including
  // any move made by an earlier event of the same gesture.
  const QPointF global = target->mapToGlobal(QPointF(local));
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses at `from`, moves by `by` in one step and releases.
void drag(QWidget* target, QPoint from, QPoint by) {
  // The points are local to the target, which may have moved with its window by the time of the
  // release. The expected rectangles therefore also rely on the release adding no movement of its
  // own.
  sendMouse(target, QEvent::MouseButtonPress, from);
  sendMouse(target, QEvent::MouseMove, from + by);
  sendMouse(target, QEvent::MouseButtonRelease, from + by);
}

TEST(DetailWindowFrameGeometry, DragKeepsPartOfTheWindowOnScreen) {
  const QSizeF screen(1253, 868);
  const QRectF rect(172, 79, 864, 660);
  // The limits follow from the screen size. The left edge may reach 1253 - 100 = 1153 or go back
  // to 100 - 864 = -764. The top stays between 30 and 868 - 60 = 808, so the title bar can still
  // be reached. Width and height never change.
  struct Case {
    QPointF movement;
    QRectF expected;
  } cases[] = {
      {{10, 5}, QRectF(182, 84, 864, 660)},
      {{5000, 0}, QRectF(1153, 79, 864, 660)},   // 100 px stay visible on the right
      {{-5000, 0}, QRectF(-764, 79, 864, 660)},  // and on the left
      {{0, -500}, QRectF(172, 30, 864, 660)},
      {{0, 5000}, QRectF(172, 808, 864, 660)},
  };
  for (const auto& c : cases) EXPECT_EQ(frame::dragRect(rect, c.movement, screen), c.expected) << c.movement.x();
}

TEST(DetailWindowFrameGeometry, ResizeByEdgeAndCorner) {
  const QSizeF screen(1253, 868);
  const QRectF rect = edges(300, 200, 900, 700);
  // The edge opposite the dragged one stays fixed. Dragged edges stop at 8 on the left, 28 at the
  // top, 1253 - 8 = 1245 on the right and 868 - 8 = 860 at the bottom. Shrinking stops at 200:
  // pulling the left edge by 1000 gives 900 - 200 = 700, and pushing the top down by 1000 gives
  // 700 - 200 = 500.
  struct Case {
    ResizeDirection direction;
    QPointF change;
    QRectF expected;
  } cases[] = {
      {ResizeDirection::left, {50, 0}, edges(350, 200, 900, 700)},
      {ResizeDirection::left, {1000, 0}, edges(700, 200, 900, 700)},  // stops at 200 wide
      {ResizeDirection::left, {-1000, 0}, edges(8, 200, 900, 700)},
      {ResizeDirection::right, {5000, 0}, edges(300, 200, 1245, 700)},
      {ResizeDirection::right, {-5000, 0}, edges(300, 200, 500, 700)},
      {ResizeDirection::top, {0, -1000}, edges(300, 28, 900, 700)},
      {ResizeDirection::top, {0, 1000}, edges(300, 500, 900, 700)},
      {ResizeDirection::bottom, {0, 5000}, edges(300, 200, 900, 860)},
      {ResizeDirection::topLeft, {-1000, -1000}, edges(8, 28, 900, 700)},
      {ResizeDirection::topRight, {20, -20}, edges(300, 180, 920, 700)},
      {ResizeDirection::bottomLeft, {-20, 20}, edges(280, 200, 900, 720)},
      {ResizeDirection::bottomRight, {20, 20}, edges(300, 200, 920, 720)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frame::resizeRect(rect, c.change, c.direction, screen), c.expected) << int(c.direction);
  }
  // A window dragged almost off screen keeps its minimum size when resized.
  const QRectF offside(1153, 79, 864, 660);
  // From x = 1153 the right limit of 1245 would leave 92 px. The minimum width wins over the
  // screen limit.
  EXPECT_EQ(frame::resizeRect(offside, {10, 0}, ResizeDirection::right, screen).width(), 200);
}

TEST(DetailWindowFrameGeometry, SnapPositions) {
  const QSizeF screen(1253, 868);
  // Both halves are 620.5 wide with a gap of 3 between them; the fractions come from the odd
  // screen width. Quarters are 398 high with a gap of 8. Full screen stops 44 px short of the
  // right edge and 80 px short of the bottom, so it does not cover the whole screen.
  struct Case {
    SnapPosition position;
    QRectF expected;
  } cases[] = {
      {SnapPosition::fullScreen, edges(4, 34, 1209, 788)},    {SnapPosition::leftHalf, edges(4, 34, 624.5, 864)},
      {SnapPosition::rightHalf, edges(627.5, 34, 1248, 864)}, {SnapPosition::topLeft, edges(4, 34, 624.5, 432)},
      {SnapPosition::topRight, edges(627.5, 34, 1248, 432)},  {SnapPosition::bottomLeft, edges(4, 440, 624.5, 838)},
      {SnapPosition::bottomRight, edges(627.5, 440, 1248, 838)},
  };
  for (const auto& c : cases) EXPECT_EQ(frame::snapRect(c.position, screen), c.expected) << int(c.position);
  EXPECT_EQ(snapPositionName(SnapPosition::bottomLeft), "bottomLeft");
}

// The stack and the test share one controller, so a test can act through either side and check the
// other.
class DetailWindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    controller = std::make_shared<VadavuvWindowManagerController>();
    scaffold = new QWidget;
    stack = std::make_unique<VadavuvWindowManagerWidget>(scaffold, controller);
    // The stack's size is what the controller lays windows out for. 1253 x 868 gives a workspace
    // 1200 wide and 750 high, on which the expected rectangles below rest.
    stack->resize(1253, 868);
    stack->show();
  }
  // The object name is "window_" plus the id, and ids already look like "window_0", so the full
  // name is "window_window_0". The index is the place in the controller's list, which changes when
  // a window is raised.
  VadavuvResizableWindow* frameAt(int index) {
    return stack->findChild<VadavuvResizableWindow*>("window_" + controller->windows()[static_cast<std::size_t>(index)].id);
  }
  // The target rectangle from the controller. The frame's own geometry can lag behind it while an
  // animation runs.
  QRectF rectAt(int index) { return controller->windows()[static_cast<std::size_t>(index)].rect; }

  std::shared_ptr<VadavuvWindowManagerController> controller;
  QWidget* scaffold;
  // Declared last and so destroyed first, while the fixture still holds the controller.
  std::unique_ptr<VadavuvWindowManagerWidget> stack;
};

TEST_F(DetailWindowFrame, OpenedWindowsAreFramedAtTheirRectangles) {
  controller->openInDetailView(new QLineEdit, "Morning run");
  VadavuvResizableWindow* first = frameAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->geometry(), QRect(172, 79, 864, 660));
  EXPECT_TRUE(first->isActive());
  EXPECT_TRUE(first->isFloating());
  EXPECT_EQ(titleBarOf(first)->title(), "Morning run");
  // Nine fits the eight resize directions plus the separate grip in the bottom right corner.
  EXPECT_EQ(first->findChildren<WindowResizeHandle*>().size(), 9u);

  controller->openInDetailView(new QLineEdit, "Morning run");
  // Opening a second window tiles both with an animation, so the geometry is final only after
  // this. Each gets (1200 - 8) / 2 = 596 px, and the second starts at 4 + 596 + 8 = 608.
  test::finishAnimations(stack.get());
  EXPECT_EQ(frameAt(0)->geometry(), QRect(4, 34, 596, 750));
  EXPECT_EQ(frameAt(1)->geometry(), QRect(608, 34, 596, 750));
  EXPECT_EQ(titleBarOf(frameAt(1))->title(), "Morning run 2");
  EXPECT_FALSE(frameAt(0)->isActive());
  EXPECT_TRUE(frameAt(1)->isActive());
  EXPECT_EQ(frameAt(1)->borderWidth(), 1.5);
  EXPECT_EQ(frameAt(0)->borderWidth(), 1);
}

TEST_F(DetailWindowFrame, TitleBarDragMovesAndDoubleClickSnapsFullScreen) {
  controller->openInDetailView(new QLineEdit, "a");
  WindowTitleBar* bar = titleBarOf(frameAt(0));
  drag(bar, QPoint(40, 10), QPoint(25, 15));
  EXPECT_EQ(rectAt(0), QRectF(197, 94, 864, 660));
  // A drag turns animation off, so the frame is already in place and the geometry can be read
  // without finishing anything.
  EXPECT_FALSE(controller->windows()[0].animate);
  EXPECT_EQ(frameAt(0)->geometry(), QRect(197, 94, 864, 660));
  EXPECT_FALSE(bar->isDragging());
  drag(bar, QPoint(40, 10), QPoint(0, -500));
  // 94 - 500 would put the title bar far above the screen; the drag limit stops it at 30.
  EXPECT_EQ(rectAt(0).top(), 30);

  // Sent as a single event without the presses and releases that surround a real double click, so
  // it alone must cause the snap.
  sendMouse(bar, QEvent::MouseButtonDblClick, QPoint(40, 10));
  EXPECT_EQ(rectAt(0), edges(4, 34, 1209, 788));
  EXPECT_TRUE(controller->windows()[0].animate);
  test::finishAnimations(stack.get());
  EXPECT_EQ(frameAt(0)->geometry(), QRect(4, 34, 1205, 754));
}

TEST_F(DetailWindowFrame, HandlesResize) {
  controller->openInDetailView(new QLineEdit, "a");
  VadavuvResizableWindow* window = frameAt(0);
  // Two handles share the direction bottomRight, the corner and the grip, so the direction alone
  // is not enough to pick one. The null result for a missing handle must not be passed to drag.
  auto handle = [&](ResizeDirection direction, bool grip = false) -> QWidget* {
    for (auto* h : window->findChildren<WindowResizeHandle*>()) {
      if (h->direction() == direction && h->isGrip() == grip) return h;
    }
    return nullptr;
  };
  // The border it rests with, which a resize turns to the primary colour while it lasts.
  const QColor restingBorder = window->borderColor();
  const qreal restingWidth = window->borderWidth();
  // The window spans 172 to 1036. The left edge stops 200 px before the right one, at 836. Each
  // later drag starts from the rectangle the previous one left.
  drag(handle(ResizeDirection::left), QPoint(4, 300), QPoint(2000, 0));
  EXPECT_EQ(rectAt(0), edges(836, 79, 1036, 739));  // 200 wide, right edge kept
  drag(handle(ResizeDirection::topLeft), QPoint(4, 4), QPoint(-5000, -5000));
  EXPECT_EQ(rectAt(0), edges(8, 28, 1036, 739));
  // The grip moves the right and bottom edges: 1036 - 10 = 1026 and 739 + 20 = 759.
  drag(handle(ResizeDirection::bottomRight, true), QPoint(8, 8), QPoint(-10, 20));
  EXPECT_EQ(rectAt(0), edges(8, 28, 1026, 759));
  // A vertical edge ignores sideways movement.
  drag(handle(ResizeDirection::bottom), QPoint(100, 4), QPoint(40, 10));
  EXPECT_EQ(rectAt(0), edges(8, 28, 1026, 769));
  EXPECT_EQ(window->borderColor(), restingBorder) << "the frame still looks resized";
  EXPECT_EQ(window->borderWidth(), restingWidth);
}

TEST_F(DetailWindowFrame, SnapMenuListsPositionsAndSnaps) {
  controller->openInDetailView(new QLineEdit, "a");
  WindowTitleBar* bar = titleBarOf(frameAt(0));
  // The menu does not exist until the button is clicked, so it is looked up afterwards.
  navigation::testing::click(bar->findChild<QWidget*>("snapMenuButton"));
  WindowSnapMenu* menu = test::namedChild<WindowSnapMenu>(bar, "windowSnapMenu");
  ASSERT_NE(menu, nullptr);
  // Readable names; the ids stay in the object names.
  EXPECT_EQ(menu->labels(), QStringList({"Full Screen", "Left Half", "Right Half", "Top Left", "Top Right", "Bottom Left",
                                         "Bottom Right"}));
  EXPECT_TRUE(menu->findChild<QWidget*>("snap_leftHalf"));
  menu->choose(SnapPosition::rightHalf);
  EXPECT_EQ(rectAt(0), edges(627.5, 34, 1248, 864));
  // Deferred deletion normally waits for the event loop, which is not running here. Without this
  // flush the closed menu would still be found.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(test::namedChild<WindowSnapMenu>(bar, "windowSnapMenu"), nullptr);
}

TEST_F(DetailWindowFrame, CloseHideAndTapThroughTheFrame) {
  controller->openInDetailView(new QLineEdit, "a");
  controller->openInDetailView(new QLineEdit, "b");
  // A press inside the covered window raises it.
  VadavuvResizableWindow* first = frameAt(0);
  sendMouse(first->content(), QEvent::MouseButtonPress, QPoint(5, 5));
  sendMouse(first->content(), QEvent::MouseButtonRelease, QPoint(5, 5));
  // The list runs from bottom to top, so the raised window is now its last entry.
  EXPECT_EQ(controller->windows().back().id, "window_0");
  EXPECT_TRUE(first->isActive());

  // Hide keeps the frame and its content's state off stage.
  auto* field = qobject_cast<QLineEdit*>(first->content());
  field->setText("typed");
  navigation::testing::click(titleBarOf(first)->findChild<QWidget*>("hideToTabButton"));
  EXPECT_FALSE(first->isVisible());
  // Hiding the active window passes the mark to the one that is still visible.
  EXPECT_EQ(controller->activeWindowId(), "window_1");
  controller->restoreDetailViewWindow("window_0");
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(field->text(), "typed");

  // Looked up by its object name, because raising window_0 changed the order and index 1 no longer
  // means this window.
  VadavuvResizableWindow* second = stack->findChild<VadavuvResizableWindow*>(QStringLiteral("window_window_1"));
  // A QPointer turns null when its widget is destroyed, which shows that closing a window destroys
  // its content along with the frame.
  QPointer<QWidget> closedContent = second->content();
  navigation::testing::click(titleBarOf(second)->closeButton());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(controller->windows().size(), 1u);
  EXPECT_TRUE(closedContent.isNull());
  // The surviving frame is the same object as before; closing another window must not rebuild it,
  // or its content's state would be lost.
  EXPECT_EQ(frameAt(0), first);
}

TEST_F(DetailWindowFrame, PhoneWidthPushesAPageWithoutWindowControls) {
  // A stack this narrow makes the controller push a full page instead of opening a window, so its
  // window list stays empty and there are no tabs.
  stack->resize(700, 900);
  controller->openInDetailView(new QLineEdit, "Sleep 2024-01-02");
  EXPECT_FALSE(controller->hasTabs());
  ASSERT_EQ(stack->pushedPages().size(), 1u);
  auto* framed = stack->pushedPages()[0]->findChild<VadavuvResizableWindow*>();
  ASSERT_NE(framed, nullptr);
  EXPECT_FALSE(framed->isFloating());
  // The snap button remains on a pushed page while hide, close and the resize handles are absent.
  // Leaving the page is the job of its back button.
  EXPECT_NE(titleBarOf(framed)->findChild<QWidget*>("snapMenuButton"), nullptr);
  EXPECT_EQ(titleBarOf(framed)->findChild<QWidget*>("hideToTabButton"), nullptr);
  EXPECT_EQ(titleBarOf(framed)->closeButton(), nullptr);
  EXPECT_TRUE(framed->findChildren<WindowResizeHandle*>().empty());
  // Choosing a snap position there does nothing.
  navigation::testing::click(titleBarOf(framed)->findChild<QWidget*>("snapMenuButton"));
  WindowSnapMenu* menu = test::namedChild<WindowSnapMenu>(titleBarOf(framed), "windowSnapMenu");
  ASSERT_NE(menu, nullptr);
  menu->choose(SnapPosition::leftHalf);
  auto* back = stack->pushedPages()[0]->findChild<VadavuvIconButton*>(QStringLiteral("pushedPageBack"));
  navigation::testing::click(back);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(stack->pushedPages().empty());
}

}  // namespace
}  // namespace vadavuv::ui::components
