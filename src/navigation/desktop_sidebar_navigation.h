#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "navigation/sidebar/sidebar_style.h"
#include "navigation/vadavuv_destination.h"

class QLabel;
class QTimer;
class QVariantAnimation;

namespace vadavuv::ui::components {
class FSidebar;
class FSidebarItem;
}

namespace vadavuv::navigation {

class SignInState;
class SubNavigationPopup;

// The left-hand navigation of the desktop layout: 250 px wide with labels, open groups, the
// account and the version; 56 px wide with icons, a hover popup for a group's pages and a
// compact account icon. The width animates over 280 ms.
class DesktopSidebarNavigation : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCollapsedWidth = 56;
  static constexpr int kExpandedWidth = 250;
  static constexpr int kAnimationMs = 280;

  struct Options {
    std::vector<VadavuvDestination> destinations;
    int selectedIndex = 0;
    std::function<void(int)> onDestinationSelected;
    bool isCollapsed = false;
    std::function<void()> onToggleCollapsed;
    std::shared_ptr<SignInState> signIn;
    // The application's version; empty shows no version line.
    QString version;
  };

  explicit DesktopSidebarNavigation(Options options, QWidget* parent = nullptr);
  ~DesktopSidebarNavigation() override;

  void setSelectedIndex(int index);
  void setCollapsed(bool collapsed);
  // New labels for the same destinations (a language change).
  void setDestinations(std::vector<VadavuvDestination> destinations);
  int selectedIndex() const { return options_.selectedIndex; }
  bool isCollapsed() const { return options_.isCollapsed; }

  // The animation value v, 0 collapsed to 1 expanded.
  qreal progress() const;
  bool isWide() const { return progress() > 0.72; }
  QVariantAnimation* animation() const { return animation_; }
  int currentWidth() const;

  static int getDestinationIndex(int index);
  bool hasSelectedSubDestination(int index) const;
  bool isGroupExpanded(int index) const;

  // The rows for the destinations, in order (rebuilt on every change).
  std::vector<ui::components::FSidebarItem*> items() const;
  SubNavigationPopup* popup() const { return popup_; }

  static ui::components::FSidebarStyle buildSidebarStyle(qreal v);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuildItems();
  void applyFrame();
  ui::components::FSidebarItem* buildNavigationItem(const VadavuvDestination& destination, int index);
  void showSubNavigationPopup(const VadavuvDestination& destination, int index, ui::components::FSidebarItem* item);
  void removePopup();
  void buildAuthSection();
  void refreshAuthSection();

  Options options_;
  QVariantAnimation* animation_;
  std::map<int, bool> expandedGroups_;
  std::optional<int> popupIndex_;
  QPointer<SubNavigationPopup> popup_;
  bool isHoveringGroupItem_ = false;
  bool lastWide_;
  ui::components::FSidebar* sidebar_;
  QWidget* authArea_;
  QWidget* collapsedAuth_ = nullptr;
  QWidget* expandedAuth_ = nullptr;
  QLabel* version_;
  std::vector<QPointer<ui::components::FSidebarItem>> items_;
};

// The pages of a group beside the narrow sidebar; it hides 800 ms after the pointer left it
// unless the group item is hovered.
class SubNavigationPopup : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kAutoHideMs = 800;

  SubNavigationPopup(const VadavuvDestination& destination, int parentIndex, int selectedIndex,
                     std::function<void(int)> onSelect, std::function<bool()> isParentHovered,
                     std::function<void()> onDismiss, QWidget* parent);

  int parentIndex() const { return parentIndex_; }
  std::vector<QWidget*> rows() const { return rows_; }
  bool isHovered() const { return hovered_; }
  // What the timer does when it fires.
  void handleAutoHide();
  static int pageForRow(int parentIndex, int row);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int parentIndex_;
  std::function<bool()> isParentHovered_;
  std::function<void()> onDismiss_;
  QTimer* autoHide_;
  bool hovered_ = false;
  std::vector<QWidget*> rows_;
};

}  // namespace vadavuv::navigation
