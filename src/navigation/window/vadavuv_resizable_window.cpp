/*
 * Builds the frame around a detail window's content: a title bar, a body and, when floating, nine
 * resize handles laid over the edges. The title bar and the handles report movement through
 * callbacks and the frame passes it on; it does not change its own geometry. Their drag and resize
 * states flow back only to choose border and halo at the next paint. An application-wide event
 * filter notices presses inside the frame and reports them as taps.
 */
#include "navigation/window/vadavuv_resizable_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "navigation/window/window_frame_geometry.h"
#include "navigation/window/window_title_bar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui::components {

namespace {

// Thickness of the edge strips and side of the corner squares; the visible grip is twice as large.
constexpr int kHandle = 8;
constexpr int kGrip = 16;
constexpr qreal kRadius = 8;

Qt::CursorShape cursorFor(ResizeDirection direction, bool grip) {
  if (grip) return Qt::SizeFDiagCursor;
  switch (direction) {
    case ResizeDirection::left:
    case ResizeDirection::right: return Qt::SizeHorCursor;
    case ResizeDirection::top:
    case ResizeDirection::bottom: return Qt::SizeVerCursor;
    case ResizeDirection::topLeft:
    case ResizeDirection::bottomRight: return Qt::SizeFDiagCursor;
    case ResizeDirection::topRight:
    case ResizeDirection::bottomLeft: return Qt::SizeBDiagCursor;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// The content is reparented into the body and so is deleted with the frame; null leaves an empty
// body. Handles exist only for a floating window, so the later handle code has nothing to do
// otherwise.
VadavuvResizableWindow::VadavuvResizableWindow(const QString& title, QWidget* content, bool isFloating, bool isActive,
                                               Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), floating_(isFloating), active_(isActive), content_(content) {
  setObjectName(QStringLiteral("vadavuvResizableWindow"));
  auto* column = new QVBoxLayout(this);
  // Equals the widest border that borderWidth returns, so the border never runs under the
  // children.
  const int inset = floating_ ? 2 : 0;  // keeps the content inside the border
  column->setContentsMargins(inset, inset, inset, inset);
  column->setSpacing(0);

  WindowTitleBar::Callbacks bar;
  // Read from callbacks_, since the parameter has already been moved from.
  bar.onClose = callbacks_.onClose;
  bar.onHideToTab = callbacks_.onHideToTab;
  bar.onSnap = callbacks_.onSnap;
  bar.onDrag = callbacks_.onDrag;
  // The title bar holds the drag state; the frame only repaints, and the border methods then ask
  // isDragging().
  bar.onDraggingChanged = [this](bool) { update(); };
  titleBar_ = new WindowTitleBar(title, std::move(bar), this);
  column->addWidget(titleBar_);
  // The content fills the body; one that cannot grow stays at its top.
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("windowBody"));
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);
  if (content_) {
    content_->setParent(body);
    bodyLayout->addWidget(content_, 1);
    // setParent hides a widget, so it has to be shown again.
    content_->show();
    // Fixed and Maximum policies lack the grow flag; the stretch then takes the spare height below
    // the content.
    if (!(content_->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag)) bodyLayout->addStretch(1);
  } else {
    bodyLayout->addStretch(1);
  }
  body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  column->addWidget(body, 1);

  if (floating_) {
    using Axis = WindowResizeHandle::Axis;
    const std::pair<ResizeDirection, Axis> handles[] = {
        {ResizeDirection::left, Axis::horizontal},    {ResizeDirection::right, Axis::horizontal},
        {ResizeDirection::top, Axis::vertical},       {ResizeDirection::bottom, Axis::vertical},
        {ResizeDirection::topLeft, Axis::both},       {ResizeDirection::topRight, Axis::both},
        {ResizeDirection::bottomLeft, Axis::both},    {ResizeDirection::bottomRight, Axis::both},
    };
    for (const auto& [direction, axis] : handles) {
      handles_.push_back(new WindowResizeHandle(direction, axis, false, this));
    }
    // The grip comes last so that placeHandles raises it above the smaller bottom-right corner
    // handle, which resizes in the same direction.
    handles_.push_back(new WindowResizeHandle(ResizeDirection::bottomRight, Axis::both, true, this));
    for (auto* handle : handles_) {
      handle->onResize = [this](QPointF change, ResizeDirection direction) {
        if (callbacks_.onResize) callbacks_.onResize(change, direction);
      };
      handle->onActiveChanged = [this](bool active) { setResizing(active); };
    }
    placeHandles();
  }
  // A press anywhere in the frame raises the window; the controls still get the press.
  if (callbacks_.onTap) qApp->installEventFilter(this);
  // Colours are looked up while painting, so a repaint is enough to follow a theme change.
  connect(&ThemeController::instance(), &ThemeController::changed, this, qOverload<>(&QWidget::update));
}

// Tests the same condition as the constructor, so onTap must stay as it was set for the filter to
// be taken off.
VadavuvResizableWindow::~VadavuvResizableWindow() {
  if (callbacks_.onTap) qApp->removeEventFilter(this);
}

void VadavuvResizableWindow::setTitle(const QString& title) { titleBar_->setTitle(title); }

void VadavuvResizableWindow::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  update();
}

bool VadavuvResizableWindow::isDragging() const { return titleBar_->isDragging(); }

// Called by each handle on press and release; the flag switches border and halo to their stronger
// look.
void VadavuvResizableWindow::setResizing(bool resizing) {
  if (resizing_ == resizing) return;
  resizing_ = resizing;
  update();
}

