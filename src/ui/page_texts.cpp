#include "ui/page_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "protocol/control_inventory.h"
#include "ui/translated.h"

namespace tarvo::ui {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

// Captions break their lines with CR LF as stored; on screen a line feed
// does, and a spoken name runs on one line.
QString DisplayText(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString SpokenText(const QString& text) {
  return DisplayText(text).replace('\n', ' ').simplified();
}

QString PageText(std::string_view caption) {
  return DisplayText(Translated(text_context::kPages, caption));
}

const ControlDefinition* Checkbox(ControlId id) {
  const ControlDefinition* definition = protocol::FindControl(id);
  return definition && definition->kind == ControlKind::kCheckbox ? definition : nullptr;
}

QString CheckboxText(const ControlDefinition& definition) {
  return Translated(text_context::kControls, definition.caption);
}

// What a field is called: its label's text, or a checkbox's own caption.
QString FieldCaption(const Field& field) {
  if (field.label != 0) return PageText(field.caption);
  const ControlDefinition* box = Checkbox(field.input);
  return box ? CheckboxText(*box) : QString();
}

// The name a row's buttons announce: a single setting by its caption, a set
// of fields by the frame around them.
QString SettingName(const Page& page, const Section& section, const Row& row) {
  if (row.fields.size() > 1 && section.group != 0)
    return SpokenText(PageText(section.groupCaption));
  for (const Field& field : row.fields) {
    const QString caption = FieldCaption(field);
    if (!caption.isEmpty()) return SpokenText(caption);
  }
  if (section.group != 0) return SpokenText(PageText(section.groupCaption));
  return SpokenText(PageText(page.caption));
}

class PageTexts {
 public:
  explicit PageTexts(const WindowControls& controls) : controls_(controls) {}

  void Apply(const Page& page) {
    for (const Section& section : page.sections) {
      if (section.group != 0) {
        controls_.As<QGroupBox>(section.group)->setTitle(PageText(section.groupCaption));
      }
      for (const ActionButton& action : section.actions) {
        const QString caption = PageText(action.caption);
        SetButton(action.button, caption, SpokenText(caption));
      }
      for (const Row& row : section.rows) ApplyRow(page, section, row);
    }
  }

 private:
  void ApplyRow(const Page& page, const Section& section, const Row& row) {
    const QString name = SettingName(page, section, row);
    for (const Field& field : row.fields) {
      if (field.label != 0) {
        controls_.As<QLabel>(field.label)->setText(PageText(field.caption));
      } else if (const ControlDefinition* box = Checkbox(field.input)) {
        controls_.As<QAbstractButton>(field.input)->setText(CheckboxText(*box));
      } else if (QWidget* list = controls_.Find(field.input)) {
        // A list that completes the field above it (the bracelet's type).
        list->setAccessibleName(name);
      }
    }
    for (const auto& [button, caption] :
         {std::pair{row.read, kReadCaption}, {row.set, kSetCaption}}) {
      const QString action = PageText(caption);
      SetButton(button, action, action + QStringLiteral(": ") + name);
    }
  }

  void SetButton(const Button& button, const QString& caption, const QString& name) {
    if (button.id == 0) return;
    auto* push = controls_.As<QAbstractButton>(button.id);
    push->setText(caption);
    push->setAccessibleName(name);
  }

  const WindowControls& controls_;
};

}  // namespace

void ApplyPageTexts(const Page& page, const WindowControls& controls) {
  PageTexts(controls).Apply(page);
}

}  // namespace tarvo::ui
