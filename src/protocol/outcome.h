// How an operation ended, and the line that says so in the log.
#pragma once

#include <string_view>

#include "protocol/form.h"

namespace tarvo::protocol {

enum class Outcome {
  kNone,  // the operation did nothing and wrote nothing
  kSuccess,
  kCmdSendingError,
  kDataFormatError,
  kAckFormatError,
  kAckError,
  kOutOfRange,
  kWrongDataLength,
  kDataConversionError,
  kIncorrectType,
  kError,
  kAckError1,
  kAckError2,
  kAckError3,
};

std::string_view OutcomeLine(Outcome outcome);

// Appends the outcome's line (nothing for kNone) and hands the outcome back.
Outcome Report(Form& form, Outcome outcome);

}  // namespace tarvo::protocol
