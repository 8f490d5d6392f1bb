// The Form over the window's widgets. Operations run on a worker thread; each
// call is handed to the user-interface thread and waited for, so the widgets
// are only ever touched there and every call sees the effects of the one
// before (a filter trimming placed text included). Calls made on the
// user-interface thread itself run directly.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <type_traits>

#include "protocol/form.h"
#include "ui/log_pane.h"
#include "ui/window_controls.h"

namespace tarvo::ui {

class WidgetForm : public protocol::Form {
 public:
  WidgetForm(const WindowControls& controls, LogPane& log);

  std::string Text(protocol::ControlId id) const override;
  void SetText(protocol::ControlId id, std::string_view text) override;
  bool IsChecked(protocol::ControlId id) const override;
  void SetChecked(protocol::ControlId id, bool checked) override;
  int Selection(protocol::ControlId id) const override;
  bool Select(protocol::ControlId id, int row) override;
  void AppendLog(std::string_view text) override;

  // Runs `call` on the user-interface thread and waits for it, in order with
  // the form calls; for a worker that shows its progress.
  void RunOnUiThread(const std::function<void()>& call) {
    OnUiThread([&call] { call(); });
  }

  // Runs the calls handed over and still waiting; for a user-interface thread
  // that waits for the worker instead of running its event loop.
  void DeliverPending();

 private:
  template <typename Call>
  auto OnUiThread(Call call) const -> std::invoke_result_t<Call> {
    if (QThread::currentThread() == relay_.thread()) return call();
    using Result = std::invoke_result_t<Call>;
    if constexpr (std::is_void_v<Result>) {
      QMetaObject::invokeMethod(&relay_, call, Qt::BlockingQueuedConnection);
    } else {
      Result result{};
      QMetaObject::invokeMethod(
          &relay_, [&result, &call] { result = call(); }, Qt::BlockingQueuedConnection);
      return result;
    }
  }

  const WindowControls& controls_;
  LogPane& log_;
  // Lives on the user-interface thread; the calls are delivered to it.
  mutable QObject relay_;
};

}  // namespace tarvo::ui
