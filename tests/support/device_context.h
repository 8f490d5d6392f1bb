// The program's side of one device, as the window and the command line hold
// it: a serial channel, the link over it, an in-memory form and the context
// the operations run in. Tests open the channel on a simulator's or a
// scripted peer's pseudo-terminal, or leave it closed.
#pragma once

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "protocol/aux_device_cache.h"
#include "protocol/memory_form.h"
#include "protocol/operation_context.h"

namespace tarvo::testing {

struct DeviceContext {
  link::SerialChannel channel;
  link::DeviceLink link{channel};
  protocol::AuxDeviceCache auxDevices;
  protocol::MemoryForm form;
  protocol::OperationContext ctx{link, form, auxDevices};
};

}  // namespace tarvo::testing
