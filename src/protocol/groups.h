// The settings groups, each with its rows and irregular operations.
#pragma once

#include "protocol/setting_row.h"

namespace tarvo::protocol {

OperationGroup HardwareTests();
OperationGroup GeneralSettings();
OperationGroup ServerSettings();
OperationGroup LoraSettings();
OperationGroup RadioSettings();

}  // namespace tarvo::protocol
