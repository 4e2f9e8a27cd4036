/*
 * Checks the strip of tabs that mirrors the open detail windows. Each fixture test opens, hides,
 * raises or closes windows through the controller or by clicking chips, then compares the chips'
 * states, titles and tool tips. The controller lists windows in stacking order with the topmost
 * last, while the chips keep the order of opening, so the two are checked separately. Deferred
 * deletes are flushed by hand because no event loop runs between the steps. The last test covers a
 * single explorer tab without a strip or a controller.
 */
#include "navigation/navigation_test_support.h"
#include "navigation/tabs/vadavuv_explorer_tab.h"
#include "navigation/tabs/window_tab_bar_widget.h"
#include "navigation/window/detail_view_host.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::ui::components {
namespace {

// Reports the same 1253 by 868 size as the test window. A pushed page belongs to the host, so it
// is deleted at once.
struct FixedHost : DetailViewHost {
  std::optional<QSizeF> screenSize() const override { return QSizeF(1253, 868); }
  void pushDetailPage(const QString&, QWidget* page) override { delete page; }
};

// Gives each test a new controller, a shown window and a strip at the top of it, with no detail
// windows open yet.
class WindowTabBar : public ::testing::Test {
 protected:
  void SetUp() override {
    controller = std::make_shared<VadavuvWindowManagerController>();
    controller->setHost(&host);
    window = std::make_unique<QWidget>();
    window->resize(1253, 868);
    auto* column = new QVBoxLayout(window.get());
    strip = new WindowTabBarWidget(controller, window.get());
    column->addWidget(strip);
    column->addStretch(1);
    window->show();
  }
  void open(const QString& title) { controller->openInDetailView(new QLabel(title), title); }
  // The states come in chip order, so index 0 is the window opened first among those still open.
  std::vector<WindowTabChipState> states() {
    std::vector<WindowTabChipState> result;
    for (auto* chip : strip->chips()) result.push_back(chip->state());
    return result;
  }
  // Runs pending deleteLater calls, so that chips and windows on their way out are gone before the
  // next check.
  void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Members are destroyed in reverse order: the window goes first and takes the strip with it,
  // then the fixture's hold on the controller, and last the host, whose plain address the
  // controller was given.
  FixedHost host;
  std::shared_ptr<VadavuvWindowManagerController> controller;
  std::unique_ptr<QWidget> window;
  WindowTabBarWidget* strip;
};

// Whether the strip shows its row of tabs.
bool tabsShown(const WindowTabBarWidget* strip) {
  // No scroll area counts as not shown. isVisibleTo asks about the row relative to the strip, so
  // it does not depend on whether the window itself is on screen.
  auto* row = strip->findChild<QScrollArea*>();
  return row && row->isVisibleTo(strip);
}

TEST_F(WindowTabBar, AppearsWithTheFirstWindowAndGoesWithTheLast) {
  EXPECT_FALSE(tabsShown(strip));
  EXPECT_EQ(strip->height(), 0);
  open("Run");
  ASSERT_EQ(strip->chips().size(), 1u);
  EXPECT_TRUE(tabsShown(strip));
  EXPECT_EQ(strip->chips()[0]->state(), WindowTabChipState::topmost);
  EXPECT_EQ(strip->chips()[0]->tooltipText(), "Visible (active)");
  controller->closeTopDetailView();
  flushDeletes();
  EXPECT_FALSE(tabsShown(strip));
  EXPECT_TRUE(strip->chips().empty());
}

TEST_F(WindowTabBar, ChipStatesFollowHidingAndTapping) {
  open("Run");
  open("Run");
  // A repeated title gets a number, so the two chips can be told apart.
  EXPECT_EQ(strip->chips()[1]->title(), "Run 2");
  EXPECT_EQ(states(), (std::vector{WindowTabChipState::visible, WindowTabChipState::topmost}));
  // Ids count up from window_0 in opening order. Hiding window_1, the one in front, makes window_0
  // the topmost.
  controller->hideDetailViewWindowById("window_1");
  EXPECT_EQ(states(), (std::vector{WindowTabChipState::topmost, WindowTabChipState::hidden}));
  EXPECT_EQ(strip->chips()[1]->tooltipText(), "Hidden");
  EXPECT_EQ(strip->chips()[1]->borderWidth(), 0);
  controller->hideDetailViewWindowById("window_0");
  // With both hidden, the mark stays on window_0, the last one to be topmost; window_1 is plainly
  // hidden.
  EXPECT_EQ(states(), (std::vector{WindowTabChipState::hiddenMarked, WindowTabChipState::hidden}));
  EXPECT_EQ(strip->chips()[0]->titleWeight(), 500);

  // Tapping a hidden chip shows its window and marks it.
  navigation::testing::click(strip->chips()[1]);
  flushDeletes();
  // The mark moves along with the tap: window_0 drops from hiddenMarked to hidden.
  EXPECT_EQ(states(), (std::vector{WindowTabChipState::hidden, WindowTabChipState::topmost}));
  EXPECT_EQ(controller->activeWindowId(), "window_1");
}

TEST_F(WindowTabBar, TappingACoveredChipRaisesAndCloseKeepsOrder) {
  open("a");
  open("b");
  open("c");
  navigation::testing::click(strip->chips()[0]);
  flushDeletes();
  // Raising moves window_0 to the back of the controller's list, but its chip stays first in the
  // strip.
  EXPECT_EQ(controller->windows().back().id, "window_0");
  EXPECT_EQ(strip->chips()[0]->state(), WindowTabChipState::topmost);
  navigation::testing::click(strip->chips()[1]->closeButton());
  flushDeletes();
  // Closing the middle chip, "b", leaves "a" and "c" in their old order although "a" was raised.
  ASSERT_EQ(strip->chips().size(), 2u);
  EXPECT_EQ(strip->chips()[0]->title(), "a");
  EXPECT_EQ(strip->chips()[1]->title(), "c");
}

// A detail window's title fits its chip whole in the hidden and the topmost weight, up to the
// chip's widest; a longer one is cut with an ellipsis and the whole title shows in the tool tip.
TEST_F(WindowTabBar, TitlesFitTheirChipOrShowWholeInTheTooltip) {
  // Deletes run first, then the remaining events, so that the layout has given the chips their
  // final widths before the titles are measured against them.
  const auto settle = [&] {
    flushDeletes();
    QCoreApplication::processEvents();
  };
  // Searches again at each call instead of keeping a chip, since a chip may have been replaced
  // after a change.
  const auto chipOf = [&](const QString& title) -> WindowTabChip* {
    for (WindowTabChip* chip : strip->chips()) {
      if (chip->title() == title) return chip;
    }
    return nullptr;
  };
  for (const QString& title : {QStringLiteral("Training Session"), QStringLiteral("Uni 2025-12-31"),
                               QStringLiteral("Sleep 2025-12-31"), QStringLiteral("Harjoitus")}) {
    open(title);
    // The window just opened is topmost and so last in the list.
    const QString id = controller->windows().back().id;
    settle();
    ASSERT_TRUE(chipOf(title));
    EXPECT_EQ(chipOf(title)->state(), WindowTabChipState::topmost);
    EXPECT_EQ(chipOf(title)->shownTitle(), title) << "cut when topmost";
    EXPECT_EQ(chipOf(title)->toolTip(), "Visible (active)") << "a whole title needs no tool tip";
    // A second window takes over as topmost. Without it, hiding the only window would leave its
    // chip hiddenMarked instead of hidden.
    open(QStringLiteral("other"));
    controller->hideDetailViewWindowById(id);
    settle();
    ASSERT_TRUE(chipOf(title));
    EXPECT_EQ(chipOf(title)->state(), WindowTabChipState::hidden);
    EXPECT_EQ(chipOf(title)->shownTitle(), title) << "cut while hidden";
    EXPECT_EQ(chipOf(title)->toolTip(), "Hidden");
    while (!controller->windows().empty()) controller->closeTopDetailView();
    settle();
  }
  const QString longTitle = QStringLiteral("Training Session of a very long afternoon by the lake, 2025-12-31");
  open(longTitle);
  settle();
  WindowTabChip* chip = chipOf(longTitle);
  ASSERT_TRUE(chip);
  // 220 px is the widest a chip gets, and this title needs more.
  EXPECT_EQ(chip->width(), 220);
  EXPECT_TRUE(chip->shownTitle().endsWith(QChar(0x2026))) << chip->shownTitle().toStdString();
  // For a cut title the whole text comes first and the state follows on a line of its own.
  EXPECT_EQ(chip->toolTip(), longTitle + QStringLiteral("\nVisible (active)"));
}

TEST_F(WindowTabBar, AbsentOnPhoneWidths) {
  open("a");
  // One pixel under the 850 px limit. The detail window stays open meanwhile, so widening brings
  // the tabs back without opening anything.
  window->resize(849, 868);
  QCoreApplication::processEvents();
  EXPECT_FALSE(tabsShown(strip));
  window->resize(900, 868);
  QCoreApplication::processEvents();
  EXPECT_TRUE(tabsShown(strip));
}

TEST(VadavuvExplorerTab, HoverColourAndCallbacks) {
  std::vector<bool> hovers;
  int closed = 0;
  struct Night {
    QString date;
  };
  std::function<QString(const Night&)> title = [](const Night& n) { return QStringLiteral("Sleep ") + n.date; };
  // The tab's title comes from calling the title function with the item. No colour is given, so
  // the tab is fully transparent until it is hovered.
  std::unique_ptr<VadavuvExplorerTab> tab(makeExplorerTab<Night>(
      Night{"2024-01-02"}, title, [&] { ++closed; }, std::nullopt, [&](bool h) { hovers.push_back(h); }));
  EXPECT_EQ(tab->title(), "Sleep 2024-01-02");
  EXPECT_EQ(tab->tabColor().alpha(), 0);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(tab.get(), &enter);
  EXPECT_TRUE(tab->isHovered());
  EXPECT_GT(tab->tabColor().alpha(), 0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tab.get(), &leave);
  // The callback gets true on entering and false on leaving, once each.
  EXPECT_EQ(hovers, (std::vector<bool>{true, false}));
  navigation::testing::click(tab->closeButton());
  EXPECT_EQ(closed, 1);

  VadavuvExplorerTab coloured("x", [] {}, QColor(255, 0, 0));
  // A given colour is drawn at 30 % opacity: 0.3 * 255 = 76.5, which rounds to an alpha of 77.
  EXPECT_EQ(coloured.tabColor().alpha(), qRound(0.3 * 255));
}

}  // namespace
}  // namespace vadavuv::ui::components
