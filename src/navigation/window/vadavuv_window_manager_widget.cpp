#include "navigation/window/vadavuv_window_manager_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#include "navigation/window/vadavuv_resizable_window.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/window_frame_geometry.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {

namespace {

constexpr int kGlideMs = 200;

QRect toPixels(const QRectF& r) {
  return QRect(int(std::lround(r.left())), int(std::lround(r.top())), std::max(1, int(std::lround(r.width()))),
               std::max(1, int(std::lround(r.height()))));
}

// The full-screen page a detail view gets on phone widths: a back bar with the title over the
// frame (not floating, no window controls).
class PushedDetailPage : public QWidget {
 public:
  PushedDetailPage(const QString& title, QWidget* content, std::function<void()> onBack, QWidget* parent)
      : QWidget(parent) {
    setObjectName(QStringLiteral("pushedDetailPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, currentTheme().pageBackground);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(44);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto* back = new VadavuvIconButton(LucideIcon::arrowLeft, 20, true, bar);
    back->setObjectName(QStringLiteral("pushedPageBack"));
    back->setOnPressed(std::move(onBack));
    row->addWidget(back);
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("pushedPageTitle"));
    label->setFont(currentTheme().titleMedium.font());
    row->addWidget(label, 1);
    column->addWidget(bar);
    column->addWidget(new VadavuvResizableWindow(title, content, false, false, {}, this), 1);
  }
};

}  // namespace

VadavuvWindowManagerWidget::VadavuvWindowManagerWidget(QWidget* scaffold,
                                                       std::shared_ptr<VadavuvWindowManagerController> controller,
                                                       QWidget* parent)
    : QWidget(parent), scaffold_(scaffold), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("vadavuvWindowManager"));
  if (scaffold_) {
    scaffold_->setParent(this);
    scaffold_->setGeometry(rect());
    scaffold_->show();
  }
  if (controller_) {
    controller_->setHost(this);
    connect(controller_.get(), &VadavuvWindowManagerController::windowsChanged, this,
            &VadavuvWindowManagerWidget::sync);
    sync();
  }
}

VadavuvWindowManagerWidget::~VadavuvWindowManagerWidget() {
  if (controller_ && controller_->host() == this) controller_->setHost(nullptr);
}

std::optional<QSizeF> VadavuvWindowManagerWidget::screenSize() const {
  // Windows are drawn in this widget: a menu bar inside the window (not the system's) takes the
  // window's top, and a window measured by the whole window would run under its bottom edge.
  // Until this widget is shown and laid out, the window's size stands in.
  const QWidget* top = window();
  const QSize size = isVisible() && !this->size().isEmpty() ? this->size() : top ? top->size() : this->size();
  if (size.isEmpty()) return std::nullopt;
  return QSizeF(size);
}

QSizeF VadavuvWindowManagerWidget::currentScreen() const {
  auto size = screenSize();
  return size ? QSizeF(std::max(1.0, size->width()), std::max(1.0, size->height())) : QSizeF(1280, 900);
}

VadavuvResizableWindow* VadavuvWindowManagerWidget::createFrame(const QString& id, QWidget* content,
                                                                const QString& title, bool active) {
  if (content) content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("window_content_") + id
                                                                      : content->objectName());
  QPointer<VadavuvWindowManagerWidget> self(this);
  VadavuvResizableWindow::Callbacks callbacks;
  // Each callback re-checks the controller: a press may close the window it came from.
  callbacks.onClose = [self, id] {
    if (self) self->controller_->removeDetailViewWindowById(id);
  };
  callbacks.onHideToTab = [self, id] {
    if (self) self->controller_->hideDetailViewWindowById(id);
  };
  callbacks.onSnap = [self, id](SnapPosition position) {
    if (self) self->handleSnapPosition(position, id);
  };
  callbacks.onDrag = [self, id](QPointF movement) {
    if (self) self->handleDragUpdate(movement, id);
  };
  callbacks.onResize = [self, id](QPointF change, ResizeDirection direction) {
    if (self) self->handleResize(change, direction, id);
  };
  callbacks.onTap = [self, id] {
    if (!self) return;
    // Raising an already topmost, active window would only rebuild the strip.
    const auto& windows = self->controller_->windows();
    const bool onTop = !windows.empty() && windows.back().id == id;
    if (!onTop || self->controller_->activeWindowId() != id) self->controller_->focusWindow(id);
  };
  auto* frame = new VadavuvResizableWindow(title, content, true, active, std::move(callbacks), this);
  frame->setObjectName(QStringLiteral("window_") + id);
  return frame;
}

