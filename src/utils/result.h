#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace vadavuv {

// A success carrying the operation's value.
template <class T>
struct Success {
  T value;
};

template <>
struct Success<void> {};

// A failure carrying the operation's error value.
template <class E>
struct Failure {
  E error;
};

template <class T>
Success(T) -> Success<T>;
template <class E>
Failure(E) -> Failure<E>;

// The outcome of an operation that reports its failure instead of throwing.
template <class T, class E>
class Result {
 public:
  Result(Success<T> s) : v_(std::move(s)) {}  // NOLINT: implicit by design
  Result(Failure<E> f) : v_(std::move(f)) {}  // NOLINT

  // Success{"text"} or Failure{"text"} deduce const char*; accept any payload convertible to
  // the declared one.
  template <class U, std::enable_if_t<!std::is_void_v<T> && !std::is_same_v<U, T> &&
                                          std::is_convertible_v<U, T>, int> = 0>
  Result(Success<U> s) : v_(Success<T>{T(std::move(s.value))}) {}  // NOLINT
  template <class F, std::enable_if_t<!std::is_same_v<F, E> && std::is_convertible_v<F, E>, int> = 0>
  Result(Failure<F> f) : v_(Failure<E>{E(std::move(f.error))}) {}  // NOLINT

  bool isSuccess() const { return v_.index() == 0; }
  bool isFailure() const { return v_.index() == 1; }

  template <class U = T, std::enable_if_t<!std::is_void_v<U>, int> = 0>
  const U& value() const { return std::get<0>(v_).value; }
  template <class U = T, std::enable_if_t<!std::is_void_v<U>, int> = 0>
  U& value() { return std::get<0>(v_).value; }

  const E& error() const { return std::get<1>(v_).error; }
  E& error() { return std::get<1>(v_).error; }

  // Calls exactly one handler with the payload of this result's kind.
  template <class OnSuccess, class OnFailure>
  auto when(OnSuccess&& onSuccess, OnFailure&& onFailure) const {
    if (isSuccess()) {
      if constexpr (std::is_void_v<T>) {
        return onSuccess();
      } else {
        return onSuccess(std::get<0>(v_).value);
      }
    }
    return onFailure(std::get<1>(v_).error);
  }

 private:
  std::variant<Success<T>, Failure<E>> v_;
};

inline Success<void> success() { return {}; }

}  // namespace vadavuv
