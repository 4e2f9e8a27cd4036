/*
 * Keeps one application-wide QShortcut per key sequence, filed under the sequence's portable text
 * so that registering and unregistering find the same entry.
 */
#include "platform/window/in_app_hot_keys.h"

#include <QShortcut>
#include <QWidget>

namespace vadavuv::platform {

QtInAppHotKeys::QtInAppHotKeys(QWidget* window) : window_(window) {}

QtInAppHotKeys::~QtInAppHotKeys() {
  // The window, as parent, may have deleted its shortcuts already; the QPointer is then null and
  // the delete does nothing.
  for (auto& [key, shortcut] : shortcuts_) delete shortcut.data();
}

bool QtInAppHotKeys::registerHotKey(const QKeySequence& key, std::function<void()> onKeyDown) {
  if (!window_ || key.isEmpty()) return false;
  const QString name = key.toString(QKeySequence::PortableText);
  // An entry whose shortcut is gone counts as free and is overwritten below.
  if (shortcuts_.count(name) && shortcuts_[name]) return false;
  auto* shortcut = new QShortcut(key, window_, nullptr, nullptr, Qt::ApplicationShortcut);
  // Holding the key down runs the handler once.
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [handler = std::move(onKeyDown)] {
    if (handler) handler();
  });
  shortcuts_[name] = shortcut;
  return true;
}

void QtInAppHotKeys::unregisterHotKey(const QKeySequence& key) {
  auto it = shortcuts_.find(key.toString(QKeySequence::PortableText));
  if (it == shortcuts_.end()) return;
  delete it->second.data();
  shortcuts_.erase(it);
}

}  // namespace vadavuv::platform
