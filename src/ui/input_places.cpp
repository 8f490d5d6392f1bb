#include "ui/input_places.h"

#include <algorithm>

#include "protocol/control_inventory.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Captions are stored with CR LF line breaks and a closing colon ("IMEI:"); a
// name in a list runs on one line without it.
QString OneLine(std::string_view caption) {
  QString text = Qs(caption).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified();
  if (text.endsWith(':')) text.chop(1);
  return text;
}

QString CaptionOf(const Page& page, const Section& section, const Row& row, const Field& field) {
  if (field.label != 0) return OneLine(field.caption);
  if (const auto* definition = protocol::FindControl(field.input);
      definition && !definition->caption.empty()) {
    return OneLine(definition->caption);
  }
  // A list completing the field above it takes that field's name.
  for (const Field& other : row.fields) {
    if (other.label != 0) return OneLine(other.caption);
  }
  if (section.group != 0) return OneLine(section.groupCaption);
  return OneLine(page.caption);
}

std::vector<InputPlace> FindPlaces() {
  std::vector<InputPlace> places;
  const auto pages = Pages();
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Section& section : pages[p].sections) {
      for (const Row& row : section.rows) {
        for (const Field& field : row.fields) {
          if (field.input == 0) continue;
          QString caption = CaptionOf(pages[p], section, row, field);
          // Fields a frame groups (T1, T2...) are named with the frame.
          if (section.group != 0 && row.fields.size() > 1) {
            caption = OneLine(section.groupCaption) + QStringLiteral(", ") + caption;
          }
          places.push_back({field.input, static_cast<int>(p), field.label, caption});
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

QString PlaceText(const InputPlace& place) {
  const auto pages = Pages();
  if (place.page < 0 || place.page >= static_cast<int>(pages.size())) return place.caption;
  return OneLine(pages[static_cast<std::size_t>(place.page)].caption) + QStringLiteral(": ") +
         place.caption;
}

}  // namespace tarvo::ui
