#include "platform/window/window_chrome.h"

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
  const QRect available = screen ? screen->availableGeometry() : QRect();
  if (minimumSize_.isValid()) {
    // A minimum larger than the screen would put the window's edges out of reach; on a small
    // screen the window fits it and the narrow layouts take over.
    const QSize minimum = minimumSizeOnScreen(minimumSize_, available);
    window.setMinimumSize(minimum);
    QSize size = window.size().expandedTo(minimum);
    if (available.isValid()) size = size.boundedTo(available.size());
    window.resize(size);
  }
  if (!centerRequested_) return;
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(available.center());
  window.move(frame.topLeft());
}

}  // namespace vadavuv::platform
