#include "navigation/window/vadavuv_window_manager_controller.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <map>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/window/detail_view_host.h"
#include "navigation/window/detail_window_geometry.h"
#include "platform/window/in_app_hot_keys.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui::components {

namespace geometry = detail_window_geometry;

namespace {

const QKeySequence& closeWindowKey() {
  static const QKeySequence key(Qt::CTRL | Qt::Key_W);
  return key;
}

}  // namespace

VadavuvWindowManagerController::VadavuvWindowManagerController(std::shared_ptr<platform::InAppHotKeys> hotKeys,
                                                               QObject* parent)
    : QObject(parent), hotKeys_(std::move(hotKeys)) {}

VadavuvWindowManagerController::~VadavuvWindowManagerController() {
  onClose();
  // The contents it took that no window stack adopted are still its own.
  for (const VadavuvDetailViewWindow& window : windows_)
    if (window.content && !window.content->parent()) delete window.content.data();
}

void VadavuvWindowManagerController::setHost(DetailViewHost* host) { host_ = host; }

QSizeF VadavuvWindowManagerController::fallbackScreenSize() const {
  if (fallbackScreenSize_) {
    if (auto size = fallbackScreenSize_()) return *size;
    return QSizeF(1280, 900);
  }
  // Qt reports screen geometry in logical pixels already.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
  return QSizeF(1280, 900);
}

QRectF VadavuvWindowManagerController::availableWorkspaceRect() const {
  QSizeF size = fallbackScreenSize();
  if (host_) {
    if (auto hostSize = host_->screenSize()) size = *hostSize;
  }
  size = QSizeF(std::max(1.0, size.width()), std::max(1.0, size.height()));
  return geometry::workspaceRectForScreen(size);
}

void VadavuvWindowManagerController::openInDetailView(QWidget* content, const QString& title) {
  if (host_) {
    const auto size = host_->screenSize();
    if (size && app_layout::isMobileSize(size->width())) {
      host_->pushDetailPage(title, content);
      return;
    }
  }
  const QRectF workspace = availableWorkspaceRect();
  QRectF rect = geometry::defaultRect(workspace);
  const int visible = static_cast<int>(visibleWindowIdsInZOrder().size());
  if (visible >= 3) rect = geometry::cascadeRectForIndex(rect, visible, workspace);

  VadavuvDetailViewWindow window;
  window.id = QStringLiteral("window_%1").arg(windowCounter_++);
  window.openOrder = openOrderCounter_++;
  window.content = content;
  window.rect = rect;
  window.animate = true;
  window.title = title;
  window.windowKey = ++keyCounter_;
  window.isVisible = true;
  windows_.push_back(window);
  Q_EMIT windowsChanged();
  retileVisibleWindowsIfNeeded();
  activeWindowId_ = window.id;
  notify();
}

bool VadavuvWindowManagerController::retileVisibleWindowsIfNeeded() {
  if (!host_) return false;
  const std::vector<QString> ids = visibleWindowIdsInZOrder();
  if (ids.empty()) return false;
  const std::vector<QRectF> rects = geometry::layoutVisibleWindows(static_cast<int>(ids.size()), availableWorkspaceRect());
  bool moved = false;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int index = indexForWindowId(ids[i]);
    if (index < 0) continue;
    auto& window = windows_[static_cast<std::size_t>(index)];
    window.rect = rects[i];
    window.animate = true;
    moved = true;
  }
  if (moved) Q_EMIT windowsChanged();
  return true;
}

void VadavuvWindowManagerController::updateDetailViewPosition(int index, const QRectF& rect, bool animate) {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return;
  auto& window = windows_[static_cast<std::size_t>(index)];
  window.rect = rect;
  window.animate = animate;
  Q_EMIT windowsChanged();
}

