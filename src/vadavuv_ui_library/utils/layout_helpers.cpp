/*
 * Answers layout questions: whether a window is narrow, when its width changes, and where a popup
 * fits beside its anchor. Width checks and the watcher both work from the top-level window, not
 * the widget's own size. Popup placement is split into pure geometry and a wrapper that measures
 * the widget and applies the result.
 */
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/popup_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include <cmath>

namespace vadavuv::ui {
namespace {

// An unknown width, NaN for a null widget, counts as not below, so it selects the wide layout.
bool below(double width, double threshold) { return !std::isnan(width) && width < threshold; }

double windowWidth(const QWidget* widget) {
  if (widget == nullptr) return std::nan("");
  // A popup or tool panel opened from a window answers for that window.
  const QWidget* window = widget->window();
  while ((window->windowType() == Qt::Popup || window->windowType() == Qt::Tool) && window->parentWidget())
    window = window->parentWidget()->window();
  return window->width();
}

}  // namespace

bool isMobileSize(double width) { return below(width, kCompactLayoutWidth); }
bool isMobileSize(const QWidget* widget) { return isMobileSize(windowWidth(widget)); }

namespace app_layout {
bool isMobileSize(double width) { return below(width, kPhoneLayoutWidth); }
bool isMobileSize(const QWidget* widget) { return isMobileSize(windowWidth(widget)); }
}  // namespace app_layout

WindowWidthWatcher::WindowWidthWatcher(QWidget* widget, std::function<void()> onChange)
    : QObject(widget), widget_(widget), onChange_(std::move(onChange)) {
  // The widget must not be null. Its own events are watched to learn when it moves to another
  // window.
  widget_->installEventFilter(this);
  attach();
}

void WindowWidthWatcher::attach() {
  QWidget* window = widget_->window();
  if (window == window_) return;
  // The filter on the widget itself must stay, even when the widget was its own window until now.
  if (window_ && window_ != widget_) window_->removeEventFilter(this);
  window_ = window;
  if (window_ != widget_) window_->installEventFilter(this);
}

bool WindowWidthWatcher::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == widget_ && (type == QEvent::ParentChange || type == QEvent::Show)) {
    attach();
    // Moving to a window of another width counts as a change. Sharing lastWidth_ with the resize
    // branch keeps one width from being reported twice in a row.
    if (window_ && window_->width() != lastWidth_) {
      lastWidth_ = window_->width();
      onChange_();
    }
  } else if (watched == window_ && type == QEvent::Resize) {
    if (window_->width() != lastWidth_) {
      lastWidth_ = window_->width();
      onChange_();
    }
  }
  // The event is only observed and goes on to its receiver.
  return false;
}

}  // namespace vadavuv::ui

// Popup placement (declared in popup_placement.h).
namespace vadavuv::ui {

PopupPlacement placePopup(const QRect& anchor, const QSize& size, const QRect& area, int gap, bool alignRight) {
  PopupPlacement out;
  const int width = std::min(size.width(), area.width());
  // QRect::right() is left + width - 1, hence the + 1 to align the outer edges.
  int x = alignRight ? anchor.right() + 1 - width : anchor.left();
  x = std::clamp(x, area.left(), area.left() + area.width() - width);
  // Room between the anchor and the area's edges, the gap left free.
  const int below = area.top() + area.height() - (anchor.top() + anchor.height() + gap);
  const int above = anchor.top() - gap - area.top();
  int height = size.height();
  if (height <= below) {
    out.above = false;
  } else if (height <= above) {
    out.above = true;
  } else {
    // Neither side fits, so the roomier one is used and the height cut; a tie goes below. With 176
    // px below and 96 above, a height of 200 becomes 176.
    out.above = above > below;
    height = std::max(0, out.above ? above : below);
  }
  const int y = out.above ? anchor.top() - gap - height : anchor.top() + anchor.height() + gap;
  out.topLeft = QPoint(x, y);
  out.height = height;
  return out;
}

PopupPlacement placePopupOnScreen(QWidget* popup, const QWidget* anchor, int gap, bool alignRight, int height) {
  const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  // Without a screen, a large area around the anchor stands in, so placement still works.
  const QRect area = screen ? screen->availableGeometry() : QRect(at.topLeft() - QPoint(4096, 4096), QSize(8192, 8192));
  popup->setMaximumHeight(QWIDGETSIZE_MAX);
  const bool fixedWidth = popup->minimumWidth() == popup->maximumWidth();
  const QSize wanted(fixedWidth ? popup->minimumWidth() : popup->sizeHint().width(), height >= 0 ? height : popup->sizeHint().height());
  const PopupPlacement placement = placePopup(at, wanted, area, gap, alignRight);
  // The minimum is lowered before the maximum is set, since a larger minimum would keep the popup
  // taller than its room.
  popup->setMinimumHeight(std::min(popup->minimumHeight(), placement.height));
  popup->setMaximumHeight(placement.height);
  popup->resize(std::min(wanted.width(), area.width()), placement.height);
  popup->move(placement.topLeft);
  return placement;
}

}  // namespace vadavuv::ui

#include "moc_layout_helpers.cpp"
