/*
 * Drives the real sidebar widget inside a shown 1200 x 800 window and checks which page numbers it
 * reports, what it highlights, when its popup opens and closes, and how it widens. The Sidebar
 * helper plays the owner: it records each reported page and hands it back through
 * setSelectedIndex, so a tap takes the full round trip. Hover, popup timeouts and animation are
 * stepped by hand with synthetic events, direct calls and animation time, so no test waits for a
 * clock. The theme is the one piece of state here that outlives a test.
 */
#include "navigation/desktop_sidebar_navigation.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <QVariantAnimation>

#include "navigation/sidebar/sidebar_item.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/navigation_test_support.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::navigation {
namespace {

using ui::components::FSidebarItem;

// The option callbacks capture `this`, so a Sidebar must stay where it was built and must not be
// copied or moved. The sidebar widget is a child of `window`, which deletes it.
struct Sidebar {
  Sidebar(int selected, bool collapsed) {
    DesktopSidebarNavigation::Options options;
    options.destinations = MainNavigationController().destinations();
    options.selectedIndex = selected;
    options.isCollapsed = collapsed;
    // `widget` is still unset while this lambda is made. That is fine because the lambda first
    // reads it when a destination is chosen, after the constructor has assigned it.
    options.onDestinationSelected = [this](int page) {
      chosen.push_back(page);
      widget->setSelectedIndex(page);
    };
    // Counts the requests and leaves the width alone; a test that wants another width calls
    // setCollapsed itself.
    options.onToggleCollapsed = [this] { ++toggles; };
    options.version = "0.1.0";
    window.resize(1200, 800);
    widget = new DesktopSidebarNavigation(std::move(options), &window);
    widget->setFixedHeight(800);
    window.show();
  }
  FSidebarItem* item(int i) const { return widget->items()[static_cast<std::size_t>(i)]; }
  // Needs a group that has its children container, so a group of the wide sidebar, because the
  // lookup result is used directly. The search takes direct children only, which keeps items
  // nested deeper out of the row count.
  FSidebarItem* child(int i, int c) const {
    const auto rows = item(i)->findChild<QWidget*>("sidebarItemChildren")->findChildren<FSidebarItem*>(
        QString(), Qt::FindDirectChildrenOnly);
    return rows[c];
  }
  // Jumps to the end of the animation, so the final state can be checked without running an event
  // loop for its duration.
  void finishAnimation() { widget->animation()->setCurrentTime(widget->animation()->duration()); }

  QWidget window;
  DesktopSidebarNavigation* widget;
  std::vector<int> chosen;
  int toggles = 0;
};

TEST(DesktopSidebarNavigation, DestinationsMapToPages) {
  // Destinations and pages drift apart because a group takes one page per row. Group 1 covers
  // pages 1 to 3, so destination 2 is page 4, and group 4 starts at page 6. Index 7 comes back
  // unchanged.
  const std::pair<int, int> table[] = {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 6}, {7, 7}};
  for (auto [destination, page] : table) EXPECT_EQ(DesktopSidebarNavigation::getDestinationIndex(destination), page);
  // A row's page is the group's first page plus the row: 1 + 2 = 3 here, and 6 + 3 = 9 below.
  EXPECT_EQ(SubNavigationPopup::pageForRow(1, 2), 3);
  EXPECT_EQ(SubNavigationPopup::pageForRow(4, 3), 9);
}

TEST(DesktopSidebarNavigation, StartingOnCustomMetricsOpensSettingsAndHighlightsTheSubItem) {
  // Page 7 is row 1 of group 4 (6 + 1), so that group has to start open while group 1 stays
  // closed.
  Sidebar wide(7, false);
  EXPECT_EQ(wide.widget->width(), DesktopSidebarNavigation::kExpandedWidth);
  EXPECT_TRUE(wide.widget->isGroupExpanded(4));
  EXPECT_FALSE(wide.widget->isGroupExpanded(1));
  // In the wide sidebar the highlight belongs to the child row. The narrow one has no child rows,
  // so there the group item carries it instead.
  EXPECT_FALSE(wide.item(4)->isSelected());
  EXPECT_TRUE(wide.item(4)->isExpanded());
  EXPECT_TRUE(wide.child(4, 1)->isSelected());
  EXPECT_FALSE(wide.child(4, 0)->isSelected());

  Sidebar narrow(7, true);
  EXPECT_EQ(narrow.widget->width(), DesktopSidebarNavigation::kCollapsedWidth);
  EXPECT_TRUE(narrow.item(4)->isSelected());
  EXPECT_FALSE(narrow.item(4)->hasChildren());  // the narrow sidebar shows no children
}

