/*
 * Implements the port chooser as a modal dialog: a label, a combo box and three buttons, each
 * described by its port_dialog id. Fill takes the ports from services_.listPorts, keeps them in
 * entries_ and adds one combo row per entry in the same order, so row i always stands for
 * entries_[i]. Refresh, from the button or from the notifier's devicesChanged signal, empties and
 * refills both together. OpenSelected turns the current row into a path and passes it to
 * OpenChosenPort, whose result decides whether the dialog stays open, ends with 0 or ends with 1.
 */
#include "ui/port_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <iostream>

#include "ports/open_port.h"
#include "ui/device_change_notifier.h"
#include "ui/page_builder.h"
#include "ui/translated.h"

namespace tarvo::ui {
namespace {

// Written to the log when closing the previous port fails, with CR LF line ends like the other log
// lines.
constexpr std::string_view kCloseFailed = "Previous port was closed incorrect.\r\n";

// Passes the size explicitly, because a string_view need not be null-terminated.
QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Searches kPortDialogCaptions linearly; id 0 gives the title, and an id without an entry, such as
// kPortList, gives an empty string.
QString Caption(int id) {
  for (const auto& caption : kPortDialogCaptions) {
    if (caption.id == id) return Translated(text_context::kPortDialog, caption.text);
  }
  return {};
}

QPushButton* MakeButton(int id) {
  auto* button = new QPushButton(Caption(id));
  // Enter is not a command of this dialog: no button is pressed by it.
  button->setAutoDefault(false);
  DescribeControl(*button, id);
  return button;
}

}  // namespace

// Only kMissing is reworded; every other kind returns the failure's own reason unchanged.
std::string OpenFailureReason(const link::OpenFailure& failure) {
  // The dialog opens only ports it has just listed: one that cannot be found
  // has gone since.
  return failure.kind == link::OpenFailureKind::kMissing ? "the port is gone" : failure.reason;
}

PortOpenResult OpenChosenPort(const std::optional<std::string>& path, link::SerialChannel& channel,
                              std::string& portName, link::LogSink& log, std::ostream& errors) {
  // The old port is closed first; if that fails, nothing is opened and portName keeps its value.
  if (auto closed = channel.ClosePort(); !closed) {
    log.AppendLog(kCloseFailed);
    log.AppendLog("Error code = " + std::to_string(static_cast<unsigned>(closed.error().code)) +
                  "\r\n");
    return PortOpenResult::kStayOpen;
  }
  // Cleared before the open is tried, so every later failure leaves portName empty, as kFailed
  // promises.
  portName.clear();
  // With nothing selected (for example an empty list), the old port is already closed at this
  // point, so the dialog still ends as failed.
  if (!path) {
    log.AppendLog(ports::kOpenError);
    return PortOpenResult::kFailed;
  }
  // OpenPort is given the log so that it writes its own lines; only the reason goes to errors.
  if (auto opened = ports::OpenPort(channel, *path, &log); !opened) {
    errors << "tarvoConfig: cannot open " << *path << ": " << OpenFailureReason(opened.error())
           << "\n";
    return PortOpenResult::kFailed;
  }
  // The name is set only after a successful open.
  portName = *path;
  return PortOpenResult::kOpened;
}

PortDialog::PortDialog(Services services, DeviceChangeNotifier* changes, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setWindowTitle(Caption(0));
  // CustomizeWindowHint drops the default decorations, so only the title, system menu and close
  // button are shown, with no minimize or maximize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* label = new QLabel(Caption(port_dialog::kListLabel));
  label_ = label;
  DescribeControl(*label, port_dialog::kListLabel);
  list_ = new QComboBox;
  list_->setEditable(false);
  // Sizes the box for 32 characters, so its width does not follow the length of the listed
  // entries.
  list_->setMinimumContentsLength(32);
  list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The label's access key moves the focus to the list.
  label->setBuddy(list_);
  DescribeControl(*list_, port_dialog::kPortList);
  refresh_ = MakeButton(port_dialog::kRefresh);
  ok_ = MakeButton(port_dialog::kOk);
  cancel_ = MakeButton(port_dialog::kCancel);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(list_, 0, 1);
  grid->addWidget(refresh_, 0, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 1, 0, 1, 3);
  // Fixes the dialog at its layout's size, so it cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(refresh_, &QPushButton::clicked, this, &PortDialog::Refresh);
  connect(ok_, &QPushButton::clicked, this, &PortDialog::OpenSelected);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Without a notifier, the list refreshes only when the button is pressed.
  if (changes) connect(changes, &DeviceChangeNotifier::devicesChanged, this, &PortDialog::Refresh);
  // Filled before the dialog is shown, so the first port is already selected.
  Fill();
}

// exec returns the value passed to done(): 1 after a successful open, and 0 after a failure or
// after Cancel, since reject ends with QDialog::Rejected, which is 0.
int PortDialog::Run(QWidget* parent, Services services, DeviceChangeNotifier* changes) {
  PortDialog dialog(std::move(services), changes, parent);
  return dialog.exec();
}

// Maps the dialog's ids to its widgets; the title's id 0 and any unknown id give nullptr.
QWidget* PortDialog::Control(int id) const {
  switch (id) {
    case port_dialog::kListLabel:
      return label_;
    case port_dialog::kPortList:
      return list_;
    case port_dialog::kRefresh:
      return refresh_;
    case port_dialog::kOk:
      return ok_;
    case port_dialog::kCancel:
      return cancel_;
    default:
      return nullptr;
  }
}

// Appends without clearing; Refresh empties both first, which keeps rows and entries_ aligned.
void PortDialog::Fill() {
  entries_ = services_.listPorts();
  for (const auto& port : entries_) list_->addItem(Qs(ports::PortEntryText(port)));
  list_->setCurrentIndex(entries_.empty() ? -1 : 0);
}

void PortDialog::Refresh() {
  // Exactly what the last fill added goes, last first; a choice made in the
  // meantime is not kept.
  for (int row = portListCount(); row > 0; --row) list_->removeItem(row - 1);
  // Must come after the loop, because portListCount reads entries_; clearing first would remove no
  // rows.
  entries_.clear();
  Fill();
}

void PortDialog::OpenSelected() {
  const int row = list_->currentIndex();
  std::optional<std::string> path;
  // A row of -1 (nothing selected) or one outside entries_ leaves path empty.
  if (row >= 0 && row < portListCount()) path = entries_[static_cast<std::size_t>(row)].path;
  std::ostream& errors = services_.errors ? *services_.errors : std::cerr;
  // kStayOpen returns without done(), so the dialog stays on screen.
  switch (OpenChosenPort(path, services_.channel, services_.portName, services_.log, errors)) {
    case PortOpenResult::kStayOpen:
      return;
    case PortOpenResult::kFailed:
      done(0);
      return;
    case PortOpenResult::kOpened:
      done(1);
      return;
  }
}

}  // namespace tarvo::ui
