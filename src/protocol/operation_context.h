// What every operation works with: the link to the device, the controls, and
// the auxiliary-device cache.
#pragma once

#include "link/device_link.h"
#include "protocol/aux_device_cache.h"
#include "protocol/form.h"

namespace tarvo::protocol {

struct OperationContext {
  link::DeviceLink& link;
  Form& form;
  AuxDeviceCache& auxDevices;
};

}  // namespace tarvo::protocol
