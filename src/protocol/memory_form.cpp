#include "protocol/memory_form.h"

#include "protocol/input_filter.h"

namespace tarvo::protocol {

MemoryForm::MemoryForm() {
  for (const auto& definition : ControlInventory()) {
    values_.emplace(definition.id, Value{&definition, {}, false, definition.initialSelection});
  }
}

MemoryForm::Value* MemoryForm::Find(ControlId id, ControlKind kind) {
  const auto it = values_.find(id);
  return it != values_.end() && it->second.definition->kind == kind ? &it->second : nullptr;
}

const MemoryForm::Value* MemoryForm::Find(ControlId id, ControlKind kind) const {
  const auto it = values_.find(id);
  return it != values_.end() && it->second.definition->kind == kind ? &it->second : nullptr;
}

// A control of another kind, or none at all, reads as empty and ignores
// changes, as a message to a missing window handle would.
std::string MemoryForm::Text(ControlId id) const {
  const Value* v = Find(id, ControlKind::kEdit);
  return v ? v->text : std::string();
}

void MemoryForm::SetText(ControlId id, std::string_view text) {
  if (Value* v = Find(id, ControlKind::kEdit)) v->text = ApplyInputFilter(id, text);
}

bool MemoryForm::IsChecked(ControlId id) const {
  const Value* v = Find(id, ControlKind::kCheckbox);
  return v && v->checked;
}

void MemoryForm::SetChecked(ControlId id, bool checked) {
  if (Value* v = Find(id, ControlKind::kCheckbox)) v->checked = checked;
}

int MemoryForm::Selection(ControlId id) const {
  const Value* v = Find(id, ControlKind::kList);
  return v ? v->selection : -1;
}

bool MemoryForm::Select(ControlId id, int row) {
  Value* v = Find(id, ControlKind::kList);
  if (!v || row < -1 || row >= static_cast<int>(v->definition->rows.size())) return false;
  v->selection = row;
  return true;
}

void MemoryForm::AppendLog(std::string_view text) {
  log_.append(text);
  if (logListener_) logListener_(text);
}

}  // namespace tarvo::protocol
