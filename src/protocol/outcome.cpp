/*
 * Turns each outcome into the line the log shows, each ending in CR LF, and appends that line
 * through the form while handing the outcome back to the caller.
 */
#include "protocol/outcome.h"

namespace tarvo::protocol {

std::string_view OutcomeLine(Outcome outcome) {
  switch (outcome) {
    case Outcome::kNone:
      // kNone has an empty line, and Report skips it, so nothing is logged.
      return {};
    case Outcome::kSuccess:
      return "success.\r\n";
    case Outcome::kCmdSendingError:
      return "cmd sending error.\r\n";
    case Outcome::kDataFormatError:
      return "error (data format).\r\n";
    case Outcome::kAckFormatError:
      return "error (ack format).\r\n";
    case Outcome::kAckError:
      return "ack error.\r\n";
    case Outcome::kOutOfRange:
      return "error (data is out of range).\r\n";
    case Outcome::kWrongDataLength:
      return "error (wrong data length).\r\n";
    case Outcome::kDataConversionError:
      return "error (data conversion).\r\n";
    case Outcome::kIncorrectType:
      return "error (incorrect type).\r\n";
    case Outcome::kError:
      return "error.\r\n";
    case Outcome::kAckError1:
      return "ack error 1.\r\n";
    case Outcome::kAckError2:
      return "ack error 2.\r\n";
    case Outcome::kAckError3:
      return "ack error 3.\r\n";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; it gets the
  // generic error line.
  return "error.\r\n";
}

Outcome Report(Form& form, Outcome outcome) {
  // Handing the outcome back lets an operation end with return Report(form, ...).
  if (outcome != Outcome::kNone) form.AppendLog(OutcomeLine(outcome));
  return outcome;
}

}  // namespace tarvo::protocol
