// Every operation by name: the window's buttons, the bulk read and write and
// the command-line front end all reach the operations through here.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "protocol/operation_context.h"
#include "protocol/outcome.h"

namespace tarvo::protocol {

struct OperationEntry {
  std::string_view name;
  int indexCount = 0;  // 0: takes no index; n: takes 0..n-1
  std::function<Outcome(OperationContext&, int index)> run;
};

std::span<const OperationEntry> Operations();
const OperationEntry* FindOperation(std::string_view name);

}  // namespace tarvo::protocol
