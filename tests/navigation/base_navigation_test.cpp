#include "navigation/main_navigation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <stdexcept>
#include <string>

#include "l10n/app_localizations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "navigation/sidebar/sidebar_item.h"

#include "navigation/top_bar/desktop_window_top_bar.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/empty_feature_page.h"
#include "navigation/home_shell_actions.h"
#include "navigation/sign_in_state.h"
#include "navigation/window/window_button_scaffold.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/lazy_indexed_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile/dashboard_page_view.h"
#include "navigation/mobile/dashboard_tab_strip.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"
#include "navigation/navigation_test_support.h"
#include "navigation/page_navigator.h"

#include <QVariantAnimation>
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "support/drawn_icon.h"

namespace vadavuv::navigation {
namespace {

// A part of the shell by its name; a missing one fails the test rather than crashing it.
template <class T>
T* shellPart(const QWidget* shell, const char* name) {
  auto* part = shell->findChild<T*>(name);
  if (!part) throw std::runtime_error(std::string("the shell has no ") + name);
  return part;
}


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
    auto* page = qobject_cast<EmptyFeaturePage*>(shellPart<LazyIndexedStack>(shell, "lazyIndexedStack")->currentPage());
    return page ? page->title() : QString();
  }

  bool aiOn;
  int paletteOpened = 0;
  std::shared_ptr<MainNavigationController> controller;
  BaseNavigation* shell;
  std::unique_ptr<PageNavigator> navigator;
};

// The home page's side of the phone shell, counting what it is asked.
class CountingHomeActions : public HomeShellActions {
 public:
  bool available() const override { return true; }
  void addDashboard(QWidget* context) override { dashboardsAsked.push_back(context); }
  void addWidget(QWidget* context) override { widgetsAsked.push_back(context); }
  bool isEditMode() const override { return editing; }
  void toggleEditMode() override {
    editing = !editing;
    Q_EMIT changed();
  }
  QStringList dashboardNames() const override { return names; }
  QString selectedDashboardName() const override { return selected; }
  void switchToDashboard(const QString& name) override {
    switched << name;
    selected = name;
    Q_EMIT changed();
  }
  void renameDashboard(QWidget*, const QString& name) override { renamed << name; }
  void deleteDashboard(QWidget*, const QString& name) override { deleted << name; }
  std::vector<QWidget*> dashboardsAsked, widgetsAsked;
  bool editing = false;
  QStringList names{"default"};
  QString selected = "default";
  QStringList switched, renamed, deleted;
};

class FixedSignIn : public SignInState {
 public:
  std::optional<SignedInUser> signedInUser() const override { return user; }
  void signOut() override {
    user.reset();
    ++signOuts;
    Q_EMIT changed();
  }
  void showLoginView(QWidget*) override {}
  std::optional<SignedInUser> user;
  int signOuts = 0;
};

struct HomeShell {
  explicit HomeShell(int width, QStringList names = {"default"}, QString selected = "default") {
    home->names = std::move(names);
    home->selected = std::move(selected);
    controller = std::make_shared<MainNavigationController>();
    BaseNavigation::Options options;
    options.home = home;
    options.signIn = signIn;
    options.openCommandPalette = [this](QWidget*) { ++paletteOpened; };
    options.showHelp = [this](QWidget*) { ++helpShown; };
    shell = new BaseNavigation(controller, std::move(options));
    navigator = std::make_unique<PageNavigator>(shell);
    navigator->resize(width, 820);
    navigator->show();
    QApplication::processEvents();
  }
  ~HomeShell() { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }
  // Opens a sheet with `open` and taps its row `name`; false when the sheet had no such row.
  bool tapInSheet(const std::function<void()>& open, const QString& name) {
    bool found = false;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* sheet) {
      sheetTexts.clear();
      for (auto* b : sheet->findChildren<ui::VadavuvButton*>()) sheetTexts << b->text();
      for (auto* l : sheet->findChildren<QLabel*>()) sheetTexts << l->text();
      if (auto* row = sheet->findChild<ui::VadavuvButton*>(name)) {
        found = true;
        row->click();
      } else {
        sheet->reject();
      }
    });
    open();
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    QApplication::processEvents();
    return found;
  }

  std::shared_ptr<CountingHomeActions> home = std::make_shared<CountingHomeActions>();
  std::shared_ptr<FixedSignIn> signIn = std::make_shared<FixedSignIn>();
  int paletteOpened = 0, helpShown = 0;
  QStringList sheetTexts;
  std::shared_ptr<MainNavigationController> controller;
  BaseNavigation* shell;
  std::unique_ptr<PageNavigator> navigator;
};

