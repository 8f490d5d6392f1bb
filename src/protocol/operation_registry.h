// Every operation by name: the window's buttons, the bulk read and write and
// the command-line front end all reach the operations through here.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {

struct OperationEntry {
  std::string_view name;
  OperationKind kind = OperationKind::kRead;
  CommandCode code = 0;  // the command it sends
  int indexCount = 0;    // 0: takes no index; n: takes 0..n-1
  std::function<Outcome(OperationContext&, int index)> run;
};

std::span<const OperationEntry> Operations();
const OperationEntry* FindOperation(std::string_view name);

// The device numbers each setting's Get one above its Set, so a write's
// counterpart is the read of the next code: GetBlePeriod reads back what
// SetBleScanTime stores, GetBleAuxData what either aux-device Set stores.
// nullptr for a read or a test.
const OperationEntry* PairedGet(const OperationEntry& write);
// The writes a read reads back, in registry order; none for a read-only value.
std::vector<const OperationEntry*> PairedSets(const OperationEntry& read);

}  // namespace tarvo::protocol
