/*
 * Sends hand-made mouse, enter and leave events straight to a widget and keeps hot keys in memory
 * for tests. The event helpers go through QApplication::sendEvent, so the widget's handlers have
 * finished when a helper returns and a test can check the result at once.
 */
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "platform/window/in_app_hot_keys.h"

namespace vadavuv::navigation::testing {

inline void press(QWidget* w, QPoint at) {
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
}

inline void release(QWidget* w, QPoint at) {
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

// A press and release in the middle of the widget (or at `at`).
inline void click(QWidget* w, QPoint at = QPoint(-1, -1)) {
  // A negative x means that no point was given: a 100 by 40 widget is then clicked near (50, 20).
  if (at.x() < 0) at = w->rect().center();
  press(w, at);
  release(w, at);
}

inline void enter(QWidget* w) {
  QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
  QApplication::sendEvent(w, &event);
}

inline void leave(QWidget* w) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(w, &event);
}

// Hot keys kept in a map; tests press them by calling `trigger`.
class FakeHotKeys : public platform::InAppHotKeys {
 public:
  bool registerHotKey(const QKeySequence& key, std::function<void()> onKeyDown) override {
    // Throws before the map is touched, so a failed registration leaves the earlier keys in place.
    if (failRegistration) throw std::runtime_error("no hot keys here");
    keys[key.toString(QKeySequence::PortableText)] = std::move(onKeyDown);
    return true;
  }
  void unregisterHotKey(const QKeySequence& key) override {
    // Recorded even when the key was not registered, so repeats stay in the list.
    unregistered.push_back(key.toString(QKeySequence::PortableText));
    keys.erase(key.toString(QKeySequence::PortableText));
  }
  bool trigger(const QString& portable) {
    // The text must be spelled as PortableText spells it, such as "Ctrl+K".
    auto it = keys.find(portable);
    if (it == keys.end()) return false;
    it->second();
    return true;
  }

  std::map<QString, std::function<void()>> keys;
  std::vector<QString> unregistered;
  bool failRegistration = false;
};

}  // namespace vadavuv::navigation::testing