// Dragging or resizing takes precedence over the active state, as in the two colour methods below.
// A width above 2 would need a larger content inset in the constructor.
qreal VadavuvResizableWindow::borderWidth() const {
  if (isDragging() || resizing_) return 2;
  return active_ ? 1.5 : 1;
}

QColor VadavuvResizableWindow::borderColor() const {
  const ColorScheme& c = currentTheme().colorScheme;
  if (isDragging() || resizing_) return withOpacity(c.primary, 0.8);
  return active_ ? withOpacity(c.primary, 0.4) : c.outlineVariant;
}

QColor VadavuvResizableWindow::shadowColor() const {
  const ColorScheme& c = currentTheme().colorScheme;
  if (isDragging() || resizing_) return withOpacity(c.primary, 0.2);
  return active_ ? withOpacity(c.primary, 0.1) : withOpacity(Qt::black, 0.1);
}

void VadavuvResizableWindow::paintEvent(QPaintEvent*) {
  if (!floating_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = borderWidth();
  // Strokes are centred on the path, so moving it in by half the width keeps the border whole: 1.5
  // px gives an inset of 0.75.
  const QRectF outer = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
  QPainterPath path;
  path.addRoundedRect(outer, kRadius, kRadius);
  p.fillPath(path, currentTheme().colorScheme.surface);
  // The shadow colour tints a halo just inside the edge (a frame cannot paint outside itself).
  p.setPen(QPen(shadowColor(), w + 2));
  p.drawPath(path);
  // The border covers the middle of the wider halo stroke. At a width of 1 the halo reaches 2 px
  // inwards and the border hides the first, leaving a 1 px tint.
  p.setPen(QPen(borderColor(), w));
  p.drawPath(path);
}

void VadavuvResizableWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeHandles();
}

// Runs on each resize, since the handles lie outside the layout. The side strips span the full
// height, but the corners are raised after them and win at the ends. At 400 by 300 the top strip
// starts at x 8 and is 384 wide; the max keeps it from going negative in frames under 16 px.
// Raising also keeps handles above the title bar and body.
void VadavuvResizableWindow::placeHandles() {
  if (handles_.empty()) return;
  const int W = width();
  const int H = height();
  for (auto* handle : handles_) {
    QRect r;
    if (handle->isGrip()) {
      r = QRect(W - kGrip, H - kGrip, kGrip, kGrip);
    } else {
      switch (handle->direction()) {
        case ResizeDirection::left: r = QRect(0, 0, kHandle, H); break;
        case ResizeDirection::right: r = QRect(W - kHandle, 0, kHandle, H); break;
        case ResizeDirection::top: r = QRect(kHandle, 0, std::max(0, W - 2 * kHandle), kHandle); break;
        case ResizeDirection::bottom: r = QRect(kHandle, H - kHandle, std::max(0, W - 2 * kHandle), kHandle); break;
        case ResizeDirection::topLeft: r = QRect(0, 0, kHandle, kHandle); break;
        case ResizeDirection::topRight: r = QRect(W - kHandle, 0, kHandle, kHandle); break;
        case ResizeDirection::bottomLeft: r = QRect(0, H - kHandle, kHandle, kHandle); break;
        case ResizeDirection::bottomRight: r = QRect(W - kHandle, H - kHandle, kHandle, kHandle); break;
      }
    }
    handle->setGeometry(r);
    handle->raise();
  }
}

// Sees events for the whole application, hence the type check before the cast. isAncestorOf is
// limited to the same window, so presses in separate dialogs do not count. A press that a child
// ignores goes on to its parent and passes here again, so onTap has to bear repeated calls.
bool VadavuvResizableWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget == this || isAncestorOf(widget)) {
      // Calls a copy, so the function object lives on even if the tap destroys this frame; no
      // member is touched afterwards.
      if (auto tap = callbacks_.onTap) tap();
    }
  }
  // False lets the press continue to the widget it was meant for.
  return false;
}

WindowResizeHandle::WindowResizeHandle(ResizeDirection direction, Axis axis, bool grip, QWidget* parent)
    : QWidget(parent), direction_(direction), axis_(axis), grip_(grip) {
  setObjectName(grip ? QStringLiteral("resizeGrip") : QStringLiteral("resizeHandle"));
  setCursor(cursorFor(direction, grip));
}

// Edge and corner handles stay invisible and only catch the mouse.
void WindowResizeHandle::paintEvent(QPaintEvent*) {
  if (!grip_) return;
  QPainter p(this);
  paintLucideIcon(p, QRectF(rect()), LucideIcon::moveDiagonal2,
                  withOpacity(currentTheme().colorScheme.onSurface, 0.5), 16);
}

// Uses global coordinates because the handle itself moves as the window resizes, which would shift
// local positions under a still pointer.
void WindowResizeHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  lastGlobal_ = event->globalPosition();
  if (onActiveChanged) onActiveChanged(true);
  event->accept();
}

// Reports the step since the last move, not the total since the press, and drops the part across
// the handle's axis. A left edge dragged from x 500 to 507 sends (7, 0): pointer movement, not a
// change in size, which is why the direction goes with it.
void WindowResizeHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPointF global = event->globalPosition();
  QPointF change = global - lastGlobal_;
  lastGlobal_ = global;
  if (axis_ == Axis::horizontal) change.setY(0);
  if (axis_ == Axis::vertical) change.setX(0);
  if (!change.isNull() && onResize) onResize(change, direction_);
}

// Releasing another button leaves the resize running.
void WindowResizeHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (onActiveChanged) onActiveChanged(false);
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_resizable_window.cpp"
