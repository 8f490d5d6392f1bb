/*
 * Turns a page description into widgets. Sections sit side by side in horizontal bands, and a
 * section placed below starts a new band. Each section holds a line of action buttons above a grid
 * of rows. Every input, label, group box and button is registered in WindowControls under its
 * control id, and every button is also added to the device-button list. Inputs are built from the
 * control table by kind: edits with typing rules and an optional filter, checkboxes, and lists
 * filled with their rows.
 */
#include "ui/page_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "protocol/control_inventory.h"
#include "protocol/input_filter.h"
#include "ui/typed_edit.h"

namespace tarvo::ui {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

// Grid columns of a section (per column of rows).
constexpr int kLabelColumn = 0;
constexpr int kInputColumn = 1;
constexpr int kFirstButtonColumn = 2;
// Column c of rows puts its label at grid column 5c, its input at 5c+1 and its buttons at 5c+2 and
// 5c+3. Grid column 5c+4 is the gap that BuildRows sets to at least 12 pixels before the next
// column.
constexpr int kColumnsPerRowColumn = 5;  // label, input, two buttons, a gap

QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TypingRules RulesOf(const ControlDefinition& definition) {
  namespace style = protocol::style;
  return {definition.typingLimit, (definition.style & style::kDigits) != 0,
          (definition.style & style::kUpper) != 0};
}

QWidget* MakeEdit(const ControlDefinition& definition) {
  auto* edit = new TypedEdit(RulesOf(definition));
  edit->setReadOnly((definition.style & protocol::style::kReadOnly) != 0);
  // Text is only placed again when the filter changed it, so text that already passes is left as
  // it stands.
  if (const protocol::InputFilter filter = definition.filter; filter.active()) {
    // textChanged, not textEdited: the filter also trims what an operation places.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, filter](const QString& text) {
      const std::string kept = protocol::ApplyInputFilter(filter, text.toStdString());
      if (kept != text.toStdString()) edit->Place(QString::fromStdString(kept));
    });
  }
  return edit;
}

QWidget* MakeList(const ControlDefinition& definition) {
  auto* list = new QComboBox;
  for (const std::string& row : definition.rows) list->addItem(Qs(row));
  list->setCurrentIndex(definition.initialSelection);
  return list;
}

// An id missing from the control table asserts in debug builds and otherwise yields an empty
// placeholder, so the page still builds; an unhandled kind gets the same placeholder.
QWidget* MakeInput(ControlId id) {
  const ControlDefinition* definition = protocol::FindControl(id);
  Q_ASSERT_X(definition, "BuildPage", "an input missing from the control table");
  if (!definition) return new QWidget;
  switch (definition->kind) {
    case ControlKind::kEdit:
      return MakeEdit(*definition);
    case ControlKind::kCheckbox:
      return new QCheckBox;
    case ControlKind::kList:
      return MakeList(*definition);
  }
  return new QWidget;
}

class PageBuilder {
 public:
  PageBuilder(const Page& page, WindowControls& controls) : page_(page), controls_(controls) {}

  // A new band starts for the first section and for each section placed below; any other section
  // joins the current band to the right. The final stretch keeps the bands at the top.
  QWidget* Build() {
    auto* widget = new QWidget;
    auto* bands = new QVBoxLayout(widget);
    QHBoxLayout* band = nullptr;
    for (const Section& section : page_.sections) {
      if (!band || section.placement == Placement::kBelow) {
        band = new QHBoxLayout;
        bands->addLayout(band);
      }
      band->addWidget(BuildSection(section), 0, Qt::AlignTop);
    }
    bands->addStretch(1);
    return widget;
  }

 private:
  // Keeps the widget's own type so callers can go on configuring it after registration.
  template <typename Widget>
  Widget* Register(ControlId id, Widget* widget) {
    DescribeControl(*widget, id);
    controls_.Add(id, widget);
    return widget;
  }

  QPushButton* MakeButton(const Button& button) {
    auto* push = Register(button.id, new QPushButton);
    push->setAutoDefault(false);
    // Every page button is listed here, so switching the device buttons on or off reaches all of
    // them.
    controls_.deviceButtons().push_back(button.id);
    return push;
  }

  QWidget* BuildSection(const Section& section) {
    QWidget* frame = nullptr;
    // A nonzero group id gives the section a registered group box; without one the frame is a
    // plain widget with zero margins.
    if (section.group != 0) {
      frame = Register(section.group, new QGroupBox);
    } else {
      frame = new QWidget;
    }
    auto* outer = new QVBoxLayout(frame);
    if (section.group == 0) outer->setContentsMargins(0, 0, 0, 0);
    if (!section.actions.empty()) outer->addLayout(BuildActions(section));
    if (!section.rows.empty()) outer->addLayout(BuildRows(section));
    return frame;
  }

  QHBoxLayout* BuildActions(const Section& section) {
    auto* line = new QHBoxLayout;
    for (const ActionButton& action : section.actions) {
      line->addWidget(MakeButton(action.button));
    }
    line->addStretch(1);
    return line;
  }

