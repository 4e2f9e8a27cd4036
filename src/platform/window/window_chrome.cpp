#include "platform/window/window_chrome.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vadavuv::platform {

QSize minimumSizeOnScreen(QSize minimum, QRect available) {
  if (!available.isValid()) return minimum;
  return minimum.boundedTo(available.size());
}

QMargins windowFrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  if (window.isVisible() && frame != client)
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
  return kAssumedWindowFrame;
}

QRect fittedWindowGeometry(QRect client, QSize minimum, QMargins frame, QRect available, bool centre) {
  if (!available.isValid()) return client;
  const QSize room = available.size().shrunkBy(frame);
  QSize size = client.size().expandedTo(minimum.boundedTo(room)).boundedTo(room);
  QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
  if (centre) {
    outer.moveCenter(available.center());
  } else {
    // Moved in, the right and bottom edges first so that a larger window keeps its top left.
    if (outer.right() > available.right()) outer.moveRight(available.right());
    if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
  }
  if (outer.left() < available.left()) outer.moveLeft(available.left());
  if (outer.top() < available.top()) outer.moveTop(available.top());
  return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

void QtWindowChrome::applyTo(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  const QMargins frame = windowFrameMargins(window);
  QSize minimum;
  if (minimumSize_.isValid()) {
    // A minimum larger than the screen would put the window's edges out of reach; on a small
    // screen the window fits it and the narrow layouts take over.
    minimum = minimumSizeOnScreen(minimumSize_, available.isValid() ? QRect(available.topLeft(), available.size().shrunkBy(frame)) : available);
    window.setMinimumSize(minimum);
  }
  // The first start's window, title bar and all, inside the screen's free area.
  const QRect fitted = fittedWindowGeometry(window.geometry(), minimum, frame, available, centerRequested_ && screen);
  window.resize(fitted.size());
  if (centerRequested_ && screen) window.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace vadavuv::platform
