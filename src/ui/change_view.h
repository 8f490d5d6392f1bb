// What the window shows of the changes the device has not got: a changed
// control's label in bold with the device's value in its tooltip, " •" after
// the caption of a page that holds one, and every input's tooltip (its key,
// range or length, and unit, from the control table). All of it is computed
// again on each call, so a change of language shows at the next one.
#pragma once

#include <QString>
#include <vector>

#include "profile/profile_keys.h"
#include "ui/device_values.h"
#include "ui/window_controls.h"

class QTabBar;

namespace tarvo::ui {

// An input's tooltip: its key, the numbers or characters it takes, its unit.
QString InputTooltip(const protocol::ControlDefinition& control);
// A value as a person reads it: the text, the number, on or off, or "пусто".
QString ShownValue(const protocol::ControlDefinition& control, const profile::Json& value);

class ChangeView {
 public:
  ChangeView(const WindowControls& controls, QTabBar& tabs) : controls_(controls), tabs_(tabs) {}

  // Shows the controls that differ from `known` and returns the settings
  // they belong to, in the order of the bulk write.
  std::vector<const profile::ProfileSetting*> Show(const DeviceValues& known);

 private:
  const WindowControls& controls_;
  QTabBar& tabs_;
};

}  // namespace tarvo::ui
