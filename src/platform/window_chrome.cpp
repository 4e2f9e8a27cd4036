#include "platform/window_chrome.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vadavuv::platform {

QSize minimumSizeOnScreen(QSize minimum, QRect available) {
  if (!available.isValid()) return minimum;
  return minimum.boundedTo(available.size());
}

void QtWindowChrome::applyTo(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (minimumSize_.isValid()) {
    // A minimum larger than the screen would put the window's edges out of reach; on a small
    // screen the window fits it and the narrow layouts take over.
    const QSize minimum = screen ? minimumSizeOnScreen(minimumSize_, screen->availableGeometry()) : minimumSize_;
    window.setMinimumSize(minimum);
    window.resize(window.size().expandedTo(minimum).boundedTo(screen ? screen->availableGeometry().size()
                                                                     : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
  }
  if (!centerRequested_) return;
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace vadavuv::platform
