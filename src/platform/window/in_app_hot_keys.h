#pragma once

#include <QKeySequence>
#include <QPointer>

#include <functional>
#include <map>

class QShortcut;
class QWidget;

namespace vadavuv::platform {

// Hot keys that work while the application has keyboard focus (the in-app scope).
class InAppHotKeys {
 public:
  virtual ~InAppHotKeys() = default;
  // False when the key could not be registered (already taken, no window).
  virtual bool registerHotKey(const QKeySequence& key, std::function<void()> onKeyDown) = 0;
  virtual void unregisterHotKey(const QKeySequence& key) = 0;
};

// Application-wide Qt shortcuts owned by a window; Ctrl maps to Cmd on macOS.
class QtInAppHotKeys : public InAppHotKeys {
 public:
  explicit QtInAppHotKeys(QWidget* window);
  ~QtInAppHotKeys() override;

  bool registerHotKey(const QKeySequence& key, std::function<void()> onKeyDown) override;
  void unregisterHotKey(const QKeySequence& key) override;

 private:
  QPointer<QWidget> window_;
  std::map<QString, QPointer<QShortcut>> shortcuts_;
};

}  // namespace vadavuv::platform
