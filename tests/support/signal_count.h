#pragma once

#include <QObject>

namespace vadavuv::testing {

// Counts the emissions of one signal while it lives (the test library has no QSignalSpy here).
class SignalCount {
 public:
  template <class Sender, class Signal>
  SignalCount(Sender* sender, Signal signal) {
    QObject::connect(sender, signal, &context_, [this] { ++count_; });
  }
  int count() const { return count_; }

 private:
  QObject context_;
  int count_ = 0;
};

}  // namespace vadavuv::testing
