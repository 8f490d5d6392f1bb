// How the link layer reports: a value, or why there is none. The operations
// turn every failure into the same outcome line; the window tells them apart
// (a port that is gone is closed at once rather than waited on again).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace tarvo::link {

enum class LinkError : std::uint8_t {
  kWriteFailed,  // the request could not be written (the port took no frame)
  kPortGone,     // no port is open, or it hung up, was unplugged or failed to read
  kTimeout,      // a reply byte did not come within its wait, or bytes kept
                 // coming without ever forming a frame
  kOtherCode,    // the frame that came answers another command (or none)
  kCancelled,    // SerialChannel::RequestCancel ended the wait
};

// "write failed", "port gone", "timed out", "another code answered",
// "cancelled": for standard error and traces, never for the log pane.
std::string_view Describe(LinkError error);

// A value of T or a LinkError; shaped like std::expected<T, LinkError> so that
// callers read it the same way (`if (!r) ... r.error()`, `r->field`).
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(LinkError error) : error_(error) {}     // NOLINT: implicit on purpose

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  // Only with a value.
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  // Only without a value.
  LinkError error() const { return error_; }

 private:
  std::optional<T> value_;
  LinkError error_ = LinkError::kTimeout;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(LinkError error) : error_(error) {}  // NOLINT: implicit on purpose

  bool has_value() const { return !error_.has_value(); }
  explicit operator bool() const { return has_value(); }
  // Only without a value.
  LinkError error() const { return error_.value_or(LinkError::kTimeout); }

 private:
  std::optional<LinkError> error_;
};

}  // namespace tarvo::link
