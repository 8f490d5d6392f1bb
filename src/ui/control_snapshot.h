// The values of the window's controls as they stand, copied into a form held
// in memory: what a file is saved from, what the marks of change compare and
// what a write is checked against, without touching the widgets (or the
// queue of an operation's changes) while it is read.
#pragma once

#include "protocol/memory_form.h"
#include "ui/window_controls.h"

namespace tarvo::ui {

// On the user-interface thread, between operations.
protocol::MemoryForm ControlSnapshot(const WindowControls& controls);

}  // namespace tarvo::ui
