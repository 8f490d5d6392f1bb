/*
 * Builds one flat list of every operation on its first use, then looks operations up by name or
 * pairs them by command code. Hardware tests come first, then each setting row's Get and Set in
 * table order, then the version reads. FindOperation returns the first entry with a name, so this
 * order decides any clash. A setting entry either forwards to the row's own function or wraps
 * RunGet and RunSet around the row. It holds the row by reference and its name as a view into the
 * row, so both depend on the rows staying where SettingTable keeps them.
 */
#include "protocol/operation_registry.h"

#include <algorithm>

#include "protocol/hardware_tests.h"
#include "protocol/versions.h"

namespace tarvo::protocol {
namespace {

// Copies each named operation as it stands; its plain function pointer becomes the entry's
// std::function.
void AddFunctions(std::vector<OperationEntry>& entries, std::span<const NamedOperation> functions) {
  for (const NamedOperation& op : functions) {
    entries.push_back({op.name, op.kind, op.code, op.indexCount, op.run});
  }
}

// Each setting's Get and Set, run by the engine from the row or by the
// row's own function; a Get that several rows share is listed once.
void AddSettings(std::vector<OperationEntry>& entries) {
  for (const SettingRow& row : SettingTable()) {
    const int indexCount = row.indexCount();
    // Both aux-device rows have the Get name GetBleAuxData, so only the first of them adds a read
    // entry and the second adds only its write.
    const bool listed =
        std::any_of(entries.begin(), entries.end(),
                    [&row](const OperationEntry& e) { return e.name == row.getName; });
    if (!listed) {
      OperationEntry get{row.getName, OperationKind::kRead, row.getCode, indexCount, row.get};
      // With no own get function the row is an engine setting, and the lambda runs RunGet on it
      // with the index it is given.
      if (!row.get)
        get.run = [&row](OperationContext& ctx, int index) { return RunGet(ctx, row, index); };
      entries.push_back(std::move(get));
    }
    // A read-only row (setCode 0) adds no write entry, so GetDeviceId or GetImei appear only as
    // reads.
    if (!row.readOnly()) {
      OperationEntry set{row.setName, OperationKind::kWrite, row.setCode, indexCount, row.set};
      if (!row.set)
        set.run = [&row](OperationContext& ctx, int index) { return RunSet(ctx, row, index); };
      entries.push_back(std::move(set));
    }
  }
}

std::vector<OperationEntry> BuildRegistry() {
  std::vector<OperationEntry> entries;
  AddFunctions(entries, HardwareTestOperations());
  AddSettings(entries);
  AddFunctions(entries, VersionOperations());
  return entries;
}

}  // namespace

std::span<const OperationEntry> Operations() {
  // Built on the first call and kept; later calls return the same entries, so pointers handed out
  // by FindOperation and the pairing functions stay valid.
  static const std::vector<OperationEntry> registry = BuildRegistry();
  return registry;
}

const OperationEntry* FindOperation(std::string_view name) {
  for (const auto& entry : Operations()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const OperationEntry* PairedGet(const OperationEntry& write) {
  if (write.kind != OperationKind::kWrite) return nullptr;
  for (const auto& entry : Operations()) {
    // A write with code c pairs with the first read whose code is c + 1; a read or a test gets
    // nullptr straight away.
    if (entry.kind == OperationKind::kRead && entry.code == write.code + 1) return &entry;
  }
  return nullptr;
}

std::vector<const OperationEntry*> PairedSets(const OperationEntry& read) {
  std::vector<const OperationEntry*> writes;
  if (read.kind != OperationKind::kRead) return writes;
  for (const auto& entry : Operations()) {
    // Every write one below the read matches, so GetBleAuxData returns both aux-device writes,
    // which share kSetAuxDevice.
    if (entry.kind == OperationKind::kWrite && entry.code + 1 == read.code)
      writes.push_back(&entry);
  }
  return writes;
}

}  // namespace tarvo::protocol