  QGridLayout* BuildRows(const Section& section) {
    auto* grid = new QGridLayout;
    const int rowCount = static_cast<int>(section.rows.size());
    // Rows are dealt into columns top to bottom, perColumn being rows divided by columns, rounded
    // up. With 7 rows in 2 columns that gives 4, so rows 0 to 3 go to column 0 and rows 4 to 6 to
    // column 1. Each column keeps its own next line because a row can take several lines.
    const int perColumn = (rowCount + section.columns - 1) / section.columns;
    std::vector<int> nextLine(static_cast<std::size_t>(section.columns), 0);
    for (int i = 0; i < rowCount; ++i) {
      const int column = i / perColumn;
      const int offset = column * kColumnsPerRowColumn;
      int& line = nextLine[static_cast<std::size_t>(column)];
      line = PlaceRow(section.rows[static_cast<std::size_t>(i)], *grid, line, offset);
    }
    // Only the input columns stretch.
    for (int column = 0; column < section.columns; ++column) {
      grid->setColumnStretch(column * kColumnsPerRowColumn + kInputColumn, 1);
      if (column > 0) grid->setColumnMinimumWidth(column * kColumnsPerRowColumn - 1, 12);
    }
    return grid;
  }

  // Places a row from grid line `line`; returns the line after it.
  int PlaceRow(const Row& row, QGridLayout& grid, int line, int offset) {
    const int first = line;
    // A row of field columns takes one grid line spanning the label and input columns; otherwise
    // each field takes a line of its own.
    if (row.arrangement == FieldArrangement::kColumns) {
      grid.addLayout(BuildColumns(row), line++, offset + kLabelColumn, 1, 2);
    } else {
      for (const Field& field : row.fields) PlaceField(field, grid, line++, offset);
    }
    const int buttonColumn = offset + kFirstButtonColumn;
    if (row.fields.empty()) grid.setColumnStretch(offset + kLabelColumn, 1);
    // Set is stacked above read on the row's first two lines, so the row takes at least two lines
    // even with a single field.
    if (row.setAboveRead) {
      grid.addWidget(MakeButton(row.set), first, buttonColumn);
      grid.addWidget(MakeButton(row.read), first + 1, buttonColumn);
      return std::max(line, first + 2);
    }
    // One pair of buttons for several fields stands beside all of them.
    const int lines = std::max(line - first, 1);
    // A zero id means the row has no such button. Read goes in the first button column and set in
    // the second, each spanning all the row's lines and centred: a row of three fields gets two
    // buttons three lines tall.
    if (row.read.id != 0) {
      grid.addWidget(MakeButton(row.read), first, buttonColumn, lines, 1, Qt::AlignVCenter);
    }
    if (row.set.id != 0) {
      grid.addWidget(MakeButton(row.set), first, buttonColumn + 1, lines, 1, Qt::AlignVCenter);
    }
    // A row with no fields still takes one line.
    return first + lines;
  }

  void PlaceField(const Field& field, QGridLayout& grid, int line, int offset) {
    QWidget* input = Register(field.input, MakeInput(field.input));
    // A labelled field gets its label as buddy, in the label column. An unlabelled checkbox spans
    // both columns, and any other unlabelled input sits alone in the input column.
    if (field.label != 0) {
      auto* label = Register(field.label, new QLabel);
      label->setBuddy(input);
      grid.addWidget(label, line, offset + kLabelColumn);
      grid.addWidget(input, line, offset + kInputColumn);
    } else if (qobject_cast<QCheckBox*>(input)) {
      grid.addWidget(input, line, offset + kLabelColumn, 1, 2);
    } else {
      // A list that completes the field above it (the bracelet's type).
      grid.addWidget(input, line, offset + kInputColumn);
    }
  }

  QGridLayout* BuildColumns(const Row& row) {
    auto* columns = new QGridLayout;
    std::size_t next = 0;
    for (int column = 0; column < static_cast<int>(row.columnHeights.size()); ++column) {
      const int height = row.columnHeights[static_cast<std::size_t>(column)];
      for (int line = 0; line < height && next < row.fields.size(); ++line) {
        const ControlId id = row.fields[next++].input;
        columns->addWidget(Register(id, MakeInput(id)), line, column);
      }
    }
    Q_ASSERT_X(next == row.fields.size(), "BuildColumns", "more fields than column places");
    return columns;
  }

  const Page& page_;
  WindowControls& controls_;
};

}  // namespace

void DescribeControl(QWidget& widget, ControlId id) {
  // Stores the control id as decimal text in the widget's accessible description.
  widget.setAccessibleDescription(QString::number(id));
}

QWidget* BuildPage(const Page& page, WindowControls& controls) {
  // The builder lives only for this call. Through Qt parenting, the returned widget owns every
  // layout and widget made for the page.
  return PageBuilder(page, controls).Build();
}

}  // namespace tarvo::ui
