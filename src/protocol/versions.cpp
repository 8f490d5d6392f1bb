/*
 * Runs one GetVersion query for each entry of kVersionModules and turns each reply into a label
 * such as "FW: 1.2" or "FW: unknown.". QueryVersions keeps every label along with the first
 * failure. GetVersions places those labels in the form. VersionShown recovers the version from a
 * label. The operation and control tables expose this to the registry and to in-memory forms.
 */
#include "protocol/versions.h"

#include <algorithm>

#include "protocol/command_map.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"

namespace tarvo::protocol {
namespace {

// VersionShown reads the "unknown." tail back as no version.
std::string FailureLabel(const VersionModule& m) {
  return std::string(m.labelPrefix) + " unknown.";
}

// "FW: " and the text up to its first zero byte, cut so the whole label fits.
std::string SuccessLabel(const VersionModule& m, std::span<const std::uint8_t> text) {
  const std::string prefix = std::string(m.labelPrefix) + " ";
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  // The prefix "FW: " takes 4 of the 63 characters, leaving at most 59 text bytes. The reply text
  // "1.2\0junk" stops at the zero, giving "FW: 1.2". Text with no zero byte is used to the end of
  // the span, up to the limit.
  const std::size_t length =
      std::min(static_cast<std::size_t>(end - text.begin()), kVersionLabelLimit - prefix.size());
  return prefix + FromDeviceText(text.first(length));
}

}  // namespace

VersionLabels InitialVersionLabels() {
  VersionLabels labels;
  for (std::size_t i = 0; i < kVersionModules.size(); ++i) {
    // A bare prefix without the space; VersionShown finds nothing after it and returns empty.
    labels[i] = std::string(kVersionModules[i].labelPrefix);
  }
  return labels;
}

std::string VersionShown(const VersionModule& module, std::string_view label) {
  // A label without this module's prefix yields no version.
  if (!label.starts_with(module.labelPrefix)) return {};
  label.remove_prefix(module.labelPrefix.size());
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  // "FW: unknown." strips to "unknown.", the failure text, so it is treated as no version.
  if (label == "unknown.") return {};
  return std::string(label);
}

Outcome GetVersion(OperationContext& ctx, const VersionModule& module, std::string& label) {
  ctx.form.AppendLog(module.progress);
  const std::uint8_t request[] = {module.module};
  const auto reply = Exchange(ctx, cmd::kGetVersion, request);
  // The firmware's text must not be empty; another module's may.
  if (reply && (!reply->consistent() || reply->dataLength < module.smallestLength)) {
    label = FailureLabel(module);
    return Report(ctx.form, Outcome::kDataFormatError);
  }
  // The module byte is the value the reply must echo. Every path sets `label`, so a failed query
  // never leaves a stale label.
  const CheckedValue value = CheckGetReply(reply, module.module, std::nullopt);
  label = value.ok() ? SuccessLabel(module, value.value) : FailureLabel(module);
  return Report(ctx.form, value.failure);
}

VersionsResult QueryVersions(OperationContext& ctx) {
  VersionsResult result;
  for (std::size_t i = 0; i < kVersionModules.size(); ++i) {
    const Outcome outcome = GetVersion(ctx, kVersionModules[i], result.labels[i]);
    // Later queries still run after a failure; only the first failure's outcome is kept. If GSM
    // and WiFi both fail, GSM's outcome is returned.
    if (result.outcome == Outcome::kSuccess) result.outcome = outcome;
  }
  return result;
}

Outcome GetVersions(OperationContext& ctx) {
  const VersionsResult result = QueryVersions(ctx);
  for (std::size_t i = 0; i < kVersionModules.size(); ++i) {
    // Failed modules get their "unknown." label too.
    ctx.form.SetText(kVersionModules[i].label, result.labels[i]);
  }
  return result.outcome;
}

std::span<const NamedOperation> VersionOperations() {
  static constexpr NamedOperation kOperations[] = {
      {.name = "GetVersions",
       .kind = OperationKind::kRead,
       .code = cmd::kGetVersion,
       .run = WithoutIndex<GetVersions>},
  };
  return kOperations;
}

std::span<const ControlDefinition> VersionLabelControls() {
  // Built once on first use, and static so the returned span stays valid.
  static const std::array<ControlDefinition, kVersionModules.size()> controls = [] {
    std::array<ControlDefinition, kVersionModules.size()> c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
      c[i] = {.id = kVersionModules[i].label,
              .key = kVersionModules[i].key,
              .kind = ControlKind::kEdit,
              .style = style::kReadOnly};
    }
    return c;
  }();
  return controls;
}

}  // namespace tarvo::protocol
