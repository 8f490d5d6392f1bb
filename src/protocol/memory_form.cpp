/*
 * Keeps one Value per control from the control inventory and the version labels, keyed by id, and
 * serves the Form calls from it. Every accessor goes through Find, which checks that the id exists
 * and has the expected kind. A failed check records a misuse and returns null, so reads give empty
 * text, unticked or -1, and writes change nothing. SetText runs the control's input filter.
 * AppendLog keeps the text and forwards it to the listener.
 */
#include "protocol/memory_form.h"

#include <utility>

#include "protocol/input_filter.h"
#include "protocol/versions.h"

namespace tarvo::protocol {
namespace {

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
      return "an edit";
    case ControlKind::kCheckbox:
      return "a checkbox";
    case ControlKind::kList:
      return "a list";
  }
  return "a control";
}

}  // namespace

MemoryForm::MemoryForm() {
  for (const auto& definition : ControlInventory()) {
    // emplace keeps the first entry, so a version label sharing an id with an inventory control
    // would not replace it.
    values_.emplace(definition.id, Value{&definition, {}, false, definition.initialSelection});
  }
  for (const auto& definition : VersionLabelControls()) {
    values_.emplace(definition.id, Value{&definition, {}, false, definition.initialSelection});
  }
}

MemoryForm::Value* MemoryForm::Find(ControlId id, ControlKind kind, std::string_view call) {
  // One lookup serves both overloads. The cast only removes the const that std::as_const added.
  return const_cast<Value*>(std::as_const(*this).Find(id, kind, call));
}

const MemoryForm::Value* MemoryForm::Find(ControlId id, ControlKind kind,
                                          std::string_view call) const {
  const auto it = values_.find(id);
  std::string problem;
  if (it == values_.end()) {
    problem = "no such control";
  } else if (it->second.definition->kind != kind) {
    // The problem names the kind actually found, giving entries like "SetText 1232: a list".
    problem = KindName(it->second.definition->kind);
  } else {
    return &it->second;
  }
  // misuses_ is mutable so that const readers such as Text can record a misuse.
  misuses_.push_back(std::string(call) + " " + std::to_string(id) + ": " + problem);
  return nullptr;
}

std::string MemoryForm::Text(ControlId id) const {
  const Value* v = Find(id, ControlKind::kEdit, "Text");
  return v ? v->text : std::string();
}

void MemoryForm::SetText(ControlId id, std::string_view text) {
  Value* v = Find(id, ControlKind::kEdit, "SetText");
  // The filtered text is what gets stored: a hex edit given "1Fg" holds "1F".
  if (v) v->text = ApplyInputFilter(v->definition->filter, text);
}

bool MemoryForm::IsChecked(ControlId id) const {
  const Value* v = Find(id, ControlKind::kCheckbox, "IsChecked");
  return v && v->checked;
}

void MemoryForm::SetChecked(ControlId id, bool checked) {
  if (Value* v = Find(id, ControlKind::kCheckbox, "SetChecked")) v->checked = checked;
}

int MemoryForm::Selection(ControlId id) const {
  const Value* v = Find(id, ControlKind::kList, "Selection");
  return v ? v->selection : -1;
}

// A row the list does not have is refused, as the list itself would.
bool MemoryForm::Select(ControlId id, int row) {
  Value* v = Find(id, ControlKind::kList, "Select");
  // -1 is accepted to clear the selection. A row equal to rows.size() or beyond is refused.
  if (!v || row < -1 || row >= static_cast<int>(v->definition->rows.size())) return false;
  v->selection = row;
  return true;
}

void MemoryForm::AppendLog(std::string_view text) {
  log_.append(text);
  if (logListener_) logListener_(text);
}

}  // namespace tarvo::protocol
