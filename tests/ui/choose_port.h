// Connects the window as a person does: "Выбрать COM-порт...", the port
// chosen in the port dialog with "ОК" (which opens it and writes the open
// line), and the Connect that follows started.
#pragma once

#include <string>
#include <vector>

#include "ui/main_window.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"
#include "ui/port_dialog.h"

namespace tarvo::ui {

// `path` is from now on the one port the dialog offers. False when the
// dialog did not come up or the port did not open.
inline bool ConnectThroughPortDialog(MainWindow& window, const std::string& path) {
  window.SetPortList([path] { return std::vector<ports::SerialPort>{{path, "test port"}}; });
  ModalDriver<PortDialog> driver([](PortDialog& dialog) { dialog.OpenSelected(); });
  window.MenuAction(menu::kSelectPort)->trigger();
  return driver.seen() && window.portName() == path;
}

// The open line the port dialog writes for `path`.
inline std::string OpenLine(const std::string& path) {
  return "Trying to open port " + path + "...   success.\r\n";
}

}  // namespace tarvo::ui
