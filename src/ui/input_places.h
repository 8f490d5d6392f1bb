// Where each input of the pages stands and what a person calls it: its page,
// the label in front of it, and its caption (the label's text, a checkbox's
// own text, or the frame around it). Read from the page layout once.
#pragma once

#include <QString>
#include <vector>

#include "protocol/form.h"

namespace tarvo::ui {

struct InputPlace {
  protocol::ControlId input = 0;
  int page = -1;
  protocol::ControlId label = 0;  // 0: a checkbox, or a list under another field's label
  QString caption;                // on one line, without the closing colon
};

// Every input of the pages, in page order.
const std::vector<InputPlace>& InputPlaces();
// The place of `input`; nullptr for a control that is no page's input.
const InputPlace* PlaceOf(protocol::ControlId input);

// "Page: caption", as a table of settings names an input.
QString PlaceText(const InputPlace& place);

}  // namespace tarvo::ui
