// The port dialog: lists the serial ports present, keeps the list current on
// "Обновить" and on every device change, and opens the chosen port for the
// window, which then connects on it.
//
//   const int result = PortDialog::Run(&window, {channel, portName, window.form()},
//                                      &window.deviceChanges());
//   if (result == 1) ... connect on the port now open, named by portName
//
// The steps of "ОК" (OpenChosenPort) stand apart from the widgets, and the
// dialog's own steps (Refresh, OpenSelected) can be driven without exec().
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/log_sink.h"
#include "link/open_failure.h"
#include "link/serial_channel.h"
#include "ports/serial_ports.h"

class QComboBox;
class QPushButton;

namespace tarvo::ui {

class DeviceChangeNotifier;

namespace port_dialog {
inline constexpr int kListLabel = 20000;
inline constexpr int kPortList = 20001;
inline constexpr int kRefresh = 20002;
inline constexpr int kOk = 20003;
inline constexpr int kCancel = 20004;
}  // namespace port_dialog

// Russian, shown translated (text_context::kPortDialog).
struct PortDialogCaption {
  int id;  // 0: the dialog's title
  std::string_view text;
};

inline constexpr std::array<PortDialogCaption, 5> kPortDialogCaptions{{
    {0, QT_TRANSLATE_NOOP("PortDialog", "Выбор COM-порта")},
    {port_dialog::kListLabel, QT_TRANSLATE_NOOP("PortDialog", "Список:")},
    {port_dialog::kRefresh, QT_TRANSLATE_NOOP("PortDialog", "Обновить")},
    {port_dialog::kOk, QT_TRANSLATE_NOOP("PortDialog", "ОК")},
    {port_dialog::kCancel, QT_TRANSLATE_NOOP("PortDialog", "Отмена")},
}};

// How "ОК" ended.
enum class PortOpenResult {
  kStayOpen,  // the old port would not close; the dialog stays
  kFailed,    // the dialog ends with 0 (no port open, portName empty)
  kOpened,    // the dialog ends with 1 (the port open, portName set)
};

// The steps of "ОК" for the port at `path` (nullopt: nothing selected):
// close the port still open, clear `portName`, open the chosen one and name
// it. Each step writes its log line; why an open failed goes to `errors`.
PortOpenResult OpenChosenPort(const std::optional<std::string>& path, link::SerialChannel& channel,
                              std::string& portName, link::LogSink& log, std::ostream& errors);

// Why a port of the list could not be opened, for a person reading standard
// error: "it is held by another program", "permission denied: ...", "the
// port is gone" (also when it cannot be found: it was listed a moment ago),
// or the system's own words.
std::string OpenFailureReason(const link::OpenFailure& failure);

class PortDialog : public QDialog {
  Q_OBJECT

 public:
  // What the dialog works on, all owned by the caller.
  struct Services {
    link::SerialChannel& channel;
    std::string& portName;  // cleared and set by "ОК"
    link::LogSink& log;
    std::function<std::vector<ports::SerialPort>()> listPorts = [] {
      return ports::ListSerialPorts();
    };
    std::ostream* errors = nullptr;  // nullptr: standard error
  };

  // `changes`, when given, refreshes the list at every device change.
  PortDialog(Services services, DeviceChangeNotifier* changes, QWidget* parent = nullptr);

  // Shows the dialog modally: 1 when a port has been opened and portName
  // set, 0 otherwise.
  static int Run(QWidget* parent, Services services, DeviceChangeNotifier* changes);

  // Empties the list of what the last fill added and fills it again; the
  // first entry is selected.
  void Refresh();
  // "ОК": opens the selected port and ends the dialog, or stays open.
  void OpenSelected();

  QComboBox& list() const { return *list_; }
  // The entries the last fill added.
  int portListCount() const { return static_cast<int>(entries_.size()); }
  QWidget* Control(int id) const;

 private:
  void Fill();

  Services services_;
  std::vector<ports::SerialPort> entries_;  // what each list row stands for
  QComboBox* list_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* label_ = nullptr;
};

}  // namespace tarvo::ui
