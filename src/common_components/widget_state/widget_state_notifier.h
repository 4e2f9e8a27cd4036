#pragma once

#include "utils/observable.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QObject>

#include <cmath>
#include <utility>
#include <vector>

namespace vadavuv::ui::components {

// What a widget's view listens to: one object that mirrors its controller's observables into
// plain properties and emits `changed` only when a mirrored value really changed (a flag set
// to the value it had, or a list refreshed with the same contents, is no change).
class WidgetStateNotifier : public QObject {
  Q_OBJECT

 public:
  explicit WidgetStateNotifier(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  ~WidgetStateNotifier() override;

  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }

  // Cancels every subscription in the order they were made; afterwards nobody is told of
  // anything. The controller stays registered.
  void dispose();
  bool isDisposed() const { return disposed_; }

 Q_SIGNALS:
  void changed();

 protected:
  // Copies the observable's value into `property` now and on every report whose value is not
  // `same` as the held one. The report's value is taken anew from the observable, so a list
  // mutated in place compares against a copy.
  template <class T, class Same>
  void mirror(Observable<T>& source, T& property, Same same) {
    subscriptions_.push_back(source.listen([this, &source, &property, same](const T&) {
      T candidate = source.value();
      if (same(property, candidate)) return;
      property = std::move(candidate);
      Q_EMIT changed();
    }));
    property = source.value();
  }
  template <class T>
  void mirror(Observable<T>& source, T& property) {
    mirror(source, property, [](const T& a, const T& b) { return a == b; });
  }

 private:
  ui::VadavuvWidgetSpecV2 spec_;
  std::vector<Subscription> subscriptions_;
  bool disposed_ = false;
};

}  // namespace vadavuv::ui::components
