// Configuration files in the window: the profile format of the command line,
// read into the controls and written from them. Nothing here talks to the
// device.
#pragma once

#include <string>
#include <vector>

#include "protocol/aux_device_cache.h"
#include "protocol/form.h"
#include "sys/result.h"
#include "ui/window_controls.h"

namespace tarvo::ui {

// Puts the values of the file at `path` into `form`: the settings it holds,
// never its information (IMEI, IMSI, device ID, XNB ID); keys it does not
// hold leave their controls as they are. A file with any problem changes
// nothing: every problem comes back, one a line, in the command line's words.
std::vector<std::string> OpenConfiguration(const std::string& path, protocol::Form& form);

// Writes the controls as a profile to `path`, whole or not at all. A paired
// device not in use, which the window does not show, is written as the
// device has it (from `auxDevices`), as the command line's read writes it.
sys::Result<void, std::string> SaveConfiguration(const std::string& path,
                                                 const WindowControls& controls,
                                                 const protocol::AuxDeviceCache& auxDevices);

}  // namespace tarvo::ui
