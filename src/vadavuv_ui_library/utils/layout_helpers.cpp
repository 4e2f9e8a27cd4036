#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace vadavuv::ui {
namespace {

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
  widget_->installEventFilter(this);
  attach();
}

void WindowWidthWatcher::attach() {
  QWidget* window = widget_->window();
  if (window == window_) return;
  if (window_ && window_ != widget_) window_->removeEventFilter(this);
  window_ = window;
  if (window_ != widget_) window_->installEventFilter(this);
}

bool WindowWidthWatcher::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched == widget_ && (type == QEvent::ParentChange || type == QEvent::Show)) {
    attach();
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
  return false;
}

}  // namespace vadavuv::ui
