#include "platform/window_chrome.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vadavuv::platform {

void QtWindowChrome::applyTo(QWidget& window) {
  if (minimumSize_.isValid()) {
    window.setMinimumSize(minimumSize_);
    window.resize(window.size().expandedTo(minimumSize_));
  }
  if (!centerRequested_) return;
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace vadavuv::platform
