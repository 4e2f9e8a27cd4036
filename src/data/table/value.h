#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace vadavuv::db {

// One slot of an insert record: absent (not written), present with NULL, or present with a value.
template <class T>
class Value {
 public:
  Value() = default;
  Value(std::nullopt_t) : present_(true) {}  // NOLINT: implicit by design
  template <class U>
    requires std::constructible_from<T, U&&> && (!std::same_as<std::remove_cvref_t<U>, Value>) &&
             (!std::same_as<std::remove_cvref_t<U>, std::nullopt_t>) &&
             (!std::same_as<std::remove_cvref_t<U>, std::optional<T>>)
  Value(U&& v) : present_(true), value_(T(std::forward<U>(v))) {}  // NOLINT
  // Present; NULL when the optional is empty.
  Value(const std::optional<T>& v) : present_(true), value_(v) {}  // NOLINT

  static Value absent() { return Value(); }
  static Value null() { return Value(std::nullopt); }

  bool isPresent() const { return present_; }
  bool isNull() const { return present_ && !value_.has_value(); }
  bool hasValue() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  const std::optional<T>& optional() const { return value_; }

  bool operator==(const Value& o) const = default;

 private:
  bool present_ = false;
  std::optional<T> value_;
};

template <class T>
using Settable = Value<T>;

}  // namespace vadavuv::db
