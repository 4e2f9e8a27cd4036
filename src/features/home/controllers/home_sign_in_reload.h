#pragma once

#include <QObject>

#include <optional>

class QTimer;

namespace vadavuv::home {

// A sign-in or sign-out asks for the dashboards again 300 ms later; a burst asks once.
class HomeSignInReload : public QObject {
  Q_OBJECT

 public:
  explicit HomeSignInReload(QObject* parent = nullptr);

  void signInChanged(bool signedIn);
  void stop();
  QTimer* timer() const { return timer_; }

 Q_SIGNALS:
  void reloadDue();

 private:
  QTimer* timer_ = nullptr;
  std::optional<bool> lastSignedIn_;
};

}  // namespace vadavuv::home
