// The main window: the menu bar, eleven pages under a tab bar, the log pane
// and the strip that offers to cancel a long wait. Device operations run one
// at a time on a worker (OperationRunner) while the window keeps painting and
// holds back input; device changes are handled between operations.
//
// The menu moves the connection between its states: "Выбрать COM-порт..."
// (port dialog, then Connect), "Подключить устройство" (Connect on the port
// that is open), "Отключить устройство", the two bulk passes, "Очистить", the
// about box, and the exit (also Esc and the close box), which first sends
// Disconnect when a port name is set.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ports/serial_ports.h"
#include "protocol/aux_device_cache.h"
#include "protocol/bulk_sequences.h"
#include "protocol/operation_context.h"
#include "protocol/operation_registry.h"
#include "ui/busy_strip.h"
#include "ui/device_change_notifier.h"
#include "ui/input_hold.h"
#include "ui/log_pane.h"
#include "ui/menu_table.h"
#include "ui/operation_runner.h"
#include "ui/widget_form.h"
#include "ui/window_controls.h"

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;

namespace tarvo::ui {

class LanguageSwitch;
class WindowHistory;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(link::SerialChannel& channel, link::DeviceLink& link, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Pages and controls.
  int CurrentPage() const;
  QTabBar& tabBar() { return *tabBar_; }
  QWidget* Control(protocol::ControlId id) const { return controls_.Find(id); }
  QAction* MenuAction(int id) const;
  const std::vector<protocol::ControlId>& DeviceButtons() const {
    return controls_.deviceButtons();
  }
  void EnableDeviceButtons() { SetDeviceButtonsEnabled(true); }
  void DisableDeviceButtons() { SetDeviceButtonsEnabled(false); }

  // The log, and the form the operations work on.
  void AppendLog(std::string_view text) { log_->Append(text); }
  std::string LogText() const { return log_->Text(); }
  protocol::Form& form() { return form_; }
  protocol::AuxDeviceCache& auxDevices() { return auxDevices_; }

  // Operations. Each starts on the worker and returns at once; false when
  // another operation is still running (nothing starts then).
  using Operation = std::function<void(protocol::OperationContext&)>;
  bool RunOperation(Operation operation, std::function<void()> done = {});
  // What a click on page button `id` does. A button bound to nothing does
  // nothing and counts as run.
  bool RunButton(protocol::ControlId id);
  bool busy() const { return runner_->busy(); }
  // Ends the running operation's wait at once.
  void CancelOperation() { runner_->Cancel(); }
  BusyStrip& busyStrip() { return *busyStrip_; }

  // Connection and device changes.
  const std::string& portName() const { return portName_; }
  void SetPortPresenceCheck(std::function<bool(const std::string&)> isPortPresent) {
    isPortPresent_ = std::move(isPortPresent);
  }
  // The ports the port dialog offers.
  void SetPortList(std::function<std::vector<ports::SerialPort>()> listPorts) {
    listPorts_ = std::move(listPorts);
  }
  DeviceChangeNotifier& deviceChanges() { return deviceChanges_; }

  // The per-byte wait for each command's reply; tests shorten it so that a
  // silent device costs them little.
  void SetReplyTimeouts(std::uint32_t (*replyTimeoutMs)(protocol::CommandCode)) {
    replyTimeoutMs_ = replyTimeoutMs;
  }

  // Lets the person switch the window's language from "Язык / Language";
  // until then the item is disabled. `languages` outlives the window.
  void OfferLanguages(LanguageSwitch& languages);

  // Records Connect, the page buttons' operations and the bulk passes in the
  // device history from now on; the status bar says when events wait
  // because the store cannot be written. `history` outlives the window.
  void RecordInto(WindowHistory& history);

 signals:
  void operationFinished();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Every text that stays on screen, set again in the language now shown:
  // called once the widgets are built and at each QEvent::LanguageChange.
  // Each kind of text has its function, walking the table it was built
  // from; a text that is worked out (a mark, a count) is worked out there.
  void RetranslateUi();
  void ApplyMenuTexts();
  void ApplyTabCaptions();

  struct Binding {
    const protocol::OperationEntry* entry = nullptr;
    int index = 0;
  };

  void BuildMenu();
  QWidget* BuildCentral();
  void BindButtons();
  void SetDeviceButtonsEnabled(bool enabled);
  void ShowConnection(Connection connection);

  // The menu's commands.
  void SelectPortAndConnect();
  // Connect on the port that is open. After the port dialog a failure
  // empties the port name; from the menu item it keeps it.
  bool RunConnect(bool afterPortDialog);
  void DisconnectDevice();
  // ReadAllSettings and WriteAllSettings: every operation of the sequence,
  // whatever the outcomes, with the device buttons off and a progress bar.
  void RunPass(std::span<const protocol::OperationCall> sequence);
  void ClearFields();
  void ShowAboutBox();
  void OnOperationStarted();
  void OnOperationFinished();
  void OnDevicesChanged();
  void ReactToDeviceChange();
  void ShowHistoryStatus();

  link::SerialChannel& channel_;
  link::DeviceLink& link_;
  std::string portName_;
  std::function<bool(const std::string&)> isPortPresent_;
  std::function<std::vector<ports::SerialPort>()> listPorts_;
  std::uint32_t (*replyTimeoutMs_)(protocol::CommandCode) = &protocol::ReplyTimeoutMs;
  protocol::AuxDeviceCache auxDevices_;

  WindowControls controls_;
  std::map<int, QAction*> menuActions_;
  std::vector<QMenu*> menuPopups_;  // in the order of MenuBar()
  std::map<protocol::ControlId, Binding> bindings_;
  QTabBar* tabBar_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  LogPane* log_ = nullptr;
  BusyStrip* busyStrip_ = nullptr;
  InputHold* inputHold_ = nullptr;
  QTimer busyDelay_;
  bool busyShown_ = false;
  bool deviceChangePending_ = false;
  bool closePending_ = false;
  bool exitDisconnectSent_ = false;
  bool centred_ = false;

  WindowHistory* history_ = nullptr;
  QTimer historyStatus_;

  DeviceChangeNotifier deviceChanges_;
  WidgetForm form_;
  // Declared last: destroyed first, while the widgets the worker may still be
  // reaching exist.
  std::unique_ptr<OperationRunner> runner_;
};

}  // namespace tarvo::ui
