#include "protocol/operation_registry.h"

#include "protocol/groups.h"
#include "protocol/versions.h"

namespace tarvo::protocol {
namespace {

std::vector<OperationEntry> BuildRegistry() {
  std::vector<OperationEntry> entries;
  for (const auto& group : OperationGroups()) {
    for (const SettingRow& row : group.rows) {
      const int indexCount = row.indexed ? static_cast<int>(row.targets.size()) : 0;
      if (!row.getName.empty()) {
        entries.push_back(
            {row.getName, OperationKind::kRead, row.getCode, indexCount,
             [&row](OperationContext& ctx, int index) { return RunGet(ctx, row, index); }});
      }
      if (!row.setName.empty()) {
        entries.push_back(
            {row.setName, OperationKind::kWrite, row.setCode, indexCount,
             [&row](OperationContext& ctx, int index) { return RunSet(ctx, row, index); }});
      }
    }
    for (const NamedOperation& op : group.functions) {
      entries.push_back({op.name, op.kind, op.code, op.indexCount, op.run});
    }
  }
  return entries;
}

}  // namespace

std::span<const OperationGroup> OperationGroups() {
  static const OperationGroup groups[] = {
      HardwareTests(), GeneralSettings(), ServerSettings(), LoraSettings(), RadioSettings(),
      BleSettings(),   MotionSettings(),  LogFlags(),       AuxDevices(),   VersionOperations(),
  };
  return groups;
}

std::span<const OperationEntry> Operations() {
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
    if (entry.kind == OperationKind::kRead && entry.code == write.code + 1) return &entry;
  }
  return nullptr;
}

std::vector<const OperationEntry*> PairedSets(const OperationEntry& read) {
  std::vector<const OperationEntry*> writes;
  if (read.kind != OperationKind::kRead) return writes;
  for (const auto& entry : Operations()) {
    if (entry.kind == OperationKind::kWrite && entry.code + 1 == read.code)
      writes.push_back(&entry);
  }
  return writes;
}

}  // namespace tarvo::protocol
