#pragma once

#include <QException>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "utils/work_pool.h"

namespace vadavuv {

// Work run off the window's thread of which only the newest answer shows: each ask replaces the
// one before, so an older answer that arrives late is dropped. Answers come on the thread that
// made this, and none once it is gone: an owner holding it as a member hears nothing after its
// own destruction. The work runs on regardless, so it holds what it reads by value.
template <typename T>
class LatestAnswer {
 public:
  using Show = std::function<void(T)>;
  // The text of what the work threw.
  using Fail = std::function<void(const QString&)>;

  LatestAnswer() : context_(std::make_unique<QObject>()) {}
  LatestAnswer(const LatestAnswer&) = delete;
  LatestAnswer& operator=(const LatestAnswer&) = delete;

  // Runs `work` on the global pool; `show` gets its answer, or `fail` what it threw. Without
  // `fail` a throw goes on out of the event loop, as one of the window's own would.
  template <typename Work>
  void ask(Work work, Show show, Fail fail = {}) {
    await(QtConcurrent::run(workPool(), std::move(work)), std::move(show), std::move(fail));
  }

  // As ask, for work someone else started.
  void await(QFuture<T> future, Show show, Fail fail = {}) {
    const quint64 serial = ++serial_;
    pending_.emplace(Pending{serial, future, std::move(show), std::move(fail)});
    auto* watcher = new QFutureWatcher<T>(context_.get());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher, serial] {
      watcher->deleteLater();
      deliver(serial);
    });
    watcher->setFuture(std::move(future));
  }

  // Forgets the pending ask: its answer will be dropped.
  void drop() { pending_.reset(); }

  bool pending() const { return pending_.has_value(); }

  // Waits for the pending answer and shows it now, for a reader that needs the screen settled.
  void settle() {
    if (pending_) deliver(pending_->serial);
  }

 private:
  struct Pending {
    quint64 serial;
    QFuture<T> future;
    Show show;
    Fail fail;
  };

  // The pool keeps what the work threw inside a QUnhandledException.
  static QString textOf(const std::exception_ptr& thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const QUnhandledException& e) {
      if (e.exception()) return textOf(e.exception());
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
  }

  void deliver(quint64 serial) {
    if (!pending_ || pending_->serial != serial) return;  // a newer ask, or dropped
    Pending p = std::move(*pending_);
    pending_.reset();
    std::optional<T> value;
    QString failure;
    try {
      p.future.waitForFinished();  // rethrows what the work threw
      if (p.future.resultCount() == 0) throw std::runtime_error("the work was cancelled");
      value.emplace(p.future.takeResult());
    } catch (...) {
      if (!p.fail) throw;
      failure = textOf(std::current_exception());
    }
    if (value) {
      if (p.show) p.show(std::move(*value));
    } else {
      p.fail(failure);
    }
  }

  // Parent of the watchers: going, it takes them and their deliveries with it.
  std::unique_ptr<QObject> context_;
  std::optional<Pending> pending_;
  quint64 serial_ = 0;
};

}  // namespace vadavuv
