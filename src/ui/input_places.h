// Where each input of the pages stands and what a person calls it: its page,
// the label in front of it, and its caption (the label's text, a checkbox's
// own text, or the frame around it). Read from the page layout once; the
// caption is put into words in the language shown when asked for.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "protocol/form.h"

namespace tarvo::ui {

struct InputPlace {
  protocol::ControlId input = 0;
  int page = -1;
  protocol::ControlId label = 0;  // 0: a checkbox, or a list under another field's label
  // As the tables hold them: the frame's caption for fields a frame groups
  // (T1, T2...), else empty; the field's own caption, from the page layout
  // or, for a checkbox, from the control table.
  std::string_view frame;
  std::string_view caption;
  bool checkboxCaption = false;
};

// Every input of the pages, in page order.
const std::vector<InputPlace>& InputPlaces();
// The place of `input`; nullptr for a control that is no page's input.
const InputPlace* PlaceOf(protocol::ControlId input);

// What a person calls the input, on one line without the closing colon.
QString PlaceCaption(const InputPlace& place);
// "Page: caption", as a table of settings names an input.
QString PlaceText(const InputPlace& place);

}  // namespace tarvo::ui
