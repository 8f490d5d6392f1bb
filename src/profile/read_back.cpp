/*
 * Compares a held setting's profile values with what a device form shows, in two ways. NotTaken,
 * used after a write, reports only values the write sent. DiffSetting first works out what a write
 * would send, by checking the profile's values laid over a copy of the device form, and then
 * reports every difference, noting the ones a write would leave out.
 */
#include "profile/read_back.h"

#include <string_view>

#include "profile/profile_values.h"
#include "profile/profile_words.h"

namespace tarvo::profile {

std::vector<std::string> NotTaken(const HeldSetting& held, const protocol::Form& device) {
  std::vector<std::string> lines;
  for (const auto* e : held.entries) {
    const Json now = ProfileValue(device, *e->control);
    // A value missing from held.sent was never written, so its difference from the device is no
    // failure of the write.
    if (now == e->value || !held.sent.contains(e->control->id)) continue;
    lines.push_back(std::string(e->control->key) + ": " + ShowValue(now) + std::string(kArrow) +
                    ShowValue(e->value));
  }
  return lines;
}

std::vector<DiffLine> DiffSetting(HeldSetting& held, const protocol::MemoryForm& device,
                                  bool read) {
  std::string_view unsentNote = " (not sent while its setting is switched off)";
  if (read) {
    protocol::MemoryForm written = device;
    // The check must see the device's values completed by the profile's own, as a write would; the
    // copy keeps `device` unchanged for the comparison below.
    held.PlaceInto(written);
    std::string why;
    switch (CheckSetting(held, written, why)) {
      case Check::kWrite:
        break;
      case Check::kNothingToGive:
        unsentNote = " (no value to write)";
        break;
      case Check::kRefused:
        // A refused check leaves held.sent empty; marking every control of the setting as sent
        // makes each difference count, with no note.
        for (const auto* c : held.setting->controls) held.sent.insert(c->id);
        break;
    }
  }
  std::vector<DiffLine> lines;
  for (const auto* e : held.entries) {
    const Json now = ProfileValue(device, *e->control);
    if (read && now == e->value) continue;
    DiffLine line;
    line.text = std::string(e->control->key) + ": " + (read ? ShowValue(now) : "(not read)") +
                std::string(kArrow) + ShowValue(e->value);
    // With `read` false every line counts as differing, since nothing is known of the device's
    // value.
    if (read && !held.sent.contains(e->control->id)) {
      line.text += unsentNote;
    } else {
      line.differs = true;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace tarvo::profile
