// A value, or why there is none: the one way a failure crosses a file
// boundary. Shaped like std::expected<T, E> (C++23) so that callers read it
// the same way (`if (!r) ... r.error()`, `r->field`) and can move to it later.
// Domain outcomes that are not failures of a call (an operation's outcome
// line, a handshake's result) stay enums of their own.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarvo::sys {

// Wraps an error so that a Result<T, E> whose T and E could be confused
// (both strings, say) is built unambiguously: `return Fail(message);`.
template <typename E>
struct Failure {
  E error;
};
template <typename E>
Failure<std::decay_t<E>> Fail(E&& error) {
  return {std::forward<E>(error)};
}

template <typename T, typename E>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  template <typename E2>
  Result(Failure<E2> failure)  // NOLINT: implicit on purpose
      : state_(std::in_place_index<1>, E(std::move(failure.error))) {}
  // An error of a type that cannot be mistaken for the value converts as is.
  template <typename E2>
  requires(std::is_convertible_v<E2, E> && !std::is_convertible_v<E2, T>)
      Result(E2 error)  // NOLINT: implicit on purpose
      : state_(std::in_place_index<1>, E(std::move(error))) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  // Only with a value.
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const T& operator*() const { return value(); }
  T& operator*() { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  // Only without a value.
  const E& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

// Done, or why not.
template <typename E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <typename E2>
  Result(Failure<E2> failure) : error_(E(std::move(failure.error))) {}  // NOLINT: implicit
  template <typename E2>
  requires std::is_convertible_v<E2, E> Result(E2 error)
      : error_(E(std::move(error))) {}  // NOLINT: implicit on purpose

  bool has_value() const { return !error_.has_value(); }
  explicit operator bool() const { return has_value(); }
  // Only without a value.
  const E& error() const { return *error_; }

 private:
  std::optional<E> error_;
};

}  // namespace tarvo::sys
