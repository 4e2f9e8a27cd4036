#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "navigation/page_table.h"
#include "navigation/vadavuv_destination.h"

class QTimer;
class QWidget;

namespace vadavuv::platform {
class InAppHotKeys;
}

namespace vadavuv::navigation {

// The home dashboard as the Ctrl+R refresh needs it; the home page provides it.
class DashboardRefreshTarget {
 public:
  virtual ~DashboardRefreshTarget() = default;
  // Loading or switching a dashboard.
  virtual bool isLoading() const = 0;
  // Synchronises the connected integrations, then reloads every widget; `done` gets the error
  // text on failure, none on success.
  virtual void refresh(std::function<void(std::optional<QString> error)> done) = 0;
};

// Navigation state of the main window: the selected page, the sidebar's width, the phone
// layout flag and the last desktop width; it owns the page table, the destination tables, the
// tab-page mapping, the Ctrl+Shift+P and Ctrl+R hot keys and the dashboard refresh.
class MainNavigationController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kWidthDebounceMs = 150;
  static constexpr double kSidebarExpandWidth = 1200;

  // What the controller calls; each may be empty.
  struct Services {
    // The settings' AI switch; none (or a failing one) counts as on.
    std::function<bool()> aiFeaturesEnabled;
    std::shared_ptr<platform::InAppHotKeys> hotKeys;
    // Ctrl+Shift+P and Ctrl+R go through the menu's coordinator.
    std::function<void()> openCommandPalette;
    std::function<void()> refreshDashboard;
    // Ctrl+R's target on Home; it lives as long as the shell.
    std::shared_ptr<DashboardRefreshTarget> homeDashboard;
    // The widget toasts are shown over (the navigator's context).
    std::function<QWidget*()> navigatorContext;
    std::shared_ptr<NavigationPageRegistry> pages;
    // Runs `task` after `ms` (a timer by default; tests pass their own).
    std::function<void(int ms, std::function<void()> task)> schedule;
    // The sidebar as the last run left it (none before any run kept it), and the keeper of each
    // change: the window comes back with the sidebar open or shut as the user left it.
    std::function<std::optional<bool>()> storedNavigationExpanded;
    std::function<void(bool expanded)> storeNavigationExpanded;
  };

  explicit MainNavigationController(Services services = {}, QObject* parent = nullptr);
  ~MainNavigationController() override;

  int selectedIndex() const { return selectedIndex_; }
  bool isNavigationExpanded() const { return isNavigationExpanded_; }
  bool isMobileLayout() const { return isMobileLayout_; }
  double windowWidth() const { return windowWidth_; }

  void setMobileLayout(bool mobile);

  // The first desktop width: the sidebar as the last run left it, else expanded from 1200 px;
  // later calls do nothing.
  void initializeWindowWidth(double width);
  bool isWindowWidthInitialized() const { return windowWidthInitialized_; }
  // A changed desktop width, applied 150 ms after the last call of a burst.
  void updateWindowWidth(double width);
  bool hasPendingWidthUpdate() const;
  // Applies the pending width now (what the debounce timer does when it fires).
  void flushPendingWidthUpdate();

  void toggleNavigationExpanded();
  // A page index on the desktop, a tab index in the phone layout.
  void handleScreenChanged(int index);
  // A page index in either layout: the phone layout reaches the pages without a tab this way.
  void showPage(int page) { setSelectedIndex(page); }

  bool aiFeaturesEnabled() const;
  // The page table: ten pages, and the assistant while AI features are on.
  std::vector<PageEntry> pages() const;
  const std::vector<VadavuvDestination>& destinations() const;
  static std::vector<VadavuvDestination> getMobileDestinations(bool aiEnabled);

  static std::optional<int> tabToPage(int tab, bool aiEnabled);
  static int pageToTab(int page, bool aiEnabled);

  void runDashboardRefreshAction();
  bool isRefreshingDashboard() const { return isRefreshingDashboard_; }

  // The application came back to the foreground (or left it).
  void didChangeAppLifecycleState(Qt::ApplicationState state);
  // The widget that takes the keyboard focus on resume.
  void setFocusTarget(QWidget* widget) { focusTarget_ = widget; }

  void onInit();
  void onClose();

 Q_SIGNALS:
  void selectedIndexChanged(int index);
  void navigationExpandedChanged(bool expanded);
  void mobileLayoutChanged(bool mobile);
  void windowWidthChanged(double width);
  // Listeners are asked to rebuild (on resume).
  void changed();

 private:
  void setSelectedIndex(int index);
  void setNavigationExpanded(bool expanded);
  void schedule(int ms, std::function<void()> task);
  void initHotkeys();

  Services services_;
  int selectedIndex_ = 0;
  bool isNavigationExpanded_ = false;
  bool isMobileLayout_ = false;
  double windowWidth_ = 0;
  QTimer* widthDebounceTimer_;
  double pendingWidth_ = 0;
  bool windowWidthInitialized_ = false;
  bool isRefreshingDashboard_ = false;
  bool hotKeysRegistered_ = false;
  QPointer<QWidget> focusTarget_;
  mutable std::optional<std::vector<VadavuvDestination>> destinations_;
  // The language the cached labels were made in.
  mutable QString destinationsLanguage_;
};

}  // namespace vadavuv::navigation