TEST(DesktopSidebarNavigation, AGroupInTheWideSidebarOnlyOpensAndCloses) {
  Sidebar sidebar(0, false);
  ASSERT_FALSE(sidebar.widget->isGroupExpanded(4));
  sidebar.item(4)->tap();
  // Lets queued events run before the item's state and its child rows are read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(sidebar.widget->isGroupExpanded(4));
  EXPECT_TRUE(sidebar.chosen.empty());
  EXPECT_TRUE(sidebar.item(4)->isExpanded());
  sidebar.child(4, 2)->tap();
  // Row 2 of group 4 is page 6 + 2 = 8. The earlier tap on the group itself added nothing to the
  // list.
  EXPECT_EQ(sidebar.chosen, std::vector<int>{8});
  sidebar.item(2)->tap();
  EXPECT_EQ(sidebar.chosen, (std::vector<int>{8, 4}));
}

TEST(DesktopSidebarNavigation, TheNarrowGroupOpensItsPopupBesideTheItem) {
  Sidebar sidebar(0, true);
  FSidebarItem* settings = sidebar.item(4);
  settings->tap();  // a press on a narrow group does nothing
  EXPECT_TRUE(sidebar.chosen.empty());
  // Inside this namespace `testing` means the navigation test helpers, not gtest's namespace of
  // the same name.
  testing::enter(settings->row());
  SubNavigationPopup* popup = sidebar.widget->popup();
  ASSERT_TRUE(popup);
  // The popup's position is compared in window coordinates, so the item's corner has to be mapped
  // up to the window first. The popup sits 8 px to the right of the item with its top level with
  // it.
  const QPoint itemTopLeft = settings->mapTo(&sidebar.window, QPoint(0, 0));
  EXPECT_EQ(popup->pos(), QPoint(itemTopLeft.x() + settings->width() + 8, itemTopLeft.y()));
  EXPECT_GE(popup->width(), 200);
  ASSERT_EQ(popup->rows().size(), 4u);
  testing::click(popup->rows()[2]);
  EXPECT_EQ(sidebar.chosen, std::vector<int>{8});
  EXPECT_FALSE(sidebar.widget->popup());
  // Each of the group's rows leads to its own page.
  for (const int row : {0, 1, 3}) {
    // Choosing a row closes the popup, so the pointer has to enter the group again before the next
    // row can be clicked.
    testing::enter(settings->row());
    ASSERT_TRUE(sidebar.widget->popup()) << row;
    testing::click(sidebar.widget->popup()->rows()[static_cast<std::size_t>(row)]);
  }
  EXPECT_EQ(sidebar.chosen, (std::vector<int>{8, 6, 7, 9}));

  // Hovering a plain item closes an open popup at once.
  testing::enter(sidebar.item(1)->row());
  ASSERT_TRUE(sidebar.widget->popup());
  testing::enter(sidebar.item(0)->row());
  EXPECT_FALSE(sidebar.widget->popup());
}

TEST(DesktopSidebarNavigation, ThePopupHidesWhenItsTimerFiresUnlessThePointerIsOverItOrItsGroup) {
  Sidebar sidebar(0, true);
  testing::enter(sidebar.item(1)->row());
  SubNavigationPopup* popup = sidebar.widget->popup();
  ASSERT_TRUE(popup);
  auto* autoHide = popup->findChild<QTimer*>("sidebarPopupAutoHide");
  ASSERT_TRUE(autoHide);
  EXPECT_TRUE(autoHide->isActive());
  EXPECT_EQ(autoHide->interval(), 800);
  // Calls the timeout handler directly instead of waiting 800 ms. The popup has to survive, since
  // the pointer never left the group item.
  popup->handleAutoHide();  // the group item is still hovered
  EXPECT_EQ(sidebar.widget->popup(), popup);
  // Entering the popup stops the countdown and leaving it starts it again, so a pointer resting on
  // the popup cannot lose it.
  testing::enter(popup);
  EXPECT_FALSE(autoHide->isActive());
  testing::leave(popup);
  EXPECT_TRUE(autoHide->isActive());
  testing::leave(sidebar.item(1)->row());
  // The pointer has now left both the popup and its group, so the same handler closes it. `popup`
  // must not be used after this call.
  popup->handleAutoHide();
  EXPECT_FALSE(sidebar.widget->popup());
  testing::enter(sidebar.item(1)->row());
  EXPECT_TRUE(sidebar.widget->popup()) << "hovering the group again opens it anew";
}

