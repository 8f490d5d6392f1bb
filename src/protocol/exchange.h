// The steps every operation shares: the progress line, the transaction with
// the command's own timeout, and the checks a reply passes before its value
// is looked at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/device_link.h"
#include "protocol/command_map.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"

namespace tarvo::protocol {

// The first `maxChars` characters of an edit, as a Set reads it; a longer
// text is cut, and the cut reported through ctx.onReadCut.
std::string ReadEdit(const ValueSource& values, ControlId id, std::size_t maxChars);

// "Getting APN...   ": the outcome line completes it.
void LogProgress(Form& form, std::string_view verb, std::string_view words);

link::Result<link::Reply> Exchange(OperationContext& ctx, CommandCode code,
                                   std::span<const std::uint8_t> request);

// A Get reply checked up to its value: the bytes after index echo and status,
// or the outcome that ends the operation.
struct CheckedValue {
  Outcome failure = Outcome::kSuccess;
  std::span<const std::uint8_t> value;

  bool ok() const { return failure == Outcome::kSuccess; }
};

// `index` for an indexed Get (its echo leads the reply); `fixedSize` for a
// value of known size, nullopt for a text of any length. A reply whose length
// byte claims more than its frame carried fails the format test.
CheckedValue CheckGetReply(const link::Result<link::Reply>& reply,
                           std::optional<std::uint8_t> index, std::optional<std::size_t> fixedSize);

// A Set reply: the status byte alone (after the echo for an indexed Set).
// `echoAndMore` accepts an indexed reply of two bytes or more.
Outcome CheckSetReply(const link::Result<link::Reply>& reply, std::optional<std::uint8_t> index,
                      bool echoAndMore = false);

}  // namespace tarvo::protocol