void VadavuvWindowManagerWidget::place(FrameEntry& entry, const QRect& target, bool animate) {
  VadavuvResizableWindow* frame = entry.frame;
  if (!frame) return;
  if (entry.animation) {
    if (entry.animation->state() == QAbstractAnimation::Running && entry.animation->endValue().toRect() == target &&
        animate) {
      return;
    }
    entry.animation->stop();
  }
  if (!animate || frame->geometry() == target) {
    frame->setGeometry(target);
    return;
  }
  if (!entry.animation) {
    entry.animation = new QPropertyAnimation(frame, "geometry", frame);
    entry.animation->setDuration(kGlideMs);
    entry.animation->setEasingCurve(QEasingCurve::InOutCubic);
  }
  entry.animation->setStartValue(frame->geometry());
  entry.animation->setEndValue(target);
  entry.animation->start();
}

void VadavuvWindowManagerWidget::sync() {
  if (!controller_) return;
  const auto& windows = controller_->windows();
  std::set<quint64> alive;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto& window = windows[i];
    alive.insert(window.windowKey);
    const int index = static_cast<int>(i);
    const QString title = controller_->getUniqueWindowTitle(index);
    const bool active = controller_->isWindowActive(index);
    auto it = frames_.find(window.windowKey);
    bool created = false;
    if (it == frames_.end() || !it->second.frame) {
      FrameEntry entry;
      entry.frame = createFrame(window.id, window.content, title, active);
      it = frames_.insert_or_assign(window.windowKey, entry).first;
      created = true;
    }
    FrameEntry& entry = it->second;
    entry.frame->setTitle(title);
    entry.frame->setActive(active);
    if (window.isVisible) {
      // A new frame appears where it opens; later moves glide when asked to.
      place(entry, toPixels(window.rect), window.animate && !created);
      entry.frame->show();
    } else {
      // Off stage: neither painted nor hit, but the content stays alive.
      if (entry.animation) entry.animation->stop();
      entry.frame->hide();
    }
    entry.frame->raise();
  }
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (alive.count(it->first)) {
      ++it;
      continue;
    }
    // The press that closed the window may still be running inside its frame.
    if (auto* frame = it->second.frame.data()) {
      frame->hide();
      frame->deleteLater();
    }
    it = frames_.erase(it);
  }
  for (auto& page : pushedPages_) {
    if (page) page->raise();
  }
}

void VadavuvWindowManagerWidget::handleDragUpdate(QPointF movement, const QString& id) {
  const auto rect = controller_->getDetailViewPositionById(id);
  if (!rect) return;
  controller_->updateDetailViewPositionById(id, window_frame_geometry::dragRect(*rect, movement, currentScreen()));
}

void VadavuvWindowManagerWidget::handleResize(QPointF change, ResizeDirection direction, const QString& id) {
  const auto rect = controller_->getDetailViewPositionById(id);
  if (!rect) return;
  controller_->updateDetailViewPositionById(
      id, window_frame_geometry::resizeRect(*rect, change, direction, currentScreen()));
}

void VadavuvWindowManagerWidget::handleSnapPosition(SnapPosition position, const QString& id) {
  controller_->updateDetailViewPositionById(id, window_frame_geometry::snapRect(position, currentScreen()), true);
}

void VadavuvWindowManagerWidget::pushDetailPage(const QString& title, QWidget* page) {
  if (pagePusher_) {
    pagePusher_(title, page);
    return;
  }
  QPointer<VadavuvWindowManagerWidget> self(this);
  auto* pushed = new PushedDetailPage(title, page, [self] {
    if (self) self->popPushedPage();
  }, this);
  pushed->setGeometry(rect());
  pushed->show();
  pushed->raise();
  pushedPages_.emplace_back(pushed);
}

std::vector<QWidget*> VadavuvWindowManagerWidget::pushedPages() const {
  std::vector<QWidget*> pages;
  for (const auto& page : pushedPages_) {
    if (page) pages.push_back(page);
  }
  return pages;
}

void VadavuvWindowManagerWidget::popPushedPage() {
  while (!pushedPages_.empty() && !pushedPages_.back()) pushedPages_.pop_back();
  if (pushedPages_.empty()) return;
  QPointer<QWidget> page = pushedPages_.back();
  pushedPages_.pop_back();
  // The back button that asked for this lives inside the page.
  page->hide();
  page->deleteLater();
}

void VadavuvWindowManagerWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (scaffold_) scaffold_->setGeometry(rect());
  for (auto& page : pushedPages_) {
    if (page) page->setGeometry(rect());
  }
  // A narrower window keeps its detail windows, and their close buttons, inside it.
  if (controller_ && controller_->host() == this) controller_->keepWindowsInsideWorkspace();
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_window_manager_widget.cpp"
