/*
 * Tests the window manager's rectangle arithmetic and its bookkeeping without real frames. Fakes
 * stand in for the host, which supplies the screen size and receives pushed pages, and for the
 * shortcut registry. Opening a window either pushes a page on a narrow screen or appends to a list
 * kept in stacking order, last on top, and lays out the visible windows again. Ids, titles and
 * tabs follow opening order instead, so the tests keep an index in the list apart from an id.
 */
#include "navigation/window/detail_view_host.h"
#include "navigation/window/detail_window_geometry.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "platform/window/in_app_hot_keys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>

#include <map>

namespace vadavuv::ui::components {
namespace {

namespace geometry = detail_window_geometry;

// The default size gives the 1200 x 750 workspace used in most expected values. Tests change
// `size` directly to move between phone and desktop behaviour.
struct FakeHost : DetailViewHost {
  std::optional<QSizeF> size = QSizeF(1253, 868);
  std::vector<std::pair<QString, QWidget*>> pushed;
  std::optional<QSizeF> screenSize() const override { return size; }
  void pushDetailPage(const QString& title, QWidget* page) override { pushed.emplace_back(title, page); }
  ~FakeHost() override {
    // The host owns the pages pushed to it. Nothing else may delete them, or they would be freed
    // twice here.
    for (auto& [title, page] : pushed) delete page;
  }
};

// Stores the callbacks by the text of their key, so a test can fire a shortcut by calling the
// stored function.
struct FakeHotKeys : platform::InAppHotKeys {
  std::map<QString, std::function<void()>> keys;
  bool refuse = false;
  bool registerHotKey(const QKeySequence& key, std::function<void()> onKeyDown) override {
    // A refused registration stores nothing, so no callback is left behind to fire.
    if (refuse) return false;
    keys[key.toString()] = std::move(onKeyDown);
    return true;
  }
  void unregisterHotKey(const QKeySequence& key) override { keys.erase(key.toString()); }
};

// Counts a signal's emissions.
struct Counter {
  int count = 0;
  QObject guard;  // ends the connection with the counter
  template <class Sender, class Signal>
  Counter(Sender* sender, Signal signal) {
    // `guard` is the context object, so Qt drops the connection when it is destroyed and the
    // lambda cannot run on a dead counter.
    QObject::connect(sender, signal, &guard, [this] { ++count; });
  }
};

QRectF rectEdges(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

class DetailWindowManager : public ::testing::Test {
 protected:
  void SetUp() override { controller.setHost(&host); }
  // The label is handed over to the controller, so the tests do not delete it.
  void open(const QString& title = QStringLiteral("Session")) { controller.openInDetailView(new QLabel(title), title); }
  // The index is the place in the stacking order, not the opening order; it changes when a window
  // is focused.
  QRectF rectAt(int i) const { return controller.windows()[static_cast<std::size_t>(i)].rect; }
  QString idAt(int i) const { return controller.windows()[static_cast<std::size_t>(i)].id; }

  // Declared before the controller and so destroyed after it, which keeps the host pointer given
  // in SetUp valid for the controller's whole life.
  FakeHost host;
  VadavuvWindowManagerController controller;
};

TEST(DetailWindowGeometry, WorkspaceDefaultRectAndClamping) {
  const QRectF workspace = geometry::workspaceRectForScreen(QSizeF(1253, 868));
  // The workspace starts at 4, 34 and is 53 px narrower and 118 px lower than the screen: 1253 -
  // 53 = 1200 and 868 - 118 = 750.
  EXPECT_EQ(workspace, rectEdges(4, 34, 1204, 784));
  // Centred in the workspace: 4 + (1200 - 864) / 2 = 172 and 34 + (750 - 660) / 2 = 79.
  EXPECT_EQ(geometry::defaultRect(workspace), QRectF(172, 79, 864, 660));
  // Tiny screens keep a workspace of at least 1 x 1.
  EXPECT_EQ(geometry::workspaceRectForScreen(QSizeF(10, 10)), QRectF(4, 34, 1, 1));
  // Centred windows are at least 200 unless the workspace is smaller.
  EXPECT_EQ(geometry::centeredRect(QRectF(0, 0, 1000, 1000), 50, 50), QRectF(400, 400, 200, 200));
  // The workspace width of 150 beats both the requested 500 and the minimum of 200. The height
  // fits and is centred at (1000 - 500) / 2 = 250.
  EXPECT_EQ(geometry::centeredRect(QRectF(0, 0, 150, 1000), 500, 500), QRectF(0, 250, 150, 500));

  // Clamping moves a rectangle and keeps its size. In the second case the right edge would be
  // 1400, so left becomes 1204 - 300 = 904, and top becomes 784 - 200 = 584.
  struct Case {
    QRectF rect;
    QRectF expected;
  } cases[] = {
      {QRectF(-50, 10, 300, 200), QRectF(4, 34, 300, 200)},
      {QRectF(1100, 700, 300, 200), QRectF(904, 584, 300, 200)},
      {QRectF(500, 300, 300, 200), QRectF(500, 300, 300, 200)},
  };
  for (const auto& c : cases) EXPECT_EQ(geometry::clampRectInsideWorkspace(c.rect, workspace), c.expected);
  // Each step shifts by 30 both ways. Index 3 gives x = 172 + 90 = 262, but y = 169 would end at
  // 829, so it is pulled up to 784 - 660 = 124.
  EXPECT_EQ(geometry::cascadeRectForIndex(QRectF(172, 79, 864, 660), 3, workspace), QRectF(262, 124, 864, 660));
}

TEST(DetailWindowGeometry, TilingByWorkspaceWidth) {
  // A column needs at least 360 px, with 8 px between columns: two need 2 * 360 + 8 = 728 and
  // three need 3 * 360 + 16 = 1096. Three windows fall back to two columns before giving up. Zero
  // means no tiling, which is also the answer for one window and for four, however wide the
  // workspace is.
  struct Case {
    int count;
    double width;
    int columns;
  } cases[] = {
      {2, 1200, 2}, {2, 728, 2}, {2, 727, 0}, {3, 1096, 3}, {3, 1095, 2},
      {3, 728, 2},  {3, 727, 0}, {4, 3000, 0}, {1, 1200, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(geometry::tileColumns(c.count, QRectF(4, 34, c.width, 700)), c.columns)
        << c.count << " windows, width " << c.width;
  }
  const QRectF workspace(4, 34, 1200, 750);
  const auto two = geometry::layoutVisibleWindows(2, workspace);
  EXPECT_EQ(two[0], rectEdges(4, 34, 600, 784));
  EXPECT_EQ(two[1], rectEdges(608, 34, 1204, 784));
  // The narrowest width that still gives three columns: (1096 - 16) / 3 = 360, with left edges 368
  // apart.
  const auto three = geometry::layoutVisibleWindows(3, QRectF(4, 34, 1096, 700));
  EXPECT_EQ(three[0], QRectF(4, 34, 360, 700));
  EXPECT_EQ(three[1], QRectF(372, 34, 360, 700));
  EXPECT_EQ(three[2], QRectF(740, 34, 360, 700));
  // Two columns for three: the third lies exactly over the first.
  const auto overlapping = geometry::layoutVisibleWindows(3, QRectF(4, 34, 900, 700));
  EXPECT_EQ(overlapping[2], overlapping[0]);
}

TEST_F(DetailWindowManager, FirstWindowIsCentredDefaultAndActive) {
  // Connected before the window opens, so the count covers the opening itself, which must notify
  // exactly once.
  Counter updated(&controller, &VadavuvWindowManagerController::updated);
  open();
  ASSERT_EQ(controller.windows().size(), 1u);
  const auto& window = controller.windows()[0];
  EXPECT_EQ(window.id, "window_0");
  EXPECT_EQ(window.rect, QRectF(172, 79, 864, 660));
  EXPECT_TRUE(window.animate);
  EXPECT_TRUE(window.isVisible);
  EXPECT_EQ(controller.activeWindowId(), "window_0");
  EXPECT_EQ(updated.count, 1);
  EXPECT_TRUE(controller.hasTabs());
}

TEST_F(DetailWindowManager, TilesCascadesByCountAndWidth) {
  open();
  open();
  EXPECT_EQ(rectAt(0), rectEdges(4, 34, 600, 784));
  EXPECT_EQ(rectAt(1), rectEdges(608, 34, 1204, 784));
  open();
  // 1200 wide: thirds.
  EXPECT_EQ(rectAt(0).width(), (1200 - 16) / 3.0);
  // Written as the same arithmetic as the layout instead of a rounded number, because a third of
  // 1184 has no exact double value.
  EXPECT_EQ(rectAt(2).left(), 4 + 2 * ((1200 - 16) / 3.0 + 8));
  open();
  // A fourth window ends tiling. The windows are then cascaded from the default rectangle, each by
  // its index, whatever rectangles they had before.
  const QRectF base(172, 79, 864, 660);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rectAt(i), geometry::cascadeRectForIndex(base, i, QRectF(4, 34, 1200, 750))) << i;
  }
  // The fourth is pushed back inside the workspace: 79 + 90 + 660 > 784.
  EXPECT_EQ(rectAt(3).bottom(), 784);

  // A 1000 px window: two columns, the third lies over the first.
  VadavuvWindowManagerController medium;
  FakeHost mediumHost;
  mediumHost.size = QSizeF(1000, 868);
  medium.setHost(&mediumHost);
  for (const char* t : {"a", "b", "c"}) medium.openInDetailView(new QLabel, t);
  EXPECT_EQ(medium.windows()[2].rect, medium.windows()[0].rect);
  // The workspace is 1000 - 53 = 947 wide, enough for two columns but not three. Each is 469.5, so
  // the second starts at 4 + 469.5 + 8 = 481.5.
  EXPECT_EQ(medium.windows()[1].rect.left(), 4 + (947 - 8) / 2.0 + 8);
}

TEST_F(DetailWindowManager, WithoutHostKeepsOpeningRectAndUsesFallbackSize) {
  VadavuvWindowManagerController bare;
  // Takes the place of the host's screen size, so the opening rectangle can still be computed.
  bare.setFallbackScreenSizeSource([] { return std::optional<QSizeF>(QSizeF(1253, 868)); });
  bare.openInDetailView(new QLabel, "a");
  bare.openInDetailView(new QLabel, "b");
  // No tiling without a host: both keep the centred default.
  EXPECT_EQ(bare.windows()[0].rect, QRectF(172, 79, 864, 660));
  EXPECT_EQ(bare.windows()[1].rect, QRectF(172, 79, 864, 660));
  bare.setFallbackScreenSizeSource([] { return std::optional<QSizeF>(); });
  // With neither a host nor a value from the source, a fixed size is used, so there is still
  // something to lay out against.
  EXPECT_EQ(bare.fallbackScreenSize(), QSizeF(1280, 900));
}

TEST_F(DetailWindowManager, PhoneWidthPushesAPageAndRecordsNothing) {
  // One pixel below the limit: 849 pushes a page, while 850 further down opens a window.
  host.size = QSizeF(849, 900);
  auto* content = new QLabel("x");
  controller.openInDetailView(content, "Sleep");
  ASSERT_EQ(host.pushed.size(), 1u);
  EXPECT_EQ(host.pushed[0].first, "Sleep");
  EXPECT_EQ(host.pushed[0].second, content);
  EXPECT_FALSE(controller.hasTabs());
  // The counter did not move either.
  host.size = QSizeF(850, 900);
  open();
  EXPECT_EQ(idAt(0), "window_0");
}

TEST_F(DetailWindowManager, ZOrderFocusAndActiveWindow) {
  open("a");
  open("b");
  open("c");
  EXPECT_TRUE(controller.isWindowActive(2));
  EXPECT_FALSE(controller.isWindowActive(0));
  // Indexes outside the list answer false instead of reading past its end.
  EXPECT_FALSE(controller.isWindowActive(-1));
  EXPECT_FALSE(controller.isWindowActive(3));
  controller.focusWindow("window_0");
  // Focusing moves the window to the end of the list, so the others shift down by one place.
  EXPECT_EQ(idAt(2), "window_0");
  EXPECT_EQ(controller.activeWindowId(), "window_0");
  EXPECT_TRUE(controller.isWindowActive(2));
  Counter updated(&controller, &VadavuvWindowManagerController::updated);
  // An unknown id changes nothing, so listeners must not be told of an update.
  controller.focusWindow("window_9");
  EXPECT_EQ(updated.count, 0);
}

TEST_F(DetailWindowManager, HideAndRestore) {
  open("a");
  open("b");
  open("c");
  controller.hideDetailViewWindow(1);
  EXPECT_FALSE(controller.windows()[1].isVisible);
  EXPECT_EQ(controller.activeWindowId(), "window_2");
  // The two visible ones are retiled side by side; the hidden one keeps its rectangle.
  EXPECT_EQ(rectAt(0), rectEdges(4, 34, 600, 784));
  EXPECT_EQ(rectAt(2), rectEdges(608, 34, 1204, 784));
  // Focusing a hidden window puts it last but leaves it hidden.
  controller.focusWindow("window_1");
  EXPECT_EQ(idAt(2), "window_1");
  EXPECT_FALSE(controller.windows()[2].isVisible);
  // A window hidden in last place does not count as active. The answer goes to the topmost visible
  // one, here window_2 at index 1.
  EXPECT_FALSE(controller.isWindowActive(2));
  EXPECT_TRUE(controller.isWindowActive(1));
  controller.restoreDetailViewWindow("window_1");
  EXPECT_TRUE(controller.windows()[2].isVisible);
  EXPECT_EQ(controller.activeWindowId(), "window_1");

  // Restoring does not raise.
  controller.hideDetailViewWindowById("window_0");
  controller.restoreDetailViewWindow("window_0");
  EXPECT_EQ(idAt(0), "window_0");
  // Restoring makes window_0 visible again in its old place at the bottom, so it is not the
  // topmost visible window.
  EXPECT_FALSE(controller.isWindowActive(0));
}

TEST_F(DetailWindowManager, HidingTheLastVisibleWindowMovesNothing) {
  open("a");
  const QRectF before = rectAt(0);
  controller.hideDetailViewWindow(0);
  // The stored mark and isWindowActive can disagree. With no visible window to take the mark it
  // stays on window_0, while isWindowActive also asks for visibility and answers false.
  EXPECT_EQ(controller.activeWindowId(), "window_0");
  EXPECT_EQ(rectAt(0), before);
  EXPECT_FALSE(controller.isWindowActive(0));
  controller.hideDetailViewWindow(5);  // ignored
  EXPECT_EQ(controller.windows().size(), 1u);
}

TEST_F(DetailWindowManager, UniqueTitlesFollowOpeningOrder) {
  open("Run");
  open("Ride");
  open("Run");
  open("Run");
  // The first window opened with a title keeps it plain, and later ones are numbered from 2. An
  // index outside the list gets the general title.
  EXPECT_EQ(controller.getUniqueWindowTitle(0), "Run");
  EXPECT_EQ(controller.getUniqueWindowTitle(1), "Ride");
  EXPECT_EQ(controller.getUniqueWindowTitle(2), "Run 2");
  EXPECT_EQ(controller.getUniqueWindowTitle(3), "Run 3");
  EXPECT_EQ(controller.getUniqueWindowTitle(-1), "Detail View");
  EXPECT_EQ(controller.getUniqueWindowTitle(4), "Detail View");
  // Reordering keeps the numbering; removing the first gives the next the plain title.
  controller.focusWindow("window_0");
  // Focusing moved window_0 to index 3, but it was opened first and so keeps the plain title. Once
  // it is gone, window_2 is the oldest "Run" and takes over that title.
  EXPECT_EQ(controller.getUniqueWindowTitle(3), "Run");
  controller.removeDetailViewWindowById("window_0");
  EXPECT_EQ(controller.getUniqueWindowTitle(1), "Run");
  EXPECT_EQ(controller.getUniqueWindowTitle(2), "Run 2");
}

TEST_F(DetailWindowManager, RemovingAndIdsNeverReused) {
  open("a");
  open("b");
  const QRectF second = rectAt(1);
  controller.removeDetailViewWindow(0);
  EXPECT_EQ(rectAt(0), second);  // no retile on removal
  EXPECT_EQ(controller.activeWindowId(), "window_1");
  controller.removeDetailViewWindow(7);  // ignored
  controller.closeTopDetailView();
  EXPECT_FALSE(controller.hasTabs());
  controller.closeTopDetailView();  // empty: nothing
  open("c");
  // Two windows were opened before, so the counter stands at 2 although the list is empty. A stale
  // id can therefore never match a newer window.
  EXPECT_EQ(idAt(0), "window_2");
}

TEST_F(DetailWindowManager, CtrlWClosesTheLastWindowEvenWhenHidden) {
  auto keys = std::make_shared<FakeHotKeys>();
  VadavuvWindowManagerController withKeys(keys);
  withKeys.setHost(&host);
  withKeys.onInit();
  // Built with the same toString call that the fake uses for its map, so the two texts match on
  // every platform.
  const QString ctrlW = QKeySequence(Qt::CTRL | Qt::Key_W).toString();
  ASSERT_EQ(keys->keys.count(ctrlW), 1u);
  withKeys.openInDetailView(new QLabel, "a");
  withKeys.openInDetailView(new QLabel, "b");
  withKeys.hideDetailViewWindow(1);
  // Runs the stored callback as a key press would. It closes the last entry, window_1, although
  // that one is hidden and window_0 is the one on screen.
  keys->keys[ctrlW]();
  ASSERT_EQ(withKeys.windows().size(), 1u);
  EXPECT_EQ(withKeys.windows()[0].id, "window_0");
  withKeys.onClose();
  // onClose has to give the shortcut back, or the registry would keep a callback into a closed
  // controller.
  EXPECT_TRUE(keys->keys.empty());

  // A refused registration is not an error.
  auto refusing = std::make_shared<FakeHotKeys>();
  refusing->refuse = true;
  VadavuvWindowManagerController quiet(refusing);
  quiet.onInit();
  quiet.onClose();
  // The check is that initialising and closing run through without a registered key; there is no
  // state to compare.
  SUCCEED();
}

TEST_F(DetailWindowManager, HotKeysAttachedLaterTakeTheShortcut) {
  // Initialising comes first, without a registry. Setting one afterwards must register the
  // shortcut at once, because onInit is not called again.
  controller.onInit();
  auto keys = std::make_shared<FakeHotKeys>();
  controller.setHotKeys(keys);
  EXPECT_EQ(keys->keys.size(), 1u);
}

TEST_F(DetailWindowManager, TabsInOpeningOrderWithStates) {
  open("a");
  open("a");
  open("b");
  controller.focusWindow("window_0");
  controller.hideDetailViewWindowById("window_1");
  // The list now runs window_1, window_2, window_0 after the focus, yet the tabs still come in
  // opening order, so a tab does not jump when its window is raised.
  const auto tabs = controller.tabs();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].id, "window_0");
  EXPECT_EQ(tabs[0].title, "a");
  EXPECT_EQ(tabs[1].title, "a 2");
  EXPECT_EQ(tabs[0].type, WindowTabType::active);
  EXPECT_TRUE(tabs[0].isActive);
  EXPECT_EQ(tabs[1].type, WindowTabType::hidden);
  EXPECT_FALSE(tabs[1].isActive);
  EXPECT_FALSE(tabs[2].isActive);
  WindowTab same;
  same.id = "window_0";
  // Only the id is filled in, so equality has to go by the id and ignore the title.
  EXPECT_TRUE(tabs[0] == same);