void VadavuvWindowManagerController::keepWindowsInsideWorkspace() {
  const QRectF workspace = availableWorkspaceRect();
  bool moved = false;
  for (auto& window : windows_) {
    QRectF rect = window.rect;
    rect.setWidth(std::min(rect.width(), workspace.width()));
    rect.setHeight(std::min(rect.height(), workspace.height()));
    rect = geometry::clampRectInsideWorkspace(rect, workspace);
    if (rect == window.rect) continue;
    window.rect = rect;
    window.animate = false;
    moved = true;
  }
  if (moved) Q_EMIT windowsChanged();
}

void VadavuvWindowManagerController::updateDetailViewPositionById(const QString& id, const QRectF& rect, bool animate) {
  const int index = indexForWindowId(id);
  if (index >= 0) updateDetailViewPosition(index, rect, animate);
}

std::optional<QRectF> VadavuvWindowManagerController::getDetailViewPositionById(const QString& id) const {
  const int index = indexForWindowId(id);
  if (index < 0) return std::nullopt;
  return windows_[static_cast<std::size_t>(index)].rect;
}

int VadavuvWindowManagerController::indexForWindowId(const QString& id) const {
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

std::vector<QString> VadavuvWindowManagerController::visibleWindowIdsInZOrder() const {
  std::vector<QString> ids;
  for (const auto& window : windows_) {
    if (window.isVisible) ids.push_back(window.id);
  }
  return ids;
}

std::optional<QString> VadavuvWindowManagerController::topVisibleWindowId() const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (it->isVisible) return it->id;
  }
  return std::nullopt;
}

bool VadavuvWindowManagerController::isWindowActive(int index) const {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return false;
  const auto top = topVisibleWindowId();
  return top && windows_[static_cast<std::size_t>(index)].id == *top;
}

QString VadavuvWindowManagerController::getUniqueWindowTitle(int index) const {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return l10n::uiText(l10n::ShellText::detailView);
  std::vector<const VadavuvDetailViewWindow*> byOrder;
  for (const auto& window : windows_) byOrder.push_back(&window);
  std::sort(byOrder.begin(), byOrder.end(), [](auto* a, auto* b) { return a->openOrder < b->openOrder; });
  const QString& wantedId = windows_[static_cast<std::size_t>(index)].id;
  std::map<QString, int> seen;
  for (const auto* window : byOrder) {
    const int count = ++seen[window->title];
    if (window->id == wantedId) {
      return count == 1 ? window->title : QStringLiteral("%1 %2").arg(window->title).arg(count);
    }
  }
  return l10n::uiText(l10n::ShellText::detailView);
}

void VadavuvWindowManagerController::focusWindow(const QString& id) {
  const int index = indexForWindowId(id);
  if (index < 0) return;
  VadavuvDetailViewWindow window = windows_[static_cast<std::size_t>(index)];
  windows_.erase(windows_.begin() + index);
  windows_.push_back(window);
  Q_EMIT windowsChanged();
  activeWindowId_ = id;
  notify();
}

void VadavuvWindowManagerController::hideDetailViewWindow(int index) {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return;
  auto& window = windows_[static_cast<std::size_t>(index)];
  const QString id = window.id;
  window.isVisible = false;
  Q_EMIT windowsChanged();
  const auto top = topVisibleWindowId();
  if (!top) {
    activeWindowId_ = id;
  } else {
    activeWindowId_ = top;
    retileVisibleWindowsIfNeeded();
  }
  notify();
}

void VadavuvWindowManagerController::hideDetailViewWindowById(const QString& id) {
  hideDetailViewWindow(indexForWindowId(id));
}

void VadavuvWindowManagerController::restoreDetailViewWindow(const QString& id) {
  const int index = indexForWindowId(id);
  if (index < 0) return;
  windows_[static_cast<std::size_t>(index)].isVisible = true;
  Q_EMIT windowsChanged();
  activeWindowId_ = id;
  retileVisibleWindowsIfNeeded();
  notify();
}

