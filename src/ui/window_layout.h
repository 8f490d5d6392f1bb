// The pages of the main window as data: which controls each page holds, how
// they stand in rows, the labels and group frames around them, and what each
// push button runs. Value-holding controls (edits, checkboxes, lists) are
// named here by id only; what they are is in the control table of protocol/.
// The window, its tests and automation all read this one description. The
// captions are Russian, marked QT_TRANSLATE_NOOP("Pages", ...) where they are
// Russian words; the window shows them translated (text_context::kPages).
#pragma once

#include <QtGlobal>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/form.h"

namespace tarvo::ui {

using protocol::ControlId;

// A push button and the operation it runs: a name from the operation
// registry and its index. An empty name runs nothing.
struct Button {
  ControlId id = 0;
  std::string_view operation{};
  int index = 0;
};

// An input and the label in front of it. A checkbox carries its own caption
// and has no label.
struct Field {
  ControlId label = 0;
  std::string_view caption{};  // the label's text; "\r\n" breaks the line
  ControlId input = 0;
};

enum class FieldArrangement {
  kStacked,  // each field on a line of its own, label before input
  kColumns,  // checkboxes in columns of the heights given
};

// One setting (or a set of fields one pair of buttons serves): its fields,
// then its read and set buttons at the right.
struct Row {
  std::vector<Field> fields{};
  Button read{};
  Button set{};
  FieldArrangement arrangement = FieldArrangement::kStacked;
  std::vector<int> columnHeights{};  // kColumns
  bool setAboveRead = false;         // the two buttons one above the other, set first
};

// A button that acts on its own, outside any row (the hardware tests).
struct ActionButton {
  Button button;
  std::string_view caption;
};

enum class Placement { kBelow, kBeside };

// A block of rows, framed by a group box when it has one.
struct Section {
  ControlId group = 0;
  std::string_view groupCaption{};
  std::vector<Row> rows{};
  std::vector<ActionButton> actions{};      // side by side, above the rows
  int columns = 1;                          // rows split evenly into this many columns
  Placement placement = Placement::kBelow;  // relative to the section before it
};

// A run of ids, both ends included.
struct IdRange {
  ControlId first;
  ControlId last;
};

struct Page {
  std::string_view caption;
  std::vector<Section> sections{};
  // The order in which the page lists its controls; empty: ascending ids.
  std::vector<IdRange> listingOrder{};
};

inline constexpr ControlId kTabBarId = 500;
inline constexpr ControlId kLogPaneId = 501;
// The controls around the pages: the search field and the status bar's texts.
inline constexpr ControlId kSearchFieldId = 502;
inline constexpr ControlId kConnectionStatusId = 503;
inline constexpr ControlId kChangesStatusId = 504;
inline constexpr ControlId kHistoryStatusId = 505;

inline constexpr std::string_view kReadCaption = QT_TRANSLATE_NOOP("Pages", "Считать");
inline constexpr std::string_view kSetCaption = QT_TRANSLATE_NOOP("Pages", "Установить");

// The eleven pages, in tab order.
std::span<const Page> Pages();

// Every push button of the pages with its operation, in page order.
std::vector<Button> PageButtons();
// The binding of push button `id`, or nullptr when it is not a page button.
const Button* FindPageButton(ControlId id);

// The ids of every control page `page` holds (labels, group frames, inputs
// and buttons), in the page's listing order.
std::vector<ControlId> PageMembers(const Page& page);

}  // namespace tarvo::ui
