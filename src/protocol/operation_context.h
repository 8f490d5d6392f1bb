// What every operation works with: the link to the device, the controls, and
// the auxiliary-device cache.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "link/device_link.h"
#include "protocol/aux_device_cache.h"
#include "protocol/command_map.h"
#include "protocol/form.h"
#include "protocol/set_request.h"

namespace tarvo::protocol {

struct OperationContext {
  link::DeviceLink& link;
  Form& form;
  AuxDeviceCache& auxDevices;
  // The per-byte wait for the reply to a command: the command map's. Tests
  // shorten it, so that a reply that never comes costs them little time.
  std::uint32_t (*replyTimeoutMs)(CommandCode code) = &ReplyTimeoutMs;
  // Told when an operation reads an edit only in part, because its text is
  // longer than the operation takes (see ReadEdit); the command line says so.
  ReadCutNotice onReadCut = {};

  // The controls as a Set's first half reads them.
  ValueSource values() const { return {form, onReadCut}; }
};

}  // namespace tarvo::protocol
