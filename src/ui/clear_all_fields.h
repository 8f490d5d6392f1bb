// "Очистить": every input of every page back to empty, as after start-up but
// with every list on its blank row. No device traffic, no log line; the log
// and the cache of paired devices are left alone.
#pragma once

#include "protocol/form.h"

namespace tarvo::ui {

void ClearAllFields(protocol::Form& form);

}  // namespace tarvo::ui