TEST(DesktopSidebarNavigation, ExpandingClosesThePopupAndLabelsFollowTheAnimation) {
  Sidebar sidebar(0, true);
  testing::enter(sidebar.item(4)->row());
  ASSERT_TRUE(sidebar.widget->popup());
  sidebar.widget->setCollapsed(false);
  // The popup goes as soon as widening is requested, before the animation has been moved forward.
  EXPECT_FALSE(sidebar.widget->popup());
  auto* label = qobject_cast<ui::components::AnimatedSidebarLabel*>(sidebar.item(0)->label());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->shownWidth(), 0);
  sidebar.widget->animation()->setCurrentTime(56);  // v = 0.2: labels still nothing
  // The label is looked up again after each step, so the test does not depend on an item keeping
  // the same label object.
  EXPECT_EQ(qobject_cast<ui::components::AnimatedSidebarLabel*>(sidebar.item(0)->label())->progress(), 0);
  // isWide follows the progress of the animation, not the requested state: setCollapsed(false) has
  // already been called here.
  EXPECT_FALSE(sidebar.widget->isWide());
  sidebar.finishAnimation();
  EXPECT_TRUE(sidebar.widget->isWide());
  EXPECT_EQ(sidebar.widget->width(), 250);
  label = qobject_cast<ui::components::AnimatedSidebarLabel*>(sidebar.item(0)->label());
  EXPECT_EQ(label->progress(), 1);
  EXPECT_EQ(label->text(), "Home");
  // Both account areas exist at the same time and are swapped by visibility, so finding one does
  // not show that it is on screen.
  auto* expanded = sidebar.widget->findChild<QWidget*>("sidebarExpandedAccount");
  auto* compact = sidebar.widget->findChild<QWidget*>("sidebarCompactAccount");
  ASSERT_TRUE(expanded && compact);
  EXPECT_TRUE(expanded->isVisible());
  EXPECT_FALSE(compact->isVisible());
  auto* version = sidebar.widget->findChild<QLabel*>("sidebarVersion");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->text(), "v0.1.0");
}

TEST(DesktopSidebarNavigation, RowsTakeTheNewThemesColoursOnALiveSwitchAndGroupsStayOpen) {
  // Starts dark so that the first pass of the loop is a real switch to light. The controller is
  // shared by the whole process, and the last pass leaves it dark.
  ui::ThemeController::instance().setDarkMode(true);
  Sidebar sidebar(7, false);  // Settings open, Custom Metrics selected
  for (const bool dark : {false, true}) {
    ui::ThemeController::instance().setDarkMode(dark);
    const ui::ColorScheme& c = ui::currentTheme().colorScheme;
    // Rows and colours are fetched again after each switch, so nothing read under the previous
    // theme is compared.
    FSidebarItem* selected = sidebar.child(4, 1);
    FSidebarItem* planning = sidebar.item(2);
    EXPECT_EQ(selected->style().textStyle(selected->states()).color, c.primary) << dark;
    EXPECT_EQ(planning->style().textStyle(planning->states()).color, c.onSurface) << dark;
    EXPECT_TRUE(sidebar.item(4)->isExpanded()) << dark;
    EXPECT_TRUE(sidebar.child(4, 1)->isSelected()) << dark;
  }
}

TEST(DesktopSidebarNavigation, ATapOnEmptySpaceOfTheCollapsedSidebarExpandsItButAnItemOnlySelects) {
  Sidebar sidebar(0, true);
  testing::click(sidebar.item(3)->row());
  EXPECT_EQ(sidebar.chosen, std::vector<int>{5});
  EXPECT_EQ(sidebar.toggles, 0);
  // The point lies below the items in the 800 px high sidebar, so the click reaches the sidebar
  // itself.
  testing::click(sidebar.widget, QPoint(20, 500));
  EXPECT_EQ(sidebar.toggles, 1);
}

TEST(DesktopSidebarNavigation, SignedOutTheAccountAreaOffersSignIn) {
  Sidebar sidebar(0, false);
  auto* expanded = sidebar.widget->findChild<QWidget*>("sidebarExpandedAccount");
  ASSERT_TRUE(expanded);
  // Searches inside the expanded area, so a match in the compact area could not satisfy the test.
  QWidget* button = expanded->findChild<QWidget*>("desktop_nav_sign_in_button");
  ASSERT_TRUE(button);
  auto* text = expanded->findChild<QLabel*>("sidebarAccountText");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "Not signed in");
}

}  // namespace
}  // namespace vadavuv::navigation
