// Most settings share one of three shapes (a flag, a text, a number) and
// differ only in data: their codes, words, controls and bounds. One row
// describes a setting's Get and Set; the engine runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "protocol/command_map.h"
#include "protocol/form.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/setting_bounds.h"

namespace tarvo::protocol {

enum class Shape { kFlag, kText, kNumber };

// The words of the progress line and the control, per index of an indexed
// setting (the index is the position), or the single one of a plain setting.
struct Target {
  std::string_view words;
  ControlId control;
};

enum class TextRule {
  kAny,             // every length up to the read limit is sent
  kBelowReadLimit,  // reading the full read limit means the text is too long
  kExactLength,     // empty: "error."; otherwise exactly `exactLength`
};

struct SettingRow {
  std::string_view getName{};  // empty: no Get
  std::string_view setName{};  // empty: read-only
  CommandCode getCode = 0;
  CommandCode setCode = 0;
  Shape shape = Shape::kText;
  std::span<const Target> targets{};
  bool indexed = false;
  std::string_view setWords{};  // when the Set says it in other words than the Get

  // Set: characters read from the edit; a longer text is cut to them.
  std::size_t readLimit = 0;
  TextRule textRule = TextRule::kAny;
  std::size_t exactLength = 0;

  // Numbers: size on the wire and the accepted range, both ways.
  std::size_t valueBytes = 1;
  Range range{};
  // A received value out of range is an "ack error." rather than "out of range".
  bool getRangeIsAckError = false;
  // An indexed Set's reply may carry more than echo and status.
  bool setAckAllowsMore = false;
};

Outcome RunGet(OperationContext& ctx, const SettingRow& row, int index);
Outcome RunSet(OperationContext& ctx, const SettingRow& row, int index);

// What an operation does with the device: reads a setting into the controls,
// writes the controls into a setting, or runs a one-shot hardware test.
enum class OperationKind { kRead, kWrite, kTest };

// An operation that does not fit a row: a plain function of its own.
struct NamedOperation {
  std::string_view name;
  OperationKind kind = OperationKind::kRead;
  CommandCode code = 0;
  int indexCount = 0;  // 0: takes no index; n: takes 0..n-1
  Outcome (*run)(OperationContext& ctx, int index) = nullptr;
};

// Adapts an operation without an index to the registry's calling form.
template <Outcome (*Op)(OperationContext&)>
Outcome WithoutIndex(OperationContext& ctx, int) {
  return Op(ctx);
}

// A settings group: its rows and its irregular operations.
struct OperationGroup {
  std::span<const SettingRow> rows;
  std::span<const NamedOperation> functions;
};

}  // namespace tarvo::protocol
