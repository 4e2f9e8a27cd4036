#pragma once

#include <QObject>
#include <QString>

#include <atomic>

namespace vadavuv::http {

// Whether the maker's backend answered lately. The client reports every outcome; the window
// shows one "Cannot reach the service" notice while it is unreachable, not one per request.
class BackendReachability : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool isReachable() const { return reachable_.load(); }
  // Any thread; `changed` only on a change.
  void reportUnreachable(const QString& reason);
  void reportReachable();

 Q_SIGNALS:
  // Queued to receivers on other threads.
  void changed(bool reachable, const QString& reason);

 private:
  std::atomic_bool reachable_{true};
};

}  // namespace vadavuv::http
