#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vadavuv::ui::components {

// Ends one listener's subscription; cancelling twice, or after the observable is gone, is harmless.
// Destroying the handle cancels.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }

 private:
  std::function<void()> cancel_;
};

// A value that reports every replacement and every in-place change to its listeners, whether
// or not the contents changed: deciding what counts as a change is the listener's business.
// Listeners run synchronously, in subscription order. UI thread only.
template <class T>
class Observable {
 public:
  using Listener = std::function<void(const T&)>;

  explicit Observable(T initial = T{}) : value_(std::move(initial)), state_(std::make_shared<State>()) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  const T& value() const { return value_; }
  const T& operator()() const { return value_; }

  void set(T value) {
    value_ = std::move(value);
    report();
  }
  // Changes the value in place (adding to a list, say) and reports once.
  template <class F>
  void update(F&& change) {
    std::forward<F>(change)(value_);
    report();
  }
  // Reports the current value again.
  void refresh() { report(); }

  [[nodiscard]] Subscription listen(Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
    state_->entries.push_back(entry);
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, entry] {
      entry->active = false;
      if (auto state = weak.lock()) {
        auto& list = state->entries;
        for (auto it = list.begin(); it != list.end(); ++it) {
          if (*it == entry) {
            list.erase(it);
            break;
          }
        }
      }
    });
  }

  std::size_t listenerCount() const { return state_->entries.size(); }

 private:
  struct Entry {
    Listener listener;
    bool active = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
  };

  void report() {
    // A listener may cancel itself or others while we walk; work on a snapshot and skip the
    // cancelled ones.
    const auto snapshot = state_->entries;
    for (const auto& entry : snapshot) {
      if (entry->active) entry->listener(value_);
    }
  }

  T value_;
  std::shared_ptr<State> state_;
};

}  // namespace vadavuv::ui::components
