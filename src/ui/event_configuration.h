// An event's settings as a configuration in the window: each value the event
// left on the unit goes into its control, and nothing is sent to the device.
// The unit's information (IMEI, IMSI, device ID) is not a setting and stays
// out; a secret the history keeps only as a fingerprint cannot be given back,
// so its control keeps what it shows.
#pragma once

#include <string>
#include <vector>

#include "history/event.h"
#include "protocol/form.h"

namespace tarvo::ui {

struct PlacedEvent {
  int placed = 0;                         // controls given the event's value
  std::vector<std::string> fingerprints;  // keys of the secrets left as they were
};

// The settings of `event` that a person could put back into the window.
bool HasPlaceableValues(const history::Event& event);

PlacedEvent PlaceEventValues(protocol::Form& form, const history::Event& event);

}  // namespace tarvo::ui
