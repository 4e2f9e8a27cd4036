#include "http/http_timers.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace vadavuv::http {
namespace {

class QtHttpTimer : public HttpTimer {
 public:
  explicit QtHttpTimer(QTimer* timer) : timer_(timer) {}
  ~QtHttpTimer() override { cancel(); }
  void cancel() override {
    if (timer_) {
      timer_->stop();
      timer_->deleteLater();
    }
    timer_ = nullptr;
  }

 private:
  QPointer<QTimer> timer_;
};

class QtHttpTimers : public HttpTimers {
 public:
  std::unique_ptr<HttpTimer> start(std::chrono::milliseconds delay, QObject* context,
                                   std::function<void()> fire) override {
    // Created on the calling thread, which is the context's (the request's) thread.
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, context, [timer, fire = std::move(fire)] {
      timer->deleteLater();
      fire();
    });
    timer->start(delay);
    return std::make_unique<QtHttpTimer>(timer);
  }
  std::chrono::milliseconds now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
};

}  // namespace

std::shared_ptr<HttpTimers> realHttpTimers() {
  static const std::shared_ptr<HttpTimers> timers = std::make_shared<QtHttpTimers>();
  return timers;
}

}  // namespace vadavuv::http
