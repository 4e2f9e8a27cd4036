#include "navigation/main_navigation.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "navigation/sidebar/sidebar_item.h"

#include "navigation/top_bar/desktop_window_top_bar.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/empty_feature_page.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/navigation_test_support.h"
#include "navigation/page_navigator.h"

#include <QVariantAnimation>
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::navigation {
namespace {

struct Shell {
  explicit Shell(int width, bool ai = true) : aiOn(ai) {
    MainNavigationController::Services services;
    services.aiFeaturesEnabled = [this] { return aiOn; };
    controller = std::make_shared<MainNavigationController>(services);
    BaseNavigation::Options options;
    options.openCommandPalette = [this](QWidget*) { ++paletteOpened; };
    shell = new BaseNavigation(controller, std::move(options));
    navigator = std::make_unique<PageNavigator>(shell);
    navigator->resize(width, 820);
    navigator->show();
  }
  void resize(int width) { navigator->resize(width, 820); }
  QString shownPageTitle() const {
    auto* page = qobject_cast<EmptyFeaturePage*>(shell->pageStack()->currentPage());
    return page ? page->title() : QString();
  }

  bool aiOn;
  int paletteOpened = 0;
  std::shared_ptr<MainNavigationController> controller;
  BaseNavigation* shell;
  std::unique_ptr<PageNavigator> navigator;
};

TEST(BaseNavigation, PhoneLayoutBelow600AndDesktopFrom600) {
  Shell phone(599);
  EXPECT_TRUE(phone.controller->isMobileLayout());
  EXPECT_TRUE(phone.shell->tabBar()->isVisible());
  EXPECT_TRUE(phone.shell->appBar()->isVisible());
  EXPECT_FALSE(phone.shell->sidebar()->isVisible());
  EXPECT_TRUE(phone.shell->topBar()->isVisible());  // in both layouts
  EXPECT_EQ(phone.shell->tabBar()->count(), 4);
  EXPECT_EQ(phone.shell->appBarTitle()->text(), "Vadavuv");
  // A phone start defers the first desktop width.
  EXPECT_FALSE(phone.controller->isWindowWidthInitialized());

  Shell desktop(600);
  EXPECT_FALSE(desktop.controller->isMobileLayout());
  EXPECT_FALSE(desktop.shell->tabBar()->isVisible());
  EXPECT_FALSE(desktop.shell->appBar()->isVisible());
  EXPECT_TRUE(desktop.shell->sidebar()->isVisible());
  EXPECT_EQ(desktop.controller->windowWidth(), 600);
}

TEST(BaseNavigation, WideningFromAPhoneStartExpandsTheSidebarAtTheFirstDesktopBuild) {
  Shell shell(500);
  EXPECT_FALSE(shell.controller->isNavigationExpanded());
  shell.resize(1300);
  EXPECT_FALSE(shell.controller->isMobileLayout());
  EXPECT_TRUE(shell.controller->isNavigationExpanded());
  EXPECT_TRUE(shell.shell->sidebar()->isVisible());
  EXPECT_TRUE(shell.shell->topBar()->isSidebarExpanded());

  // Narrowing collapses once the debounce fires.
  shell.resize(700);
  EXPECT_TRUE(shell.controller->isNavigationExpanded());
  EXPECT_TRUE(shell.controller->hasPendingWidthUpdate());
  shell.controller->flushPendingWidthUpdate();
  EXPECT_FALSE(shell.controller->isNavigationExpanded());
  EXPECT_TRUE(shell.shell->sidebar()->isCollapsed());
}

TEST(BaseNavigation, TabsSelectPagesAndTheAppBarTitleFollows) {
  Shell shell(400);
  IOSTabBar* tabs = shell.shell->tabBar();
  tabs->tapTab(1);
  EXPECT_EQ(shell.controller->selectedIndex(), 10);
  EXPECT_EQ(shell.shell->appBarTitle()->text(), "vadavuv.ai");
  EXPECT_EQ(shell.shownPageTitle(), "vadavuv.ai");
  tabs->tapTab(2);
  EXPECT_EQ(shell.shell->appBarTitle()->text(), "Integrations");
  EXPECT_EQ(tabs->selectedIndex(), 2);
  tabs->tapTab(3);
  EXPECT_EQ(shell.shell->appBarTitle()->text(), "Settings");
  EXPECT_EQ(shell.shownPageTitle(), "General");

  // A page without a tab marks Home.
  shell.resize(900);
  shell.controller->handleScreenChanged(8);
  shell.resize(400);
  EXPECT_EQ(shell.controller->selectedIndex(), 8);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(shell.shownPageTitle(), "Tags");

  Shell noAi(400, false);
  EXPECT_EQ(noAi.shell->tabBar()->count(), 3);
  noAi.shell->tabBar()->tapTab(1);
  EXPECT_EQ(noAi.controller->selectedIndex(), 5);
  EXPECT_EQ(noAi.shell->appBarTitle()->text(), "Integrations");
  EXPECT_EQ(noAi.shell->pageStack()->count(), 10);
}

TEST(BaseNavigation, TheSidebarAndTheTopBarDriveTheController) {
  Shell shell(1300);
  DesktopSidebarNavigation* sidebar = shell.shell->sidebar();
  // The first desktop width expands it; the width animation runs to its end.
  sidebar->animation()->setCurrentTime(DesktopSidebarNavigation::kAnimationMs);
  ASSERT_TRUE(sidebar->isWide());
  // Planning is the third destination.
  sidebar->items()[2]->tap();
  EXPECT_EQ(shell.controller->selectedIndex(), 4);
  EXPECT_EQ(shell.shownPageTitle(), "Planning");

  ui::components::DesktopWindowTopBar* bar = shell.shell->topBar();
  bar->sidebarToggle()->click();
  EXPECT_FALSE(shell.controller->isNavigationExpanded());
  EXPECT_TRUE(sidebar->isCollapsed());
  testing::click(bar->commandBox());
  EXPECT_EQ(shell.paletteOpened, 1);
}

TEST(BaseNavigation, PagesAreBuiltOnFirstSelectionAndKeptAfterwards) {
  Shell shell(1000);
  LazyIndexedStack* stack = shell.shell->pageStack();
  EXPECT_TRUE(stack->isActivated(0));
  for (int i = 1; i < stack->count(); ++i) EXPECT_FALSE(stack->isActivated(i)) << i;
  shell.controller->handleScreenChanged(3);
  QWidget* metrics = stack->page(3);
  ASSERT_TRUE(metrics);
  shell.controller->handleScreenChanged(0);
  shell.controller->handleScreenChanged(3);
  EXPECT_EQ(stack->page(3), metrics);
}

}  // namespace
}  // namespace vadavuv::navigation
