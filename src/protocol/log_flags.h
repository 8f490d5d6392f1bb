// The device's diagnostic log switches: one 32-bit word, one checkbox per bit
// in use.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/form.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/set_request.h"

namespace tarvo::protocol {

struct LogFlagBit {
  int bit;
  ControlId box;
};

// The 25 bits with a checkbox; bits 24..30 have none.
std::span<const LogFlagBit> LogFlagBits();

// The word the ticked boxes make, and the boxes a word ticks.
std::uint32_t LogFlagWord(const Form& form);
void ShowLogFlagWord(Form& form, std::uint32_t word);

// A failed read leaves every box as it was.
Outcome GetLogFlags(OperationContext& ctx);
Outcome SetLogFlags(OperationContext& ctx);
BuiltRequest BuildLogFlags(const ValueSource& values, int);

}  // namespace tarvo::protocol