// The "+" button shows on the phone Home tab only; its sheet offers "Add widget" above "Add
// dashboard" and hands the shell to what each asks for.
TEST(BaseNavigation, ThePhonePlusButtonOpensTheAddSheetOnHome) {
  HomeShell phone(500);
  ui::VadavuvIconButton* plus = phone.shell->addButton();
  ASSERT_TRUE(plus->isVisible());
  EXPECT_GT(plus->y(), phone.shell->height() / 2);
  EXPECT_TRUE(phone.tapInSheet([&] { plus->click(); }, "addSheetDashboard"));
  EXPECT_EQ(phone.sheetTexts.mid(0, 2), (QStringList{"Add widget", "Add dashboard"}));
  ASSERT_EQ(phone.home->dashboardsAsked.size(), 1u);
  EXPECT_EQ(phone.home->dashboardsAsked[0], phone.shell);
  EXPECT_TRUE(phone.tapInSheet([&] { plus->click(); }, "addSheetWidget"));
  EXPECT_EQ(phone.home->widgetsAsked.size(), 1u);

  phone.shell->tabBar()->tapTab(3);
  EXPECT_FALSE(plus->isVisible());
  phone.shell->tabBar()->tapTab(0);
  EXPECT_TRUE(plus->isVisible());
  phone.navigator->resize(1300, 820);
  EXPECT_FALSE(plus->isVisible());
  EXPECT_FALSE(shellPart<ui::VadavuvIconButton>(phone.shell, "phoneEditButton")->isVisibleTo(phone.shell));
}

// The app bar's edit button flips the edit mode and turns into the save button, and back.
TEST(BaseNavigation, TheAppBarEditButtonTogglesEditModeOnHome) {
  HomeShell phone(500);
  ui::VadavuvIconButton* edit = shellPart<ui::VadavuvIconButton>(phone.shell, "phoneEditButton");
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(test::drawnIcon(*edit), ui::LucideIcon::squarePen);
  edit->click();
  EXPECT_TRUE(phone.home->editing);
  EXPECT_EQ(test::drawnIcon(*edit), ui::LucideIcon::save);
  edit->click();
  EXPECT_FALSE(phone.home->editing);
  EXPECT_EQ(test::drawnIcon(*edit), ui::LucideIcon::squarePen);
  // Edit mode changed elsewhere (the palette) reaches the button.
  phone.home->toggleEditMode();
  EXPECT_EQ(test::drawnIcon(*edit), ui::LucideIcon::save);
  phone.shell->tabBar()->tapTab(3);
  EXPECT_FALSE(edit->isVisible());
}

// A signed-in tap opens the profile sheet: who, then help, the palette and sign out, each
// after the sheet has closed; signing out turns the button back into the red "Sign in".
TEST(BaseNavigation, ASignedInTapOpensTheProfileSheet) {
  HomeShell phone(500);
  phone.signIn->user = SignedInUser{QStringLiteral("runner@example.com")};
  Q_EMIT phone.signIn->changed();
  ui::VadavuvIconButton* account = shellPart<ui::VadavuvIconButton>(phone.shell, "phoneSignInButton");
  EXPECT_TRUE(phone.tapInSheet([&] { account->click(); }, "profileSheetHelp"));
  EXPECT_TRUE(phone.sheetTexts.contains("runner@example.com"));
  EXPECT_TRUE(phone.sheetTexts.contains("Signed in as"));
  EXPECT_EQ(phone.helpShown, 1);
  EXPECT_TRUE(phone.tapInSheet([&] { account->click(); }, "profileSheetPalette"));
  EXPECT_EQ(phone.paletteOpened, 1);
  EXPECT_TRUE(phone.tapInSheet([&] { account->click(); }, "profileSheetSignOut"));
  EXPECT_EQ(phone.signIn->signOuts, 1);
  EXPECT_EQ(test::drawnIcon(*account), ui::LucideIcon::circleUser);

  phone.signIn->user = SignedInUser{};
  EXPECT_TRUE(phone.tapInSheet([&] { account->click(); }, "profileSheetHelp"));
  EXPECT_TRUE(phone.sheetTexts.contains("Unknown user"));
}

