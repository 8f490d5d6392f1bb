// What a station run is told: the base profile, the per-unit values, the
// tests, the ports, when to end, where to report. The command line and the
// window fill it alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "history/store_target.h"
#include "link/device_link.h"
#include "protocol/command_map.h"
#include "station/hardware_test.h"

namespace tarvo::station {

// A firmware version as dotted numbers: 4.3.7.
using FirmwareVersion = std::vector<unsigned>;

// The first run of dotted numbers in `text` ("4.3.7", "SW 4.3.7-rc"); nullopt
// when there is none.
std::optional<FirmwareVersion> ParseFirmwareVersion(std::string_view text);
std::string FirmwareText(const FirmwareVersion& version);
// Compared part by part, a missing part as 0: 4.3 is not below 4.3.0.
bool FirmwareBelow(const FirmwareVersion& version, const FirmwareVersion& least);

struct StationOptions {
  std::string profilePath;
  std::optional<std::string> unitsPath;
  std::vector<HardwareTest> tests;
  bool ask = false;
  // Empty: every port present or appearing (hardware and the virtual-port
  // folder); otherwise these paths only.
  std::vector<std::string> ports;
  std::filesystem::path virtualFolder;
  // Off: only the virtual-port folder's ports count (tests, demos).
  bool hardwarePorts = true;
  std::size_t count = 0;  // 0: until stopped
  std::optional<std::string> reportPath;
  std::optional<FirmwareVersion> minFirmware;
  bool again = false;
  history::StoreTarget store;
  std::filesystem::path spoolPath;
  // The name the history records for the program.
  std::string program = "tarvoconfig-cli";
  // Tests shorten the waits.
  link::LinkTiming linkTiming{};
  std::uint32_t (*replyTimeoutMs)(protocol::CommandCode) = &protocol::ReplyTimeoutMs;
};

}  // namespace tarvo::station
