/*
 * Runs every flag, text or number setting from its row alone. RunGet clears the control, logs
 * progress, sends the get code with the index byte first for an indexed row, checks the reply,
 * then shows the value. A Set is split in two. BuildSetRequest reads and checks the control into a
 * bounded Request, or returns the outcome that refuses it. RunSet logs progress and hands that
 * result to FinishSet. Rows with their own get, set or build functions go through those instead.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"
#include "protocol/setting_row.h"
#include "protocol/text_charset.h"
#include "wire/big_endian.h"

namespace tarvo::protocol {
namespace {

// Request data, at most a frame's worth.
class Request {
 public:
  // Past a frame's capacity a byte is dropped and overflow is flagged, so BuildSetRequest refuses
  // the request instead of sending it cut short.
  void Push(std::uint8_t b) {
    if (size_ == bytes_.size()) {
      overflow_ = true;
      return;
    }
    bytes_[size_++] = b;
  }
  void PushBigEndian(std::uint32_t value, std::size_t width) {
    std::array<std::uint8_t, 4> bytes{};
    // The field is width bytes long, at most 4, filled by wire::PutBigEndian and pushed in order.
    const auto field = std::span(bytes).first(std::min(width, bytes.size()));
    wire::PutBigEndian(value, field);
    for (std::uint8_t b : field) Push(b);
  }
  void Append(std::string_view text) {
    for (char c : text) Push(static_cast<std::uint8_t>(c));
  }
  std::span<const std::uint8_t> view() const { return {bytes_.data(), size_}; }
  // More than a request can carry: never sent cut short.
  bool overflow() const { return overflow_; }

 private:
  bool overflow_ = false;
  std::array<std::uint8_t, link::kMaxRequestData> bytes_{};
  std::size_t size_ = 0;
};

// The target for `index`, or none when an indexed setting is called with an
// index it does not have: then the operation does nothing at all.
const Target* TargetFor(const SettingRow& row, int index) {
  // A plain row has a single target and ignores the index.
  if (!row.indexed) return &row.targets[0];
  // An out-of-range index gives nullptr; for example, index 2 on the two-button row.
  if (index < 0 || index >= static_cast<int>(row.targets.size())) return nullptr;
  return &row.targets[static_cast<std::size_t>(index)];
}

std::optional<std::uint8_t> IndexByte(const SettingRow& row, int index) {
  if (!row.indexed) return std::nullopt;
  // Only reached with an index TargetFor accepted, so the value fits a byte.
  return static_cast<std::uint8_t>(index);
}

Outcome ShowValue(Form& form, const SettingRow& row, ControlId control,
                  std::span<const std::uint8_t> value) {
  switch (row.shape) {
    case Shape::kFlag:
      // RunGet demands a fixed size of 1 for flags, so value holds exactly one byte here.
      form.SetChecked(control, value[0] != 0);
      break;
    case Shape::kText:
      form.SetText(control, FromDeviceText(value));
      break;
    case Shape::kNumber: {
      const std::int64_t number = wire::BigEndian(value);
      // For example, a voice volume of 9 fails 0..5; with getRangeIsAckError it logs "ack error.",
      // and the control stays empty because RunGet cleared it.
      if (!row.range.Holds(number)) {
        return row.getRangeIsAckError ? Outcome::kAckError : Outcome::kOutOfRange;
      }
      form.SetText(control, std::to_string(number));
      break;
    }
    case Shape::kOwn:
      return Outcome::kError;  // run by the row's own function, never here
  }
  return Outcome::kSuccess;
}

// Reads and checks the control; the request grows by the value, or the
// outcome says why nothing may be sent.
Outcome ReadValue(const ValueSource& values, const SettingRow& row, ControlId control,
                  Request& request) {
  const Form& form = values.form;
  switch (row.shape) {
    case Shape::kFlag:
      // A checkbox goes out as one byte, 1 or 0.
      request.Push(form.IsChecked(control) ? 1 : 0);
      return Outcome::kSuccess;
    case Shape::kText: {
      // ReadEdit takes at most readLimit characters; a longer edit is cut and onReadCut is told.
      const std::string text = ReadEdit(values, control, row.readLimit);
      const std::size_t chars = CharCount(text);
      // A topic reads 31 characters, so reading all 31 means the edit held 31 or more and cannot
      // fit in 30.
      if (row.textRule == TextRule::kBelowReadLimit && chars == row.readLimit) {
        return Outcome::kError;
      }
      if (row.textRule == TextRule::kExactLength) {
        // An empty exact-length edit logs "error.", and any other wrong count logs wrong data
        // length; a LoRa DevEUI needs 16.
        if (chars == 0) return Outcome::kError;
        if (chars != row.exactLength) return Outcome::kWrongDataLength;
      }
      const auto bytes = ToDeviceText(text);
      if (!bytes) return Outcome::kDataConversionError;
      // A character the device does not take would have it refuse the
      // request only after it went out.
      const ControlDefinition* edit = FindControl(control);
      // The hex charset comes from Complete in the setting table; the check runs on the text as
      // read, after the length rules.
      if (edit && FirstCharOutside(edit->value.charset, text)) {
        return Outcome::kDataConversionError;
      }
      request.Append(*bytes);
      return Outcome::kSuccess;
    }
    case Shape::kNumber: {
      const std::string text = ReadEdit(values, control, row.readLimit);
      // An empty number edit is refused before parsing.
      if (text.empty()) return Outcome::kError;
      const std::int64_t number = ParseDecimal(text);
      // For example, a data period of 200 fails 10..180 and nothing is sent.
      if (!row.range.Holds(number)) return Outcome::kOutOfRange;
      // The value is in range, so the cast keeps it for every range in the table, the largest of
      // which is 65535.
      request.PushBigEndian(static_cast<std::uint32_t>(number), row.valueBytes);
      return Outcome::kSuccess;
    }
    case Shape::kOwn:
      break;  // run by the row's own function, never here
  }
  // Reached only for kOwn rows, which the engine does not build.
  return Outcome::kError;
}

}  // namespace

Outcome RunGet(OperationContext& ctx, const SettingRow& row, int index) {
  const Target* target = TargetFor(row, index);
  // With a bad index there is no log line and no exchange, and the outcome is kNone.
  if (!target) return Outcome::kNone;
  Form& form = ctx.form;
  // The old value is cleared first, so a failed read leaves the control empty rather than showing
  // a stale value.
  if (row.shape == Shape::kFlag) {
    form.SetChecked(target->control, false);
  } else {
    form.SetText(target->control, "");
  }
  LogProgress(form, "Getting", target->words);

  Request request;
  const auto indexByte = IndexByte(row, index);
  // An indexed Get leads its request with the index, and CheckGetReply is told to expect it
  // echoed.
  if (indexByte) request.Push(*indexByte);
  std::optional<std::size_t> fixedSize;
  if (row.shape == Shape::kFlag) fixedSize = 1;
  // Flags and numbers must answer with exactly their width; texts may be any length.
  if (row.shape == Shape::kNumber) fixedSize = row.valueBytes;

  const auto checked =
      CheckGetReply(Exchange(ctx, row.getCode, request.view()), indexByte, fixedSize);
  // A failed exchange or reply check logs its own outcome, and the control stays cleared.
  if (!checked.ok()) return Report(form, checked.failure);
  return Report(form, ShowValue(form, row, target->control, checked.value));
}

BuiltRequest BuildSetRequest(const ValueSource& values, const SettingRow& row, int index) {
  // A row with its own build function is built by it alone, before any target or read-only check.
  if (row.build) return row.build(values, index);
  const Target* target = TargetFor(row, index);
  // A bad index or a read-only row means nothing to send: kNone, and nothing is logged.
  if (!target || row.readOnly()) return Outcome::kNone;
  Request request;
  const auto indexByte = IndexByte(row, index);
  if (indexByte) request.Push(*indexByte);
  const Outcome valid = ReadValue(values, row, target->control, request);
  if (valid != Outcome::kSuccess) return valid;
  // Checked after the value is read, so a text too long for a frame is refused with "error.".
  if (request.overflow()) return Outcome::kError;
  const auto bytes = request.view();
  return SetRequest{.code = row.setCode,
                    .data = {bytes.begin(), bytes.end()},
                    .index = indexByte,
                    .echoAndMore = row.setAckAllowsMore};
}

Outcome RunSet(OperationContext& ctx, const SettingRow& row, int index) {
  const Target* target = TargetFor(row, index);
  if (!target) return Outcome::kNone;
  // setWords replaces the target's words on the Set line; the BLE row logs "BLE scan time" here
  // and "BLE period" on its Get.
  LogProgress(ctx.form, "Setting", row.setWords.empty() ? target->words : row.setWords);
  // FinishSet logs either the reply's outcome or the refusal built above.
  return FinishSet(ctx, BuildSetRequest(ctx.values(), row, index));
}

}  // namespace tarvo::protocol