// The strip under the app bar: nothing in its 44 px with one dashboard; with three, one pill
// each, the selected one active; a tap switches, a long press offers Rename and Delete.
TEST(BaseNavigation, TheDashboardStripSwitchesAndOffersRenameAndDelete) {
  HomeShell phone(500);
  ASSERT_TRUE(shellPart<QWidget>(phone.shell, "phonePillArea")->isVisible());
  EXPECT_EQ(shellPart<QWidget>(phone.shell, "phonePillArea")->height(), 44);
  DashboardTabStrip* strip = phone.shell->findChild<DashboardTabStrip*>();
  ASSERT_TRUE(strip);
  EXPECT_FALSE(strip->isVisible());

  phone.home->names = {"Running", "Cycling", "Sleep"};
  phone.home->selected = "Cycling";
  Q_EMIT phone.home->changed();
  QApplication::processEvents();
  ASSERT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->names(), phone.home->names);
  EXPECT_TRUE(strip->pill("Cycling")->isActive());
  EXPECT_FALSE(strip->pill("Running")->isActive());

  testing::click(strip->pill("Sleep"));
  EXPECT_EQ(phone.home->switched, QStringList{"Sleep"});
  EXPECT_TRUE(strip->pill("Sleep")->isActive());

  QStringList labels;
  for (const auto& item : strip->pillMenuItems(phone.shell, "Running")) labels << item.label;
  EXPECT_EQ(labels, (QStringList{"Rename", "Delete"}));
  // The pill's menu speaks the language in effect.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  QStringList finnish;
  for (const auto& item : strip->pillMenuItems(phone.shell, "Running")) finnish << item.label;
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(finnish, (QStringList{QStringLiteral("Nimeä uudelleen"), QStringLiteral("Poista")}));
  for (const auto& item : strip->pillMenuItems(phone.shell, "Running")) item.onTap();
  EXPECT_EQ(phone.home->renamed, QStringList{"Running"});
  EXPECT_EQ(phone.home->deleted, QStringList{"Running"});
  // A held press opens the menu and is no tap.
  int menus = 0;
  ui::setContextMenuOpenHookForTesting([&](QWidget* menu) {
    ++menus;
    menu->close();
  });
  testing::press(strip->pill("Running"), QPoint(5, 5));
  strip->pill("Running")->finishLongPress();
  testing::release(strip->pill("Running"), QPoint(5, 5));
  ui::setContextMenuOpenHookForTesting(nullptr);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(phone.home->switched, QStringList{"Sleep"});

  phone.home->names = {"Running"};
  phone.home->selected = "Running";
  Q_EMIT phone.home->changed();
  QStringList single;
  for (const auto& item : strip->pillMenuItems(phone.shell, "Running")) single << item.label;
  EXPECT_EQ(single, QStringList{"Rename"});
  EXPECT_FALSE(strip->isVisible());
  phone.shell->tabBar()->tapTab(3);
  EXPECT_FALSE(shellPart<QWidget>(phone.shell, "phonePillArea")->isVisible());
}

// The phone Home place pages through the dashboards: it opens on the selected one, slides to a
// selection made elsewhere without selecting those it passes, and a drag selects a neighbour
// unless the dashboard is in edit mode; at desktop widths it is the home page alone.
TEST(BaseNavigation, ThePhoneHomePagesThroughTheDashboards) {
  HomeShell phone(500, {"Running", "Cycling", "Sleep"}, "Running");
  DashboardPageView* pages = phone.shell->findChild<DashboardPageView*>();
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->pageCount(), 3);
  auto* slide = pages->findChild<QVariantAnimation*>("dashboardSlide");
  ASSERT_TRUE(slide);
  EXPECT_EQ(pages->currentPage(), 0);
  QWidget* homePage = pages->homePage();
  ASSERT_TRUE(homePage);
  EXPECT_EQ(homePage->geometry(), pages->rect());

  testing::click(phone.shell->findChild<DashboardTabStrip*>()->pill("Sleep"));
  EXPECT_TRUE(pages->isAnimating());
  slide->setCurrentTime(DashboardPageView::kSlideMs / 2);
  EXPECT_GT(pages->position(), 0.0);
  EXPECT_LT(pages->position(), 2.0);
  slide->setCurrentTime(DashboardPageView::kSlideMs);
  EXPECT_FALSE(pages->isAnimating());
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_EQ(phone.home->switched, QStringList{"Sleep"});
  EXPECT_EQ(homePage->geometry(), pages->rect());

  // Half a page towards the previous one settles there and selects it.
  pages->dragBy(pages->width() / 2);
  pages->endDrag();
  slide->setCurrentTime(DashboardPageView::kSlideMs);
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(phone.home->switched, (QStringList{"Sleep", "Cycling"}));
  // A small drag springs back and selects nothing.
  pages->dragBy(-pages->width() / 10);
  pages->endDrag();
  slide->setCurrentTime(DashboardPageView::kSlideMs);
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(phone.home->switched.size(), 2);

  // A selection during a slide retargets it.
  phone.home->switchToDashboard("Running");
  phone.home->switchToDashboard("Sleep");
  slide->setCurrentTime(DashboardPageView::kSlideMs);
  EXPECT_EQ(pages->currentPage(), 2);
  phone.home->switchToDashboard("Cycling");
  slide->setCurrentTime(DashboardPageView::kSlideMs);
  phone.home->switched.clear();

  phone.home->editing = true;
  pages->dragBy(-pages->width());
  pages->endDrag();
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_FALSE(pages->isAnimating());
  EXPECT_TRUE(phone.home->switched.isEmpty());

  phone.navigator->resize(1300, 820);
  phone.home->editing = false;
  pages->dragBy(-pages->width());
  pages->endDrag();
  EXPECT_FALSE(pages->isAnimating()) << "at desktop widths a drag pages nowhere";
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(homePage->geometry(), pages->rect());
}

