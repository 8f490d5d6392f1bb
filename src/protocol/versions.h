// The version texts of the device's firmware and five of its modules, as the
// about box shows them: six GetVersion queries, one log line each, and one
// label text each ("FW: 1.2", or "FW: unknown." when the query failed).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/control_inventory.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {

struct VersionModule {
  std::uint8_t module;           // the request's data byte, echoed first in the reply
  std::string_view progress;     // "Get SW version...   "
  ControlId label;               // the about box's label
  std::string_view labelPrefix;  // "FW:"
  std::uint8_t smallestLength;   // the smallest reply data length accepted
  std::string_view key;          // the label's name in files and scripts
};

// In the order of the queries.
inline constexpr std::array<VersionModule, 6> kVersionModules{{
    {0, "Get SW version...   ", 10001, "FW:", 3, "about.fw_version"},
    {1, "Get GSM version...   ", 10002, "GSM:", 2, "about.gsm_version"},
    {6, "Get LBLE version...   ", 10003, "LBLE:", 2, "about.lble_version"},
    {7, "Get GNSS version...   ", 10004, "GNSS:", 2, "about.gnss_version"},
    {5, "Get WiFi version...   ", 10005, "WiFi:", 2, "about.wifi_version"},
    {4, "Get XNB version...   ", 10006, "XNB:", 2, "about.xnb_version"},
}};

// A label holds at most this many single-byte characters; a longer version
// text is cut to fit.
inline constexpr std::size_t kVersionLabelLimit = 63;

using VersionLabels = std::array<std::string, kVersionModules.size()>;

// The labels before any query: "FW:", "GSM:", ...
VersionLabels InitialVersionLabels();

// The version a label shows after its prefix ("1.2" of "FW: 1.2"); empty
// when the query failed or has not run.
std::string VersionShown(const VersionModule& module, std::string_view label);

// One query: its progress line, the transaction, its outcome line. `label`
// receives the text to show.
Outcome GetVersion(OperationContext& ctx, const VersionModule& module, std::string& label);

struct VersionsResult {
  VersionLabels labels;
  // kSuccess when all six succeeded, else the first failure.
  Outcome outcome = Outcome::kSuccess;
};

// All six queries in order; each module fails on its own.
VersionsResult QueryVersions(OperationContext& ctx);

// QueryVersions with the labels placed in the form under their control ids
// (10001 to 10006): the operation the registry offers as "GetVersions".
Outcome GetVersions(OperationContext& ctx);

// GetVersions, for the registry.
std::span<const NamedOperation> VersionOperations();

// The labels as controls of a form: read-only edits, so an in-memory form
// holds them and writes them out with the window's controls.
std::span<const ControlDefinition> VersionLabelControls();

}  // namespace tarvo::protocol
