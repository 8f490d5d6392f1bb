// The settings groups, each with its rows and irregular operations.
#pragma once

#include "protocol/setting_row.h"

namespace tarvo::protocol {

OperationGroup HardwareTests();
OperationGroup GeneralSettings();
OperationGroup ServerSettings();
OperationGroup LoraSettings();
OperationGroup RadioSettings();
OperationGroup BleSettings();
OperationGroup MotionSettings();
OperationGroup LogFlags();
OperationGroup AuxDevices();

}  // namespace tarvo::protocol