// The "Sign in" page pushed from a desktop-wide window keeps the window top bar, its command box
// opening the palette; on a phone-sized one it is the page alone.
TEST(BaseNavigation, TheSignInPageKeepsTheWindowTopBarOnDesktopWidths) {
  for (int width : {1300, 500}) {
    Shell shell(width);
    QApplication::processEvents();
    const int depth = shell.navigator->depth();
    showSignInPlaceholder(shell.navigator.get());
    QApplication::processEvents();
    ASSERT_EQ(shell.navigator->depth(), depth + 1) << width;
    QWidget* top = shell.navigator->topPage();
    ASSERT_TRUE(top);
    auto* scaffold = top->findChild<WindowButtonScaffold*>();
    if (width < 850) {
      EXPECT_FALSE(scaffold);
      continue;
    }
    ASSERT_TRUE(scaffold);
    EXPECT_TRUE(scaffold->topBar()->isVisibleTo(top));
    EXPECT_FALSE(scaffold->topBar()->findChild<QAbstractButton*>("sidebarToggleButton") && scaffold->topBar()->findChild<QAbstractButton*>("sidebarToggleButton")->isVisibleTo(top));
    EXPECT_FALSE(scaffold->topBar()->toolbar());
    int opened = 0;
    WindowButtonScaffold own(new QLabel("page"), [&](QWidget*) { ++opened; });
    testing::click(own.topBar()->commandBox());
    EXPECT_EQ(opened, 1);
  }
}

TEST(BaseNavigation, PhoneLayoutBelow600AndDesktopFrom600) {
  Shell phone(599);
  EXPECT_TRUE(phone.controller->isMobileLayout());
  EXPECT_TRUE(phone.shell->tabBar()->isVisible());
  EXPECT_TRUE(phone.shell->appBar()->isVisible());
  EXPECT_FALSE(phone.shell->sidebar()->isVisible());
  EXPECT_TRUE(phone.shell->topBar()->isVisible());  // in both layouts
  EXPECT_EQ(phone.shell->tabBar()->count(), 4);
  EXPECT_EQ(shellPart<QLabel>(phone.shell, "phoneAppBarTitle")->text(), "Vadavuv");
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
  EXPECT_EQ(shellPart<QLabel>(shell.shell, "phoneAppBarTitle")->text(), "vadavuv.ai");
  EXPECT_EQ(shell.shownPageTitle(), "vadavuv.ai");
  tabs->tapTab(2);
  EXPECT_EQ(shellPart<QLabel>(shell.shell, "phoneAppBarTitle")->text(), "Integrations");
  EXPECT_EQ(tabs->selectedIndex(), 2);
  tabs->tapTab(3);
  EXPECT_EQ(shellPart<QLabel>(shell.shell, "phoneAppBarTitle")->text(), "Settings");
  EXPECT_EQ(shell.shownPageTitle(), "General");

  // A settings page opened from the Settings tab keeps that tab marked.
  shell.resize(900);
  shell.controller->handleScreenChanged(8);
  shell.resize(400);
  EXPECT_EQ(shell.controller->selectedIndex(), 8);
  EXPECT_EQ(tabs->selectedIndex(), 3);
  EXPECT_EQ(shell.shownPageTitle(), "Tags");

  Shell noAi(400, false);
  EXPECT_EQ(noAi.shell->tabBar()->count(), 3);
  noAi.shell->tabBar()->tapTab(1);
  EXPECT_EQ(noAi.controller->selectedIndex(), 5);
  EXPECT_EQ(shellPart<QLabel>(noAi.shell, "phoneAppBarTitle")->text(), "Integrations");
  EXPECT_EQ(shellPart<LazyIndexedStack>(noAi.shell, "lazyIndexedStack")->count(), 10);
}

