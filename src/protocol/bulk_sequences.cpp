#include "protocol/bulk_sequences.h"

#include <algorithm>
#include <vector>

#include "protocol/setting_row.h"

namespace tarvo::protocol {
namespace {

// Every index of an operation: 0 alone for one that takes none.
void AddCalls(std::vector<OperationCall>& calls, const OperationEntry* entry) {
  const int count = std::max(entry->indexCount, 1);
  for (int index = 0; index < count; ++index) calls.push_back({entry, index});
}

// The settings in table order, each Get once.
std::vector<OperationCall> BuildReadAll() {
  std::vector<OperationCall> calls;
  for (const SettingRow& row : SettingTable()) {
    const OperationEntry* get = FindOperation(row.getName);
    const bool listed = std::any_of(calls.begin(), calls.end(),
                                    [get](const OperationCall& c) { return c.entry == get; });
    if (!listed) AddCalls(calls, get);
  }
  return calls;
}

// The writes of the read sequence's settings, in its order: each read gives
// way to the writes it reads back, a read-only value to none.
std::vector<OperationCall> BuildWriteAll() {
  std::vector<OperationCall> calls;
  for (const OperationCall& read : ReadAllSequence()) {
    for (const SettingRow& row : SettingTable()) {
      if (row.getName != read.entry->name || row.readOnly()) continue;
      calls.push_back({FindOperation(row.setName), read.index});
    }
  }
  return calls;
}

}  // namespace

std::span<const OperationCall> ReadAllSequence() {
  static const std::vector<OperationCall> calls = BuildReadAll();
  return calls;
}

std::span<const OperationCall> WriteAllSequence() {
  static const std::vector<OperationCall> calls = BuildWriteAll();
  return calls;
}

std::optional<std::span<const OperationCall>> FindSequence(std::string_view name) {
  if (name == kReadAllSettings) return ReadAllSequence();
  if (name == kWriteAllSettings) return WriteAllSequence();
  return std::nullopt;
}

}  // namespace tarvo::protocol