  // restoreTab shows a hidden window; on a visible one it raises it.
  controller.restoreTab("window_1");
  EXPECT_TRUE(controller.windows()[static_cast<std::size_t>(controller.indexForWindowId("window_1"))].isVisible);
  EXPECT_EQ(controller.activeWindowId(), "window_1");
  controller.restoreTab("window_2");
  EXPECT_EQ(idAt(2), "window_2");
  EXPECT_EQ(controller.activeWindowId(), "window_2");
  controller.restoreTab("window_77");  // nothing
  EXPECT_EQ(controller.activeWindowId(), "window_2");
}

TEST_F(DetailWindowManager, RemoveTabMovesTheMark) {
  {
    // The active tab goes: the last visible window takes the mark.
    VadavuvWindowManagerController c;
    // Each block uses a fresh controller on the fixture's host, so its ids start again at
    // window_0.
    c.setHost(&host);
    c.openInDetailView(new QLabel, "a");
    c.openInDetailView(new QLabel, "b");
    c.openInDetailView(new QLabel, "c");
    c.focusWindow("window_1");
    // Focusing left the order window_0, window_2, window_1. With the last removed, window_2 is the
    // topmost visible window.
    c.removeTab("window_1");
    EXPECT_EQ(c.activeWindowId(), "window_2");
  }
  {
    // No visible window left: the last window in the list.
    VadavuvWindowManagerController c;
    c.setHost(&host);
    c.openInDetailView(new QLabel, "a");
    c.openInDetailView(new QLabel, "b");
    c.hideDetailViewWindowById("window_0");
    c.hideDetailViewWindowById("window_1");
    // The mark can be set on a hidden window, which sets up the case where the marked tab goes and
    // nothing is visible.
    c.setActiveTab("window_0");
    c.removeTab("window_0");
    EXPECT_EQ(c.activeWindowId(), "window_1");
    c.removeTab("window_1");
    // With an empty list there is no id left to mark, so the result is empty and not a stale id.
    EXPECT_FALSE(c.activeWindowId().has_value());
  }
  {
    // Another tab goes: the mark stays.
    VadavuvWindowManagerController c;
    c.setHost(&host);
    c.openInDetailView(new QLabel, "a");
    c.openInDetailView(new QLabel, "b");
    c.removeTab("window_0");
    EXPECT_EQ(c.activeWindowId(), "window_1");
    c.setActiveTab("nope");
    EXPECT_EQ(c.activeWindowId(), "window_1");
  }
}