// The phone tab bar has four tabs; the app bar's compass opens a sheet of the pages without one
// (the explorers and planning), which selects them by page.
TEST(BaseNavigation, ThePhoneAppBarReachesTheExplorersAndPlanning) {
  HomeShell phone(500);
  ui::VadavuvIconButton* pages = shellPart<ui::VadavuvIconButton>(phone.shell, "phonePagesButton");
  ASSERT_TRUE(pages->isVisible());
  EXPECT_TRUE(phone.tapInSheet([&] { pages->click(); }, "morePagesSleep"));
  for (const char* text : {"Sessions", "Sleep", "Metrics", "Planning"}) EXPECT_TRUE(phone.sheetTexts.contains(text)) << text;
  EXPECT_EQ(phone.controller->selectedIndex(), 2);
  // No tab reads as open (Home is not); the compass stands for the page.
  EXPECT_EQ(phone.shell->tabBar()->selectedIndex(), -1);
  EXPECT_EQ(pages->effectiveIconColor(), ui::currentTheme().colorScheme.primary);
  // The page names itself in the app bar and the window, not "Vadavuv".
  EXPECT_EQ(shellPart<QLabel>(phone.shell, "phoneAppBarTitle")->text(), "Sleep");
  EXPECT_EQ(phone.shell->window()->windowTitle(), QString::fromUtf8("Sleep – Vadavuv"));
  EXPECT_TRUE(phone.tapInSheet([&] { pages->click(); }, "morePagesPlanning"));
  EXPECT_EQ(phone.controller->selectedIndex(), 4);
  EXPECT_EQ(shellPart<QLabel>(phone.shell, "phoneAppBarTitle")->text(), "Planning");
  EXPECT_EQ(phone.shell->window()->windowTitle(), QString::fromUtf8("Planning – Vadavuv"));
  // The Home tab leads back.
  phone.shell->tabBar()->tapTab(0);
  EXPECT_EQ(phone.controller->selectedIndex(), 0);
  EXPECT_EQ(phone.shell->tabBar()->selectedIndex(), 0);
  EXPECT_NE(pages->effectiveIconColor(), ui::currentTheme().colorScheme.primary);
  EXPECT_EQ(shellPart<QLabel>(phone.shell, "phoneAppBarTitle")->text(), "Vadavuv");
  EXPECT_EQ(phone.shell->window()->windowTitle(), "Vadavuv");
  // The desktop has the sidebar for these.
  phone.navigator->resize(1600, 820);
  EXPECT_FALSE(pages->isVisible());
}

// The top bar's toolbar place holds the current page's own actions, in both layouts, and none
// on a page without any.
TEST(BaseNavigation, TheTopBarCarriesTheCurrentPagesToolbar) {
  for (const int width : {1600, 500}) {
    auto controller = std::make_shared<MainNavigationController>();
    BaseNavigation::Options options;
    std::vector<int> asked;
    options.pageToolbar = [&asked](int page) -> QWidget* {
      asked.push_back(page);
      if (page > 1) return nullptr;
      auto* label = new QLabel(QStringLiteral("toolbar of %1").arg(page));
      label->setObjectName(QStringLiteral("toolbar%1").arg(page));
      if (page == 0) label->setMinimumHeight(52);  // taller than the row's 40 px, as phone controls are
      return label;
    };
    auto* shell = new BaseNavigation(controller, std::move(options));
    PageNavigator navigator(shell);
    navigator.resize(width, 820);
    navigator.show();
    QApplication::processEvents();
    ui::components::DesktopWindowTopBar* bar = shell->topBar();
    ASSERT_TRUE(bar->toolbar()) << width;
    EXPECT_EQ(bar->toolbar()->objectName(), "toolbar0");
    EXPECT_TRUE(bar->toolbar()->isVisible()) << width;
    // The row grows to hold it rather than cutting it.
    EXPECT_GE(bar->toolbar()->height(), 52) << width;
    EXPECT_LE(bar->toolbar()->geometry().bottom(), bar->toolbar()->parentWidget()->height() - 1) << width;
    QPointer<QWidget> first = bar->toolbar();
    controller->showPage(1);
    // The old one leaves sight at once, before its deletion comes round.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible()) << width;
    QApplication::processEvents();
    ASSERT_TRUE(bar->toolbar());
    EXPECT_EQ(bar->toolbar()->objectName(), "toolbar1");
    QPointer<QWidget> second = bar->toolbar();
    controller->showPage(5);
    EXPECT_FALSE(bar->toolbar());
    EXPECT_TRUE(!second || !second->isVisible()) << width;
    // The same page again builds nothing new.
    const auto count = asked.size();
    controller->showPage(5);
    EXPECT_EQ(asked.size(), count);
  }
}

