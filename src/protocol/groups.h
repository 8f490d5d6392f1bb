// The settings groups, each with its rows and irregular operations.
#pragma once

#include <span>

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

// All of them, in the order the registry lists their operations.
std::span<const OperationGroup> OperationGroups();

}  // namespace tarvo::protocol
