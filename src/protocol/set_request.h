// A Set in two halves: building the request from the controls (or refusing,
// with the outcome it would log), and the exchange. Dry runs, plans and
// checks use the first half alone, so nothing needs a port to find out what a
// write would send.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/command_map.h"
#include "protocol/form.h"
#include "protocol/outcome.h"
#include "sys/result.h"

namespace tarvo::protocol {

struct OperationContext;
struct SettingRow;

struct SetRequest {
  CommandCode code = 0;
  std::vector<std::uint8_t> data{};
  // An indexed Set's reply leads with the index it echoes.
  std::optional<std::uint8_t> index{};
  // The reply may carry more than echo and status.
  bool echoAndMore = false;
};

// The request, or the outcome that ends the Set before anything is sent.
using BuiltRequest = sys::Result<SetRequest, Outcome>;

using ReadCutNotice = std::function<void(ControlId id, std::string_view taken)>;

// Where a Set reads its values: the controls, and who is told when an edit
// holds more than the Set takes.
struct ValueSource {
  const Form& form;
  const ReadCutNotice& onReadCut;
};

// What the Set of `row` (with `index`) would send, as the controls stand.
BuiltRequest BuildSetRequest(const ValueSource& values, const SettingRow& row, int index);

// The second half: sends the request and reports the reply's outcome line
// (or the refusal's, when the first half refused).
Outcome FinishSet(OperationContext& ctx, const BuiltRequest& built);

}  // namespace tarvo::protocol
