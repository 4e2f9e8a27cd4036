#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "navigation/window/vadavuv_detail_view_window.h"

namespace vadavuv::platform {
class InAppHotKeys;
}

namespace vadavuv::ui::components {

class DetailViewHost;

// Owns the in-app detail windows and every rule about where they go: default size, tiling and
// cascading, stacking order, the active window, hiding to a tab and restoring, and Ctrl+W.
// The list order is the stacking order (last on top). UI thread only.
//
// windowsChanged: any change of the list (the window stack follows it).
// updated: the explicit notification the tab strip rebuilds on (position changes send none).
class VadavuvWindowManagerController : public QObject {
  Q_OBJECT

 public:
  using ScreenSizeSource = std::function<std::optional<QSizeF>()>;

  explicit VadavuvWindowManagerController(std::shared_ptr<platform::InAppHotKeys> hotKeys = nullptr,
                                          QObject* parent = nullptr);
  ~VadavuvWindowManagerController() override;

  // The application window (the "root navigator context"); none leaves windows where opening
  // put them and sizes new ones from the fallback screen size.
  void setHost(DetailViewHost* host);
  DetailViewHost* host() const { return host_; }
  // The hot-key service of the main window, when it exists only after start-up registered
  // the controller; Ctrl+W is moved over to it.
  void setHotKeys(std::shared_ptr<platform::InAppHotKeys> hotKeys);
  // Tests: the size used without a host (default: the primary screen, else 1280 x 900).
  void setFallbackScreenSizeSource(ScreenSizeSource source) { fallbackScreenSize_ = std::move(source); }

  const std::vector<VadavuvDetailViewWindow>& windows() const { return windows_; }
  const std::optional<QString>& activeWindowId() const { return activeWindowId_; }

  // Opens a window on top (or pushes a page on phone widths). Takes ownership of `content`.
  void openInDetailView(QWidget* content, const QString& title);

  void updateDetailViewPosition(int index, const QRectF& rect, bool animate);
  // Shrinks and moves every window that the workspace (the host's current size) no longer holds
  // back inside it; called when the host is resized.
  void keepWindowsInsideWorkspace();
  void updateDetailViewPositionById(const QString& id, const QRectF& rect, bool animate = false);
  std::optional<QRectF> getDetailViewPositionById(const QString& id) const;

  bool isWindowActive(int index) const;
  QString getUniqueWindowTitle(int index) const;

  void focusWindow(const QString& id);
  void hideDetailViewWindow(int index);
  void hideDetailViewWindowById(const QString& id);
  void restoreDetailViewWindow(const QString& id);
  void removeDetailViewWindow(int index);
  void removeDetailViewWindowById(const QString& id);
  void closeTopDetailView();

  std::vector<WindowTab> tabs() const;
  bool hasTabs() const { return !windows_.empty(); }
  void restoreTab(const QString& id);
  void setActiveTab(const QString& id);
  void removeTab(const QString& id);

  // The workspace for the host's size (or the fallback size).
  QRectF availableWorkspaceRect() const;
  QSizeF fallbackScreenSize() const;
  int indexForWindowId(const QString& id) const;

  void onInit();
  void onClose();

 Q_SIGNALS:
  void windowsChanged();
  void updated();

 private:
  bool retileVisibleWindowsIfNeeded();
  std::vector<QString> visibleWindowIdsInZOrder() const;
  std::optional<QString> topVisibleWindowId() const;
  void removeAt(int index);
  void notify() { Q_EMIT updated(); }

  std::shared_ptr<platform::InAppHotKeys> hotKeys_;
  bool hotKeyRegistered_ = false;
  bool initialized_ = false;
  DetailViewHost* host_ = nullptr;
  ScreenSizeSource fallbackScreenSize_;
  std::vector<VadavuvDetailViewWindow> windows_;
  int windowCounter_ = 0;
  int openOrderCounter_ = 0;
  quint64 keyCounter_ = 0;
  std::optional<QString> activeWindowId_;
};

}  // namespace vadavuv::ui::components
