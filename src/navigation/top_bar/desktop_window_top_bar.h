#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

class DesktopWindowTopBarSyncStatus;
class SyncProgressSource;

// Drags the operating-system window; a double click maximises or restores it.
class WindowDragArea : public QWidget {
  Q_OBJECT

 public:
  explicit WindowDragArea(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The title bar of the application's screens: a drag area with the command box, the sync
// indicator, help and theme buttons; below it the sidebar toggle and the page toolbar; below
// that the window tab bar.
class DesktopWindowTopBar : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::function<void()> onCommandBoxTap;
    // Absent: no toggle button and no leading area.
    std::function<void()> onToggleSidebar;
    bool isSidebarExpanded = false;
    QWidget* toolbar = nullptr;
    std::shared_ptr<SyncProgressSource> syncSource;
    // Shows the help content ("Help & Getting Started").
    std::function<void(QWidget* context)> onHelp;
  };

  static constexpr int kCollapsedLeadingWidth = 56;
  static constexpr int kExpandedLeadingWidth = 250;

  explicit DesktopWindowTopBar(Options options, QWidget* parent = nullptr);

  void setSidebarExpanded(bool expanded);
  // The phone layout has no sidebar to toggle.
  void setSidebarToggleShown(bool shown);
  bool isSidebarExpanded() const { return options_.isSidebarExpanded; }
  // Replaces the page toolbar (the old one is deleted); null leaves the place empty.
  void setToolbar(QWidget* toolbar);
  QWidget* toolbar() const { return toolbar_; }
  // The window tab bar under the two rows; null for none.
  void setTabBar(QWidget* tabBar);
  QWidget* tabBar() const { return tabBar_; }

  QLineEdit* commandBox() const { return commandBox_; }
  VadavuvIconButton* helpButton() const { return help_; }
  DesktopWindowTopBarSyncStatus* syncStatus() const { return sync_; }
  // The width the leading area is heading to (0 without a toggle).
  int leadingTargetWidth() const;

  // The command box's tooltip with this platform's modifier name.
  static QString commandBoxTooltip();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyTheme();
  void applyTexts();
  void applyToggle();

  Options options_;
  QLineEdit* commandBox_;
  DesktopWindowTopBarSyncStatus* sync_;
  VadavuvIconButton* help_;
  VadavuvIconButton* theme_;
  QWidget* leading_;
  VadavuvIconButton* toggle_ = nullptr;
  QVariantAnimation* leadingAnimation_;
  QHBoxLayout* secondRow_;
  QWidget* secondRowWidget_ = nullptr;
  QVBoxLayout* column_;
  QPointer<QWidget> toolbar_;
  QPointer<QWidget> tabBar_;
};

}  // namespace vadavuv::ui::components
