#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace vadavuv::ui {
class VadavuvIconButton;
}
namespace vadavuv::ui::components {
class DesktopWindowTopBar;
class SyncProgressSource;
}

namespace vadavuv::navigation {

class DashboardPageView;
class DashboardTabStrip;
class DesktopSidebarNavigation;
class HomeShellActions;
struct SignedInUser;
class IOSTabBar;
class LazyIndexedStack;
class MainNavigationController;
class SignInState;

// The root screen of the main window. From 600 px of width: the window top bar over the
// sidebar and the page stack; below 600 px: an app bar, the top bar, the page stack and the
// bottom tab bar. It reads and drives the navigation controller.
class BaseNavigation : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPhoneLayoutWidth = 600;

  struct Options {
    std::shared_ptr<SignInState> signIn;
    std::shared_ptr<ui::components::SyncProgressSource> syncSource;
    // Opens the command palette over `context`.
    std::function<void(QWidget* context)> openCommandPalette;
    // Shows the help content over `context`.
    std::function<void(QWidget* context)> showHelp;
    // The window tab bar under the top bar; none for no tab bar.
    std::function<QWidget*()> windowTabBar;
    QString version;
    // The home page's add and edit actions for the phone "+" button and app bar; none: neither shows.
    std::shared_ptr<HomeShellActions> home;
    // The page's actions in the top bar's toolbar place (the dashboard commands on Home, the
    // explorer's tabs on the sessions explorer); none for a page without any.
    std::function<QWidget*(int page)> pageToolbar;
    // The page's own actions in the phone app bar (the chat's on the assistant tab), given the
    // page as built; none for a page without any.
    std::function<QWidget*(int page, QWidget* pageWidget)> pageAppBarActions;
  };

  BaseNavigation(std::shared_ptr<MainNavigationController> controller, Options options, QWidget* parent = nullptr);
  ~BaseNavigation() override;

  MainNavigationController& controller() const { return *controller_; }
  ui::components::DesktopWindowTopBar* topBar() const { return topBar_; }
  DesktopSidebarNavigation* sidebar() const { return sidebar_; }
  IOSTabBar* tabBar() const { return tabBar_; }
  QWidget* appBar() const { return appBar_; }
  // The phone app bar's way to the pages without a tab (the explorers and planning).
  void showMorePagesSheet();
  ui::VadavuvIconButton* addButton() const { return addButton_; }
  // The signed-in user's sheet: who, help, the command palette, sign out.
  void showUserProfileSheet(const SignedInUser& user);
  bool isPhoneLayout() const;

  // The phone tab of a page (the page-to-tab column).
  int mobileSelectedIndex(int page) const;
  // The app-bar title of a tab.
  QString appBarTitleForTab(int tab) const;
  // The phone app bar's title for a page: its tab's title, or the page's own name for a page
  // without a tab (Sessions, Sleep, ... reached through the pages button).
  QString appBarTitleForPage(int page) const;
  // The window's title on a page: "Sleep – Vadavuv", and "Vadavuv" at home.
  QString windowTitleForPage(int page) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyWidth(int width);
  void applyLayout();
  void applySelection();
  void refreshAppBar();
  void refreshSignInButton();
  void refreshHomeActions();
  void placeAddButton();
  void refreshToolbar();
  void refreshPageAppBarActions();
  void rebuildPages();

  std::shared_ptr<MainNavigationController> controller_;
  Options options_;
  QWidget* appBar_;
  ui::VadavuvIconButton* signInButton_;
  ui::VadavuvIconButton* editButton_ = nullptr;
  ui::VadavuvIconButton* pagesButton_ = nullptr;
  int toolbarPage_ = -1;
  QWidget* trailing_ = nullptr;
  QPointer<QWidget> pageActions_;
  QPointer<QWidget> pageActionsFor_;
  ui::VadavuvIconButton* addButton_ = nullptr;
  QWidget* pillArea_ = nullptr;
  DashboardTabStrip* strip_ = nullptr;
  QLabel* appBarTitle_;
  ui::components::DesktopWindowTopBar* topBar_;
  DesktopSidebarNavigation* sidebar_;
  LazyIndexedStack* stack_;
  IOSTabBar* tabBar_;
  bool lastAiEnabled_;
};

}  // namespace vadavuv::navigation
