#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace vadavuv::planning {

// An optional value kept on the heap: one pointer in the record that holds it, however large
// the value. A template's steps seldom carry most of their optional parts, and a stored file
// may hold tens of thousands of steps: inline, those absent parts were most of what a step
// took. Reads as std::optional does; a copy copies the value (never shares it).
template <class T>
class OutOfLine {
 public:
  OutOfLine() noexcept = default;
  OutOfLine(std::nullopt_t) noexcept {}
  OutOfLine(const T& value) : value_(std::make_unique<T>(value)) {}
  OutOfLine(T&& value) : value_(std::make_unique<T>(std::move(value))) {}
  OutOfLine(const std::optional<T>& value) {
    if (value) value_ = std::make_unique<T>(*value);
  }
  OutOfLine(std::optional<T>&& value) {
    if (value) value_ = std::make_unique<T>(std::move(*value));
  }
  OutOfLine(const OutOfLine& other) {
    if (other.value_) value_ = std::make_unique<T>(*other.value_);
  }
  OutOfLine(OutOfLine&& other) noexcept = default;
  ~OutOfLine() = default;

  OutOfLine& operator=(const OutOfLine& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
    return *this;
  }
  OutOfLine& operator=(OutOfLine&& other) noexcept = default;
  OutOfLine& operator=(std::nullopt_t) noexcept {
    value_.reset();
    return *this;
  }

  bool has_value() const noexcept { return value_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }

  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  const T* operator->() const { return value_.get(); }
  T* operator->() { return value_.get(); }

  const T& value() const& {
    if (!value_) throw std::bad_optional_access();
    return *value_;
  }
  T& value() & {
    if (!value_) throw std::bad_optional_access();
    return *value_;
  }
  template <class U>
  T value_or(U&& fallback) const& {
    return value_ ? *value_ : static_cast<T>(std::forward<U>(fallback));
  }

  template <class... Args>
  T& emplace(Args&&... args) {
    value_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *value_;
  }
  void reset() noexcept { value_.reset(); }

  operator std::optional<T>() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }

  friend bool operator==(const OutOfLine& a, std::nullopt_t) noexcept { return !a.value_; }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace vadavuv::planning
