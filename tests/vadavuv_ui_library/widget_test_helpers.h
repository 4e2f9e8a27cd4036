/*
 * Delivers made-up left-button events directly to a widget; sendEvent is synchronous, so the
 * handlers have run when a helper returns.
 */
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

namespace vadavuv::ui::testing {

// A left-button press and release at the widget's centre (or at `pos`).
inline void sendClick(QWidget* w, QPoint pos = QPoint(-1, -1)) {
  // Only x is tested, so a negative x means the centre whatever y is.
  if (pos.x() < 0) pos = w->rect().center();
  const QPointF local(pos);
  const QPointF global(w->mapToGlobal(pos));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  // The widget must outlive its press handler. No button is listed as held, as in a real release.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Leaves the button down, for checking the pressed state.
inline void sendPress(QWidget* w) {
  const QPointF local(w->rect().center());
  QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

}  // namespace vadavuv::ui::testing