// A page's own app-bar actions show in the phone app bar while it is the page on a phone, and go
// with another page, the desktop layout or the page itself; the title stays centred beside them.
TEST(BaseNavigation, ThePhoneAppBarCarriesThePagesOwnActions) {
  auto controller = std::make_shared<MainNavigationController>();
  BaseNavigation::Options options;
  std::vector<QWidget*> askedFor;
  options.pageAppBarActions = [&askedFor](int page, QWidget* built) -> QWidget* {
    if (page != 1) return nullptr;
    askedFor.push_back(built);
    auto* row = new QLabel(QStringLiteral("actions of the page"));
    row->setObjectName(QStringLiteral("pageActions"));
    row->setFixedWidth(160);
    return row;
  };
  auto* shell = new BaseNavigation(controller, std::move(options));
  PageNavigator navigator(shell);
  navigator.resize(500, 820);
  navigator.show();
  QApplication::processEvents();
  EXPECT_FALSE(shell->appBar()->findChild<QWidget*>(QStringLiteral("pageActions")));
  EXPECT_NEAR(shellPart<QLabel>(shell, "phoneAppBarTitle")->geometry().center().x(), shell->appBar()->width() / 2, 4);
  controller->showPage(1);
  QApplication::processEvents();
  QPointer<QWidget> row = shell->appBar()->findChild<QWidget*>(QStringLiteral("pageActions"));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->isVisible());
  ASSERT_EQ(askedFor.size(), 1u);
  EXPECT_EQ(askedFor[0], shellPart<LazyIndexedStack>(shell, "lazyIndexedStack")->page(1));
  const QRect title = shellPart<QLabel>(shell, "phoneAppBarTitle")->geometry();
  EXPECT_NEAR(title.center().x(), shell->appBar()->width() / 2, 4) << "the title moved off the centre";
  // Asked again (a theme change, the same page again) it is kept.
  controller->showPage(1);
  EXPECT_EQ(askedFor.size(), 1u);
  controller->showPage(2);
  EXPECT_FALSE(row);
  controller->showPage(1);
  QApplication::processEvents();
  row = shell->appBar()->findChild<QWidget*>(QStringLiteral("pageActions"));
  ASSERT_TRUE(row);
  navigator.resize(1600, 820);
  QApplication::processEvents();
  EXPECT_FALSE(row) << "the desktop layout has no phone app bar to hold it";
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
  bar->findChild<QAbstractButton*>("sidebarToggleButton")->click();
  EXPECT_FALSE(shell.controller->isNavigationExpanded());
  EXPECT_TRUE(sidebar->isCollapsed());
  testing::click(bar->commandBox());
  EXPECT_EQ(shell.paletteOpened, 1);
}

TEST(BaseNavigation, PagesAreBuiltOnFirstSelectionAndKeptAfterwards) {
  Shell shell(1000);
  LazyIndexedStack* stack = shellPart<LazyIndexedStack>(shell.shell, "lazyIndexedStack");
  EXPECT_NE(stack->page(0), nullptr);
  for (int i = 1; i < stack->count(); ++i) EXPECT_EQ(stack->page(i), nullptr) << i;
  shell.controller->handleScreenChanged(3);
  QWidget* metrics = stack->page(3);
  ASSERT_TRUE(metrics);
  shell.controller->handleScreenChanged(0);
  shell.controller->handleScreenChanged(3);
  EXPECT_EQ(stack->page(3), metrics);
}

}  // namespace
}  // namespace vadavuv::navigation
