#include "ui/configuration_file.h"

#include "profile/profile_file.h"
#include "profile/profile_values.h"
#include "sys/atomic_file.h"
#include "ui/control_snapshot.h"

namespace tarvo::ui {

std::vector<std::string> OpenConfiguration(const std::string& path, protocol::Form& form) {
  std::vector<std::string> problems;
  profile::LoadedProfile loaded = profile::LoadProfileFile(path);
  for (const auto& problem : loaded.problems) problems.push_back(profile::ProblemText(problem));
  if (!problems.empty()) return problems;
  // A combination a write would refuse (an event switched on with no times)
  // is opened all the same: the window is where it gets mended, and its
  // write says what is missing.
  for (const auto& entry : loaded.entries) {
    const auto* setting = profile::SettingOf(*entry.control);
    if (setting && !setting->information()) profile::PlaceValue(form, *entry.control, entry.value);
  }
  return problems;
}

sys::Result<void, std::string> SaveConfiguration(const std::string& path,
                                                 const WindowControls& controls,
                                                 const protocol::AuxDeviceCache& auxDevices) {
  protocol::MemoryForm form = ControlSnapshot(controls);
  profile::ShowAuxDevicesNotInUse(form, auxDevices);
  const auto profile = profile::MakeProfile(form, [](const auto&) { return true; });
  return sys::WriteFileAtomically(path, profile::ProfileText(profile));
}

}  // namespace tarvo::ui