TEST_F(DetailWindowManager, PositionUpdatesSendNoUpdateNotification) {
  open();
  // The two signals are counted apart: a move must reach windowsChanged, which is emitted for it,
  // without setting off updated.
  Counter updated(&controller, &VadavuvWindowManagerController::updated);
  Counter changed(&controller, &VadavuvWindowManagerController::windowsChanged);
  controller.updateDetailViewPositionById("window_0", QRectF(10, 40, 300, 300));
  EXPECT_EQ(rectAt(0), QRectF(10, 40, 300, 300));
  // Left out, the last argument means no animation, as suits a drag where the frame has to follow
  // the pointer directly.
  EXPECT_FALSE(controller.windows()[0].animate);
  controller.updateDetailViewPosition(0, QRectF(20, 40, 300, 300), true);
  EXPECT_TRUE(controller.windows()[0].animate);
  controller.updateDetailViewPosition(3, QRectF(), false);
  controller.updateDetailViewPositionById("zzz", QRectF());
  EXPECT_EQ(updated.count, 0);
  // Two valid moves give two signals. The calls with index 3 and with the unknown id add none.
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(controller.getDetailViewPositionById("window_0"), QRectF(20, 40, 300, 300));
  EXPECT_FALSE(controller.getDetailViewPositionById("zzz").has_value());
}

TEST_F(DetailWindowManager, RemovedContentThatNoFrameAdoptedIsReleased) {
  // The QPointer observes the label without owning it and turns null when the controller's
  // deferred deletion has run. No frame widget exists in this test, so the controller has to
  // release the content itself.
  QPointer<QLabel> content = new QLabel("c");
  controller.openInDetailView(content, "a");
  controller.closeTopDetailView();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(content.isNull());
}

}  // namespace
}  // namespace vadavuv::ui::components
