// Every control of the pages by its id, looked up once while the window is
// built and kept for the life of the window.
#pragma once

#include <QWidget>
#include <unordered_map>
#include <vector>

#include "protocol/form.h"

namespace tarvo::ui {

class WindowControls {
 public:
  void Add(protocol::ControlId id, QWidget* widget) { widgets_[id] = widget; }
  QWidget* Find(protocol::ControlId id) const {
    const auto it = widgets_.find(id);
    return it != widgets_.end() ? it->second : nullptr;
  }
  template <typename Widget>
  Widget* As(protocol::ControlId id) const {
    return qobject_cast<Widget*>(Find(id));
  }
  // Calls `visit(id, widget)` for every control, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& [id, widget] : widgets_) visit(id, widget);
  }

  // The push buttons that talk to the device, switched on and off together.
  std::vector<protocol::ControlId>& deviceButtons() { return deviceButtons_; }
  const std::vector<protocol::ControlId>& deviceButtons() const { return deviceButtons_; }

 private:
  std::unordered_map<protocol::ControlId, QWidget*> widgets_;
  std::vector<protocol::ControlId> deviceButtons_;
};

}  // namespace tarvo::ui
