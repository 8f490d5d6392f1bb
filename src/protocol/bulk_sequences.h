// The two bulk commands of the window's menu, "Считать настройки" and
// "Загрузить настройки": every Get, and every Set, one after another in a
// fixed order. The window, the command line (tarvoconfig-cli run
// ReadAllSettings) and the tests all take the order from here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "protocol/operation_registry.h"

namespace tarvo::protocol {

// One step of a sequence: an operation and the index it runs with (0 for one
// that takes none).
struct OperationCall {
  const OperationEntry* entry = nullptr;
  int index = 0;
};

inline constexpr std::string_view kReadAllSettings = "ReadAllSettings";
inline constexpr std::string_view kWriteAllSettings = "WriteAllSettings";

// The reads of ReadAllSettings, read-only values included: every setting's
// Get, with every index, in the order of the setting table.
std::span<const OperationCall> ReadAllSequence();
// The writes of WriteAllSettings: the writes of the read sequence's settings,
// in the same order.
std::span<const OperationCall> WriteAllSequence();
// The sequence a bulk command's name stands for.
std::optional<std::span<const OperationCall>> FindSequence(std::string_view name);

}  // namespace tarvo::protocol
