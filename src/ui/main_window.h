// The main window: the menu bar, eleven pages under a tab bar, the log pane
// and the strip that offers to cancel a long wait. Device operations run one
// at a time on a worker (OperationRunner) while the window keeps painting and
// holds back input; device changes are handled between operations.
//
// The menu moves the connection between its states: "Выбрать COM-порт..."
// (port dialog, then Connect), "Подключить устройство" (Connect on the port
// that is open), "Отключить устройство", the two bulk passes, "Очистить", the
// about box, and the exit (also Esc and the close box), which first offers to
// save changes the device has not got, then sends Disconnect when a port name
// is set.
//
// Configuration files ("Открыть", "Сохранить как...") hold the controls'
// values in the command line's profile format; opening one sends nothing.
// The window remembers what it last knew the device to hold and marks every
// control that differs; "Записать изменённые" writes those settings with
// read-back, and "Сравнить с устройством..." reads the device beside the
// controls and writes the rows a person picks. Those writes are defined in
// window_settings_write.cpp, the files and the exit's question in
// window_files.cpp.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ports/serial_ports.h"
#include "profile/profile_write.h"
#include "protocol/aux_device_cache.h"
#include "protocol/bulk_sequences.h"
#include "protocol/operation_context.h"
#include "protocol/operation_registry.h"
#include "ui/busy_strip.h"
#include "ui/change_view.h"
#include "ui/chosen_write.h"
#include "ui/device_change_notifier.h"
#include "ui/device_values.h"
#include "ui/input_hold.h"
#include "ui/log_pane.h"
#include "ui/menu_table.h"
#include "ui/operation_runner.h"
#include "ui/settings_write.h"
#include "ui/widget_form.h"
#include "ui/window_controls.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSettings;
class QStackedWidget;
class QTabBar;

namespace tarvo::ui {

class LanguageSwitch;
class RecentFiles;
class SettingSearch;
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
  const WindowControls& controls() const { return controls_; }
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

  // Configuration files. Each writes its line in the log; a file with
  // problems changes nothing and shows them in one message box (`quiet`:
  // only in the log and the result, for a caller that shows them itself).
  std::vector<std::string> OpenConfigurationFile(const QString& path, bool quiet = false);
  bool SaveConfigurationFile(const QString& path);

  // The settings whose controls differ from what the device was last known
  // to hold, in the order of the bulk write.
  const std::vector<const profile::ProfileSetting*>& changedSettings() const { return changed_; }
  const DeviceValues& deviceValues() const { return deviceValues_; }
  // Recomputes every text that shows the changes, the connection and the
  // items that depend on them: the marks, the tab captions, the status bar,
  // "Записать изменённые" and "Сравнить с устройством...". Also what a
  // change of language calls.
  void ShowChanges();

  // Writes `settings` as the controls hold them, each Set followed by a
  // read-back (a pass of its own, with progress and "Отмена"), and reports
  // each setting's result in the log; `done` gets the results once it has
  // ended, or, when a setting cannot be written as it stands, the problems
  // (then nothing is sent). False when another operation runs.
  using WriteResults = std::vector<SettingResult>;
  using WriteDone =
      std::function<void(const WriteResults& results, const std::vector<std::string>& problems)>;
  // `kind` names the write in the device history.
  bool WriteSettings(const std::vector<const profile::ProfileSetting*>& settings, ChosenWrite kind,
                     WriteDone done);
  // Every setting read from the device into `device` (the controls keep
  // their values), with progress and "Отмена"; `done` gets the read outcomes.
  bool ReadDevice(std::shared_ptr<protocol::MemoryForm> device,
                  std::function<void(const std::vector<protocol::Outcome>&)> done);

  QLineEdit& searchField();
  QLabel& connectionStatus() { return *connectionStatus_; }
  QLabel& changesStatus() { return *changesStatus_; }
  // Hidden while no history event waits.
  QLabel& historyStatus() { return *historyStatus_; }

  // Keeps the files opened and saved under "Последние файлы" in `settings`
  // from now on; `settings` outlives the window.
  void KeepRecentFiles(QSettings& settings);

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
  // An operation of `steps` steps run as a pass: the device buttons off
  // until it has ended (then `done`), the busy cursor and the progress bar
  // at once. False when another operation runs.
  bool RunPassOperation(Operation operation, int steps, std::function<void()> done);
  void ClearFields();
  void ShowAboutBox();
  void OnOperationStarted();
  void OnOperationFinished();
  void OnDevicesChanged();
  void ReactToDeviceChange();
  void ShowHistoryStatus();
  // What was read of or written to the unit no longer stands for the one
  // at the port (its values, so the marks, its IMEI and firmware).
  void ForgetDevice();
  void WatchInputs();
  void AskToOpen();
  void AskToSave();
  // After a finished write: remembers what took, and shows it.
  void TakeWriteResults(const WriteResults& results, const protocol::MemoryForm& written,
                        const protocol::MemoryForm& device);
  void WriteChanged();
  void CompareWithDevice();
  // Exit with changes: false when the person chose to stay.
  bool SettleChangesBeforeExit();
  void StartPassFeedback(int steps);
  void ShowInput(protocol::ControlId input);
  void RememberFile(const QString& path);
  void RecordWrite(ChosenWrite kind, const profile::ProfileWrite& write);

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

  DeviceValues deviceValues_;
  std::vector<const profile::ProfileSetting*> changed_;
  std::unique_ptr<ChangeView> changeView_;
  QTimer changesDue_;
  QLabel* connectionStatus_ = nullptr;
  QLabel* changesStatus_ = nullptr;
  QLabel* historyStatus_ = nullptr;
  SettingSearch* search_ = nullptr;
  bool exitSettled_ = false;
  QString lastFolder_;
  QString firmware_;
  std::unique_ptr<RecentFiles> recentFiles_;

  WindowHistory* history_ = nullptr;
  QTimer historyStatusDue_;

  DeviceChangeNotifier deviceChanges_;
  WidgetForm form_;
  // Declared last: destroyed first, while the widgets the worker may still be
  // reaching exist.
  std::unique_ptr<OperationRunner> runner_;
};

}  // namespace tarvo::ui