void VadavuvWindowManagerController::removeAt(int index) {
  QPointer<QWidget> content = windows_[static_cast<std::size_t>(index)].content;
  windows_.erase(windows_.begin() + index);
  Q_EMIT windowsChanged();
  // A window the stack never adopted still owns its content here.
  if (content && !content->parent()) content->deleteLater();
}

void VadavuvWindowManagerController::removeDetailViewWindow(int index) {
  if (index < 0 || index >= static_cast<int>(windows_.size())) return;
  removeAt(index);
  notify();
}

void VadavuvWindowManagerController::removeDetailViewWindowById(const QString& id) {
  removeDetailViewWindow(indexForWindowId(id));
}

void VadavuvWindowManagerController::closeTopDetailView() {
  if (windows_.empty()) return;
  removeAt(static_cast<int>(windows_.size()) - 1);
  notify();
}

std::vector<WindowTab> VadavuvWindowManagerController::tabs() const {
  std::vector<int> order(windows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return windows_[static_cast<std::size_t>(a)].openOrder < windows_[static_cast<std::size_t>(b)].openOrder;
  });
  const auto top = topVisibleWindowId();
  std::vector<WindowTab> result;
  QPointer<VadavuvWindowManagerController> self(const_cast<VadavuvWindowManagerController*>(this));
  for (int index : order) {
    const auto& window = windows_[static_cast<std::size_t>(index)];
    WindowTab tab;
    tab.id = window.id;
    tab.title = getUniqueWindowTitle(index);
    tab.type = window.isVisible ? WindowTabType::active : WindowTabType::hidden;
    tab.isActive = window.isVisible && top && *top == window.id;
    tab.onRestore = [self, id = window.id] {
      if (self) self->restoreDetailViewWindow(id);
    };
    tab.onFocus = [self, id = window.id] {
      if (self) self->focusWindow(id);
    };
    result.push_back(std::move(tab));
  }
  return result;
}

void VadavuvWindowManagerController::restoreTab(const QString& id) {
  const std::vector<WindowTab> all = tabs();
  auto it = std::find_if(all.begin(), all.end(), [&](const WindowTab& t) { return t.id == id; });
  if (it == all.end()) return;
  if (it->type == WindowTabType::hidden) {
    it->onRestore();
  } else {
    it->onFocus();
  }
  setActiveTab(id);
}

void VadavuvWindowManagerController::setActiveTab(const QString& id) {
  if (indexForWindowId(id) < 0) return;
  activeWindowId_ = id;
  notify();
}

void VadavuvWindowManagerController::removeTab(const QString& id) {
  const int index = indexForWindowId(id);
  if (index < 0) return;
  removeAt(index);
  if (activeWindowId_ && *activeWindowId_ == id) {
    if (auto top = topVisibleWindowId()) {
      activeWindowId_ = top;
    } else if (!windows_.empty()) {
      activeWindowId_ = windows_.back().id;
    } else {
      activeWindowId_.reset();
    }
  }
  notify();
}

void VadavuvWindowManagerController::setHotKeys(std::shared_ptr<platform::InAppHotKeys> hotKeys) {
  const bool wasInitialized = initialized_;
  onClose();
  hotKeys_ = std::move(hotKeys);
  if (wasInitialized) onInit();
}

void VadavuvWindowManagerController::onInit() {
  initialized_ = true;
  if (!hotKeys_ || hotKeyRegistered_) return;
  QPointer<VadavuvWindowManagerController> self(this);
  // A key that cannot be registered only costs the shortcut.
  hotKeyRegistered_ = hotKeys_->registerHotKey(closeWindowKey(), [self] {
    if (self) self->closeTopDetailView();
  });
}

void VadavuvWindowManagerController::onClose() {
  initialized_ = false;
  if (!hotKeys_ || !hotKeyRegistered_) return;
  hotKeys_->unregisterHotKey(closeWindowKey());
  hotKeyRegistered_ = false;
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_window_manager_controller.cpp"
