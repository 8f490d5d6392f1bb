#include "ui/input_places.h"

#include <algorithm>

#include "protocol/control_inventory.h"
#include "ui/translated.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

// Captions are stored with CR LF line breaks and a closing colon ("IMEI:"); a
// name in a list runs on one line without it.
QString OneLine(const char* context, std::string_view caption) {
  QString text = Translated(context, caption)
                     .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                     .simplified();
  if (text.endsWith(':')) text.chop(1);
  return text;
}

// The field's own caption: its label, a checkbox's text, the label of the
// field it completes, the frame around it, or the page.
void TakeCaption(const Page& page, const Section& section, const Row& row, const Field& field,
                 InputPlace& place) {
  if (field.label != 0) {
    place.caption = field.caption;
    return;
  }
  if (const auto* definition = protocol::FindControl(field.input);
      definition && !definition->caption.empty()) {
    place.caption = definition->caption;
    place.checkboxCaption = true;
    return;
  }
  // A list completing the field above it takes that field's name.
  for (const Field& other : row.fields) {
    if (other.label != 0) {
      place.caption = other.caption;
      return;
    }
  }
  place.caption = section.group != 0 ? section.groupCaption : page.caption;
}

std::vector<InputPlace> FindPlaces() {
  std::vector<InputPlace> places;
  const auto pages = Pages();
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Section& section : pages[p].sections) {
      for (const Row& row : section.rows) {
        for (const Field& field : row.fields) {
          if (field.input == 0) continue;
          InputPlace place{field.input, static_cast<int>(p), field.label, {}, {}, false};
          TakeCaption(pages[p], section, row, field, place);
          // Fields a frame groups (T1, T2...) are named with the frame.
          if (section.group != 0 && row.fields.size() > 1) place.frame = section.groupCaption;
          places.push_back(place);
        }
      }
    }
  }
  return places;
}

}  // namespace

const std::vector<InputPlace>& InputPlaces() {
  static const std::vector<InputPlace> places = FindPlaces();
  return places;
}

const InputPlace* PlaceOf(protocol::ControlId input) {
  const auto& places = InputPlaces();
  const auto it = std::find_if(places.begin(), places.end(),
                               [input](const InputPlace& p) { return p.input == input; });
  return it != places.end() ? &*it : nullptr;
}

QString PlaceCaption(const InputPlace& place) {
  QString caption = OneLine(place.checkboxCaption ? text_context::kControls : text_context::kPages,
                            place.caption);
  if (place.frame.empty()) return caption;
  return OneLine(text_context::kPages, place.frame) + QStringLiteral(", ") + caption;
}

QString PlaceText(const InputPlace& place) {
  const auto pages = Pages();
  if (place.page < 0 || place.page >= static_cast<int>(pages.size())) return PlaceCaption(place);
  return OneLine(text_context::kPages, pages[static_cast<std::size_t>(place.page)].caption) +
         QStringLiteral(": ") + PlaceCaption(place);
}

}  // namespace tarvo::ui
