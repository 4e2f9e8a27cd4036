#include "vadavuv_ui_library/dialog/window_backdrop.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace vadavuv::ui {

WindowBackdrop::WindowBackdrop(QPixmap shot, QColor barrier, QWidget* parent, QWidget* window)
    : QWidget(parent), shot_(std::move(shot)), window_(window) {
  setObjectName(QStringLiteral("dialogBackdrop"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  if (!shot_.isNull() && !shot_.hasAlphaChannel()) {
    QPainter p(&shot_);
    p.fillRect(QRectF(QPointF(0, 0), shot_.deviceIndependentSize()), barrier);
    setAttribute(Qt::WA_OpaquePaintEvent);
  } else {
    barrier_ = barrier;
  }
}

// Only what shows is copied, one rectangle at a time: the raster engine copies a rectangle
// straight, but fills through a region of several in pieces handed to its thread pool.
void WindowBackdrop::paintEvent(QPaintEvent* event) {
  QRegion shown = event->region();
  if (covered_) shown -= covered_();
  QPainter p(this);
  // The picture is stretched over the widget, as when it is drawn whole.
  const double sx = shot_.width() / double(std::max(1, width()));
  const double sy = shot_.height() / double(std::max(1, height()));
  for (const QRect& r : shown) {
    p.setClipRect(r);
    p.drawPixmap(QRectF(r), shot_, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy));
    if (barrier_) p.fillRect(r, *barrier_);
  }
}

namespace {
const char* const kHolders = "vadavuvWindowHeldStillBy";
}

WindowHeldStill::WindowHeldStill(QWidget* window) : window_(window) {
  if (!window_ || !window_->isWindow()) return;
  holding_ = true;
  const int holders = window_->property(kHolders).toInt();
  window_->setProperty(kHolders, holders + 1);
  if (holders == 0) window_->setUpdatesEnabled(false);
  window_->installEventFilter(this);
}

WindowHeldStill::~WindowHeldStill() { release(); }

void WindowHeldStill::release() {
  if (!holding_) return;
  holding_ = false;
  if (!window_) return;
  window_->removeEventFilter(this);
  const int holders = std::max(0, window_->property(kHolders).toInt() - 1);
  window_->setProperty(kHolders, holders);
  if (holders == 0) window_->setUpdatesEnabled(true);
}

bool WindowHeldStill::eventFilter(QObject* watched, QEvent* event) {
  // Moved or resized, the window no longer lies under the picture where it did: parts of it show.
  if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) release();
  return QObject::eventFilter(watched, event);
}

WindowBackdrop::~WindowBackdrop() = default;

void WindowBackdrop::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The picture hides the window whole only where it has no see-through parts.
  if (!held_ && window_ && testAttribute(Qt::WA_OpaquePaintEvent)) held_ = std::make_unique<WindowHeldStill>(window_);
}

void WindowBackdrop::hideEvent(QHideEvent* event) {
  held_.reset();
  QWidget::hideEvent(event);
}

WindowBackdrop* addWindowBackdrop(const QWidget* window, const QColor& barrier, QWidget* dialog) {
  if (!window || !window->isVisible()) return nullptr;
  QWidget* shown = const_cast<QWidget*>(window);
  auto* backdrop = new WindowBackdrop(shown->grab(), barrier, dialog, shown);
  backdrop->setGeometry(dialog->rect());
  backdrop->lower();
  return backdrop;
}

}  // namespace vadavuv::ui
