#include "vadavuv_ui_library/dialog/window_sheet.h"

#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vadavuv::ui {

namespace {
// The barrier of the kit's phone sheets.
const QColor kBarrier(0, 0, 0, 138);
}  // namespace

WindowSheet::WindowSheet(QWidget* context, Heights heights)
    : QWidget(context ? context->window() : nullptr), heights_(heights), fraction_(heights.initial) {
  setObjectName(QStringLiteral("windowSheet"));
  showNoticesOnOverlay(this);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  panel_ = new DialogPanel(this);
  panel_->setObjectName(QStringLiteral("windowSheetPanel"));
  panel_->setLook(kit::surface(this), 16, true);
  // Presses on the panel stay there: only the backdrop's close the sheet.
  panel_->setAttribute(Qt::WA_NoMousePropagation);
  auto* outer = new QVBoxLayout(panel_);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  handle_ = makeDragHandle(kit::withOpacity(kit::onSurface(this), 0.3), 12, 8, panel_);
  handle_->setObjectName(QStringLiteral("sheetGrabHandle"));
  handle_->setCursor(Qt::SizeVerCursor);
  handle_->installEventFilter(this);
  outer->addWidget(handle_);
  column_ = new QVBoxLayout();
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  outer->addLayout(column_, 1);
  window_ = parentWidget();
  if (window_) {
    window_->installEventFilter(this);
    setGeometry(window_->rect());
  }
  hide();
}

int WindowSheet::areaHeight() const { return std::max(1, height()); }

void WindowSheet::placePanel() {
  const int h = static_cast<int>(areaHeight() * fraction_);
  panel_->setGeometry(0, height() - h, width(), h);
}

void WindowSheet::open() {
  if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && !isAncestorOf(focus)) returnFocus_ = focus;
  if (window_) setGeometry(window_->rect());
  placePanel();
  show();
  // Focus the page behind takes goes back to the sheet's control that had it, so typing into the
  // sheet's field goes on; a focused control the sheet rebuilds (a list reloaded) takes the focus
  // with it, and the keys then come back to the sheet instead of the page behind the backdrop.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (dismissed_ || !isVisible()) return;
    if (now && isAncestorOf(now)) lastFocus_ = now;
    if (now) {
      if (isBehind(now)) takeFocusBack();
      return;
    }
    QPointer<WindowSheet> self(this);
    QMetaObject::invokeMethod(this, [self] {
      if (!self || self->dismissed_ || !self->isVisible()) return;
      QWidget* focus = QApplication::focusWidget();
      if (!focus || self->isBehind(focus)) self->takeFocusBack();
    }, Qt::QueuedConnection);
  });
  raise();
  // The keys go to the sheet (Escape) unless its content takes the focus.
  setFocus(Qt::PopupFocusReason);
}

bool WindowSheet::isBehind(const QWidget* widget) const {
  return widget != this && !isAncestorOf(widget) && widget->window() == window();
}

void WindowSheet::takeFocusBack() {
  if (lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled() && isAncestorOf(lastFocus_)) {
    lastFocus_->setFocus(Qt::OtherFocusReason);
    return;
  }
  setFocus(Qt::OtherFocusReason);
}

void WindowSheet::dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  // The focus goes back where it was, not to a field under the backdrop chosen by Qt.
  if (returnFocus_ && returnFocus_->isVisible() && returnFocus_->isEnabled()) {
    returnFocus_->setFocus(Qt::OtherFocusReason);
  } else if (window_) {
    window_->setFocus(Qt::OtherFocusReason);
  }
  hide();
  Q_EMIT closed();
  deleteLater();
}

void WindowSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBarrier);
}

void WindowSheet::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!panel_->geometry().contains(event->position().toPoint())) dismiss();
}

void WindowSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    dismiss();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool WindowSheet::focusNextPrevChild(bool next) {
  // The window's focus chain runs on to the widgets behind the backdrop; only the sheet's count.
  std::vector<QWidget*> chain;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(this) &&
        w->isEnabled() && !w->focusProxy())
      chain.push_back(w);
  }
  if (chain.empty()) {
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  const auto at = std::find(chain.begin(), chain.end(), QApplication::focusWidget());
  QWidget* target = nullptr;
  if (at == chain.end()) {
    target = next ? chain.front() : chain.back();
  } else if (next) {
    target = std::next(at) == chain.end() ? chain.front() : *std::next(at);
  } else {
    target = at == chain.begin() ? chain.back() : *std::prev(at);
  }
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void WindowSheet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePanel();
}

bool WindowSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    setGeometry(window_->rect());
  } else if (watched == handle_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                                    event->type() == QEvent::MouseButtonRelease)) {
    // The handle gets every other event too (polish, paint): only these three are mouse events.
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) break;
        dragging_ = true;
        dragStartY_ = static_cast<int>(mouse->globalPosition().y());
        dragStartFraction_ = fraction_;
        return true;
      case QEvent::MouseMove:
        if (!dragging_) break;
        fraction_ = std::clamp(dragStartFraction_ - (mouse->globalPosition().y() - dragStartY_) / areaHeight(),
                               heights_.minimum, heights_.maximum);
        placePanel();
        return true;
      case QEvent::MouseButtonRelease: {
        if (!dragging_ || mouse->button() != Qt::LeftButton) break;
        dragging_ = false;
        // Pulled down well past the lowest height: the sheet goes.
        const double wanted = dragStartFraction_ - (mouse->globalPosition().y() - dragStartY_) / areaHeight();
        if (wanted < heights_.minimum - 0.1) dismiss();
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui

#include "moc_window_sheet.cpp"
