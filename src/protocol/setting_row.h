// One row per setting: what the device calls it, the codes that read and
// write it, its shape and limits, and the controls that show it. The control
// table, the engine, the bulk orders, the profiles and the window all read
// the rows (setting_table.cpp). Most settings share one of three shapes (a
// flag, a text, a number) and are run by the engine from their row alone; the
// rest name the plain functions that run them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/command_map.h"
#include "protocol/control_inventory.h"
#include "protocol/form.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/set_request.h"
#include "protocol/setting_bounds.h"

namespace tarvo::protocol {

// kOwn: the setting's Get and Set are functions of their own (`get`, `set`).
enum class Shape { kFlag, kText, kNumber, kOwn };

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

using RunIndexed = Outcome (*)(OperationContext& ctx, int index);
// The first half of an own Set: its request, or why it sends nothing.
using BuildIndexed = BuiltRequest (*)(const ValueSource& values, int index);

struct SettingRow {
  // Names the operations: "Apn" is GetApn and SetApn.
  std::string_view stem{};
  // When an operation is named otherwise: the Get of the BLE scan time is
  // GetBlePeriod, the two aux-device writes share GetBleAuxData.
  std::string_view getStem{};
  std::string_view setStem{};
  CommandCode getCode = 0;
  CommandCode setCode = 0;  // 0: read-only
  Shape shape = Shape::kText;
  bool indexed = false;  // one control per index, in index order
  // The engine's progress words, per index; the Set's own when it says it in
  // other words than the Get.
  std::vector<std::string_view> words{};
  std::string_view setWords{};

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

  // kOwn, or an engine setting whose Get alone is irregular.
  RunIndexed get = nullptr;
  RunIndexed set = nullptr;
  BuildIndexed build = nullptr;  // with `set`

  std::vector<ControlDefinition> controls{};

  // Filled in when the table is built.
  std::string getName{};
  std::string setName{};
  std::vector<Target> targets{};

  bool readOnly() const { return setCode == 0; }
  int indexCount() const { return indexed ? static_cast<int>(controls.size()) : 0; }
};

// Every setting, in the order of the bulk read (the window's pages, the log
// flags last). A Get shared by several rows is read once, where it first
// appears.
std::span<const SettingRow> SettingTable();
// The row whose Get or Set has this name; nullptr for any other.
const SettingRow* FindSettingByOperation(std::string_view name);

Outcome RunGet(OperationContext& ctx, const SettingRow& row, int index);
Outcome RunSet(OperationContext& ctx, const SettingRow& row, int index);

// What an operation does with the device: reads a setting into the controls,
// writes the controls into a setting, or runs a one-shot hardware test.
enum class OperationKind { kRead, kWrite, kTest };

// An operation that is no setting's: a plain function of its own.
struct NamedOperation {
  std::string_view name;
  OperationKind kind = OperationKind::kRead;
  CommandCode code = 0;
  int indexCount = 0;  // 0: takes no index; n: takes 0..n-1
  RunIndexed run = nullptr;
};

// Adapts an operation without an index to the registry's calling form.
template <Outcome (*Op)(OperationContext&)>
Outcome WithoutIndex(OperationContext& ctx, int) {
  return Op(ctx);
}

}  // namespace tarvo::protocol
