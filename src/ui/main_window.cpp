/*
 * The main window builds its menus, tabbed pages, log and busy strip, and runs each device
 * operation through OperationRunner, one at a time. RunOperation refuses while busy, clears the
 * channel's cancel flag and hands over a closure taking an OperationContext; its done callback
 * follows. While an operation runs, InputHold drops input, and after a delay a wait cursor and the
 * strip appear. OnOperationFinished undoes this, replays a deferred port change, refreshes the
 * change marks and retries a deferred close. deviceValues_ keeps what the device reported, and
 * ShowChanges marks inputs against it.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <filesystem>

#include "link/handshake.h"
#include "profile/profile_values.h"
#include "protocol/aux_devices.h"
#include "protocol/control_ids.h"
#include "protocol/versions.h"
#include "ui/about_box.h"
#include "ui/app_icon.h"
#include "ui/clear_all_fields.h"
#include "ui/control_snapshot.h"
#include "ui/input_places.h"
#include "ui/language_menu.h"
#include "ui/page_builder.h"
#include "ui/page_texts.h"
#include "ui/port_dialog.h"
#include "ui/recent_files.h"
#include "ui/setting_search.h"
#include "ui/settings_write.h"
#include "ui/translated.h"
#include "ui/typed_edit.h"
#include "ui/window_history.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

// Operations shorter than this show no busy cursor and no cancel strip, so
// the window does not flicker for the common quick read.
constexpr int kBusyFeedbackDelayMs = 300;

// Written to the log when the connected port's path no longer exists.
constexpr std::string_view kPortClosed = "Com Port was closed\r\n";

// How often the status bar looks again whether events wait: the history's
// own thread delivers them in the background.
constexpr int kHistoryStatusMs = 1000;

QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The port check and the port lister are kept as callables; form_ is given the control registry
// and the log pane created just above.
MainWindow::MainWindow(link::SerialChannel& channel, link::DeviceLink& link, QWidget* parent)
    : QMainWindow(parent),
      channel_(channel),
      link_(link),
      isPortPresent_([](const std::string& path) { return std::filesystem::exists(path); }),
      listPorts_([] { return ports::ListSerialPorts(); }),
      log_(new LogPane),
      form_(controls_, *log_) {
  // The runner gets two callbacks: one makes the form deliver what it has pending, the other asks
  // the serial channel to cancel.
  runner_ = std::make_unique<OperationRunner>([this] { form_.DeliverPending(); },
                                              [this] { channel_.RequestCancel(); });
  setWindowTitle(QStringLiteral("tarvoConfig"));
  setWindowIcon(AppIcon());
  // A title bar with system menu, minimize and close buttons; no maximize button is among these
  // flags.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  BuildMenu();
  setCentralWidget(BuildCentral());
  // Sets every text once the menus and pages exist; changeView_ is still null here, so ShowChanges
  // is skipped.
  RetranslateUi();
  BindButtons();
  // Device buttons start disabled; ShowConnection later sets them according to the connection
  // state.
  DisableDeviceButtons();
  // Not resizable: the window takes the size its contents ask for.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Created after BuildCentral, because the cancel button it exempts belongs to the busy strip
  // built there; it is parented to the window and goes with it.
  inputHold_ = new InputHold(*this, busyStrip_->cancelButton());
  busyDelay_.setSingleShot(true);
  busyDelay_.setInterval(kBusyFeedbackDelayMs);
  // Fires only if the operation is still running after 300 ms; OnOperationFinished stops it before
  // that on a quick read.
  connect(&busyDelay_, &QTimer::timeout, this, [this] {
    busyShown_ = true;
    setCursor(Qt::WaitCursor);
    busyStrip_->ShowProgress(log_->LastLine());
  });
  // Once the strip is shown, each new log text refreshes it with the log's last line.
  connect(log_, &LogPane::appended, this, [this] {
    if (busyShown_) busyStrip_->ShowProgress(log_->LastLine());
  });
  connect(busyStrip_, &BusyStrip::cancelRequested, this, &MainWindow::CancelOperation);
  connect(runner_.get(), &OperationRunner::started, this, &MainWindow::OnOperationStarted);
  connect(runner_.get(), &OperationRunner::finished, this, &MainWindow::OnOperationFinished);
  connect(&deviceChanges_, &DeviceChangeNotifier::devicesChanged, this,
          &MainWindow::OnDevicesChanged);

  connectionStatus_ = new QLabel;
  changesStatus_ = new QLabel;
  historyStatus_ = new QLabel;
  // Hidden until ShowHistoryStatus finds text to show, which needs RecordInto to have been called.
  historyStatus_->hide();
  DescribeControl(*connectionStatus_, kConnectionStatusId);
  DescribeControl(*changesStatus_, kChangesStatusId);
  DescribeControl(*historyStatus_, kHistoryStatusId);
  // Each text has a place of its own: none hides another.
  statusBar()->addWidget(connectionStatus_);
  statusBar()->addPermanentWidget(historyStatus_);
  statusBar()->addPermanentWidget(changesStatus_);
  // Built only after the tab bar exists; from here on RetranslateUi also refreshes the change
  // marks.
  changeView_ = std::make_unique<ChangeView>(controls_, *tabBar_);
  changesDue_.setSingleShot(true);
  // A zero-interval single shot: any number of input changes in one pass of the event loop
  // collapse into a single ShowChanges.
  changesDue_.setInterval(0);
  connect(&changesDue_, &QTimer::timeout, this, &MainWindow::ShowChanges);
  WatchInputs();
  ShowChanges();
}

MainWindow::~MainWindow() {
  // Shut down first, because a running operation's closures capture this window.
  runner_->Shutdown();
}

void MainWindow::BuildMenu() {
  // One menu and one action for each entry of the menu table, with empty texts that ApplyMenuTexts
  // fills in; actions are found by id through menuActions_, and each objectName holds its id as
  // digits.
  for (const MenuPopup& popup : MenuBar()) {
    QMenu* menu = menuBar()->addMenu(QString());
    menuPopups_.push_back(menu);
    for (const MenuItem& item : popup.items) {
      QAction* action = menu->addAction(QString());
      action->setEnabled(item.enabledAtStart);
      action->setObjectName(QString::number(item.id));
      if (item.id == menu::kRecentFiles) action->setMenu(new QMenu(this));
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(Qs(item.shortcut)));
      menuActions_[item.id] = action;
    }
  }
  // Items whose command takes no argument; Connect, Read All and Write All need lambdas to pass
  // theirs.
  const std::pair<int, void (MainWindow::*)()> commands[] = {
      {menu::kSelectPort, &MainWindow::SelectPortAndConnect},
      {menu::kDisconnect, &MainWindow::DisconnectDevice},
      {menu::kClear, &MainWindow::ClearFields},
      {menu::kAbout, &MainWindow::ShowAboutBox},
      {menu::kOpen, &MainWindow::AskToOpen},
      {menu::kSaveAs, &MainWindow::AskToSave},
      {menu::kWriteChanged, &MainWindow::WriteChanged},
      {menu::kCompare, &MainWindow::CompareWithDevice},
  };
  for (const auto& [id, command] : commands) {
    connect(MenuAction(id), &QAction::triggered, this, command);
  }
  connect(MenuAction(menu::kConnect), &QAction::triggered, this, [this] { RunConnect(false); });
  connect(MenuAction(menu::kReadAll), &QAction::triggered, this,
          [this] { RunPass(protocol::ReadAllSequence()); });
  connect(MenuAction(menu::kWriteAll), &QAction::triggered, this,
          [this] { RunPass(protocol::WriteAllSequence()); });
  // Esc and the close box end the program as "Выход" does.
  connect(MenuAction(menu::kExit), &QAction::triggered, this, &QWidget::close);
  // Escape closes the window and so goes through closeEvent, like the exit item.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

void MainWindow::RetranslateUi() {
  ApplyMenuTexts();
  ApplyTabCaptions();
  for (const Page& page : Pages()) ApplyPageTexts(page, controls_);
  busyStrip_->RetranslateUi();
  // Returns at once until RecordInto has set history_.
  ShowHistoryStatus();
  // The marks of change, the inputs' tooltips, the search field and the
  // status bar's texts; not yet there while the constructor builds the rest.
  if (changeView_) ShowChanges();
}

void MainWindow::ApplyMenuTexts() {
  const auto popups = MenuBar();
  for (std::size_t i = 0; i < popups.size(); ++i) {
    // menuPopups_ was filled in MenuBar() order by BuildMenu, so index i names the same popup.
    menuPopups_[i]->setTitle(Translated(text_context::kMenu, popups[i].caption));
    for (const MenuItem& item : popups[i].items) {
      MenuAction(item.id)->setText(Translated(text_context::kMenu, item.caption));
    }
  }
}

void MainWindow::ApplyTabCaptions() {
  const auto pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    tabBar_->setTabText(static_cast<int>(i), Translated(text_context::kPages, pages[i].caption));
  }
}

void MainWindow::changeEvent(QEvent* event) {
  // Sent when LanguageSwitch installs or removes a translator, so every text is set again in the
  // new language.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

QWidget* MainWindow::BuildCentral() {
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  tabBar_ = new QTabBar;
  pages_ = new QStackedWidget;
  DescribeControl(*tabBar_, kTabBarId);
  DescribeControl(*log_, kLogPaneId);
  controls_.Add(kTabBarId, tabBar_);
  controls_.Add(kLogPaneId, log_);
  for (const Page& page : Pages()) {
    tabBar_->addTab(QString());
    pages_->addWidget(BuildPage(page, controls_));
  }
  // Tabs and pages were added together in Pages() order, so the tab index is also the page index.
  connect(tabBar_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  busyStrip_ = new BusyStrip;
  // The search field calls ShowInput with the input a person picks from its results.
  search_ = new SettingSearch([this](ControlId input) { ShowInput(input); });
  connect(new QShortcut(QKeySequence(QKeySequence::Find), this), &QShortcut::activated, search_,
          [this] {
            search_->setFocus(Qt::ShortcutFocusReason);
            search_->selectAll();
          });
  column->addWidget(search_);
  column->addWidget(tabBar_);
  column->addWidget(pages_);
  column->addWidget(log_);
  column->addWidget(busyStrip_);
  return central;
}

void MainWindow::BindButtons() {
  for (const Button& button : PageButtons()) {
    // A button with an empty operation name keeps a null entry; RunButton then starts nothing and
    // returns true.
    Binding binding{nullptr, button.index};
    if (!button.operation.empty()) {
      binding.entry = protocol::FindOperation(button.operation);
      Q_ASSERT_X(binding.entry, "BindButtons", "a page button names an unknown operation");
    }
    bindings_[button.id] = binding;
    auto* push = controls_.As<QPushButton>(button.id);
    connect(push, &QPushButton::clicked, this, [this, id = button.id] { RunButton(id); });
  }
  // The type lists show the cached pairing of the row a person picks; an
  // operation selecting a row does not.
  for (protocol::ControlId list : {protocol::ctl::kGasAnalyzerType, protocol::ctl::kTokenType}) {
    // activated fires only when a person picks a row, not when an operation sets the index; it is
    // ignored while an operation runs.
    connect(controls_.As<QComboBox>(list), &QComboBox::activated, this, [this, list] {
      if (!busy()) protocol::ShowAuxDeviceRecord(form_, auxDevices_, list);
    });
  }
}

QAction* MainWindow::MenuAction(int id) const {
  const auto it = menuActions_.find(id);
  // Null for an id the menu table does not hold.
  return it != menuActions_.end() ? it->second : nullptr;
}

int MainWindow::CurrentPage() const {
  return pages_->currentIndex();
}

void MainWindow::SetDeviceButtonsEnabled(bool enabled) {
  for (protocol::ControlId id : controls_.deviceButtons()) controls_.Find(id)->setEnabled(enabled);
}

void MainWindow::ShowConnection(Connection connection) {
  const ConnectionMenu& shown = MenuFor(connection);
  // kConnectionItems and the enabled flags of MenuFor line up index by index.
  for (std::size_t i = 0; i < kConnectionItems.size(); ++i) {
    MenuAction(kConnectionItems[i])->setEnabled(shown.enabled[i]);
  }
  SetDeviceButtonsEnabled(shown.deviceButtons);
  ShowChanges();
}

bool MainWindow::RunOperation(Operation operation, std::function<void()> done) {
  // While an operation runs nothing starts and the caller gets false.
  if (busy()) return false;
  // A cancel belongs to the operation it was pressed for.
  channel_.ClearCancel();
  // Called on the window's side before the worker starts.
  form_.BeginOperation();
  return runner_->Start(
      [this, operation = std::move(operation)] {
        // The worker's view of the link, the form, auxDevices_ and the reply timeout.
        protocol::OperationContext ctx{link_, form_, auxDevices_, replyTimeoutMs_};
        operation(ctx);
      },
      std::move(done));
}

bool MainWindow::RunButton(protocol::ControlId id) {
  const auto it = bindings_.find(id);
  if (it == bindings_.end() || busy()) return false;
  // Copied, so the closures keep their own binding whatever later happens to bindings_.
  const Binding binding = it->second;
  if (!binding.entry) return true;
  // Shared between the worker closure, which writes it, and the done callback, which reads it
  // afterwards; it starts as kNone in case the run never assigns it.
  auto outcome = std::make_shared<protocol::Outcome>(protocol::Outcome::kNone);
  return RunOperation(
      [binding, outcome](protocol::OperationContext& ctx) {
        *outcome = binding.entry->run(ctx, binding.index);
      },
      [this, binding, outcome] {
        // Recorded against a snapshot of the controls taken after the operation, so deviceValues_
        // matches what the device reported.
        deviceValues_.RememberOperation(*binding.entry, binding.index, *outcome,
                                        ControlSnapshot(controls_));
        // Without a history, only deviceValues_ is updated.
        if (!history_) return;
        history_->Operation(portName_, *binding.entry, binding.index, *outcome, form_);
        ShowHistoryStatus();
      });
}

void MainWindow::OfferLanguages(LanguageSwitch& languages) {
  // The language item stays disabled, as the menu table leaves it, until a switch is offered here.
  QAction* item = MenuAction(menu::kLanguage);
  QMenu* choices = MakeLanguageMenu(languages, this);
  choices->setObjectName(QString::number(menu::kLanguage));
  item->setMenu(choices);
  item->setEnabled(true);
}

void MainWindow::RecordInto(WindowHistory& history) {
  history_ = &history;
  // Polled once a second; UniqueConnection keeps a second RecordInto from connecting the slot
  // twice.
  historyStatusDue_.setInterval(kHistoryStatusMs);
  connect(&historyStatusDue_, &QTimer::timeout, this, &MainWindow::ShowHistoryStatus,
          Qt::UniqueConnection);
  historyStatusDue_.start();
}

void MainWindow::ShowHistoryStatus() {
  if (!history_) return;
  const QString text = history_->StatusText();
  // The text is set only when it differs, and the label is hidden while the text is empty.
  if (historyStatus_->text() != text) historyStatus_->setText(text);
  historyStatus_->setVisible(!text.isEmpty());
}

void MainWindow::SelectPortAndConnect() {
  if (busy()) return;
  // Only result 1 goes on to connect, flagged as coming from the port dialog.
  const int result =
      PortDialog::Run(this, {channel_, portName_, form_, listPorts_}, &deviceChanges_);
  if (result == 1) RunConnect(true);
}

bool MainWindow::RunConnect(bool afterPortDialog) {
  // Starts as kSendFailed, so a run that never assigns it reads as a failed connect.
  auto result = std::make_shared<link::HandshakeResult>(link::HandshakeResult::kSendFailed);
  return RunOperation(
      [result](protocol::OperationContext& ctx) { *result = link::Connect(ctx.link, ctx.form); },
      [this, result, afterPortDialog] {
        if (history_) {
          history_->Connected(portName_, *result == link::HandshakeResult::kSuccess);
          ShowHistoryStatus();
        }
        if (*result == link::HandshakeResult::kSuccess) {
          // The unit may be another one: nothing read before stands for it.
          ForgetDevice();
          ShowConnection(Connection::kConnected);
        } else if (afterPortDialog) {
          portName_.clear();
        }
      });
}

void MainWindow::DisconnectDevice() {
  auto result = std::make_shared<link::HandshakeResult>(link::HandshakeResult::kSendFailed);
  // Disconnect closes the port itself on success, before its line is written.
  RunOperation(
      [result](protocol::OperationContext& ctx) { *result = link::Disconnect(ctx.link, ctx.form); },
      [this, result] {
        // On failure the port, values and menu state stay as they were.
        if (*result != link::HandshakeResult::kSuccess) return;
        portName_.clear();
        ForgetDevice();
        ShowConnection(Connection::kDisconnected);
      });
}

void MainWindow::RunPass(std::span<const protocol::OperationCall> sequence) {
  // Filled by the worker, read here once it has ended.
  auto outcomes = std::make_shared<std::vector<protocol::Outcome>>();
  RunPassOperation(
      [this, sequence, outcomes](protocol::OperationContext& ctx) {
        for (std::size_t i = 0; i < sequence.size(); ++i) {
          // The step number reaches the strip through form_.Post rather than from the worker
          // closure directly; the third step, i = 2, shows 3.
          form_.Post([this, i] { busyStrip_->StepPass(static_cast<int>(i) + 1); });
          outcomes->push_back(sequence[i].entry->run(ctx, sequence[i].index));
          // "Отмена" ends the wait under way and the pass with it.
          if (ctx.link.channel().CancelRequested()) break;
        }
      },
      static_cast<int>(sequence.size()),
      [this, sequence, outcomes] {
        const protocol::MemoryForm now = ControlSnapshot(controls_);
        // Bounded by both sizes, because a cancelled pass stops early.
        for (std::size_t i = 0; i < outcomes->size() && i < sequence.size(); ++i) {
          deviceValues_.RememberOperation(*sequence[i].entry, sequence[i].index, (*outcomes)[i],
                                          now);
        }
        if (!history_) return;
        // Which pass ran is told by comparing the span's data pointer with the Write All sequence.
        const bool writes = sequence.data() == protocol::WriteAllSequence().data();
        history_->Pass(portName_, writes ? protocol::kWriteAllSettings : protocol::kReadAllSettings,
                       sequence, *outcomes, form_);
        ShowHistoryStatus();
      });
}

bool MainWindow::RunPassOperation(Operation operation, int steps, std::function<void()> done) {
  if (busy()) return false;
  // Device buttons stay off for the whole pass; the done callback turns them back on, and so does
  // a start that fails.
  DisableDeviceButtons();
  const bool started = RunOperation(std::move(operation), [this, done = std::move(done)] {
    EnableDeviceButtons();
    if (done) done();
  });
  if (!started) {
    EnableDeviceButtons();
    return false;
  }
  // Feedback starts only once the operation has really started.
  StartPassFeedback(steps);
  return true;
}

void MainWindow::ClearFields() {
  if (busy()) return;
  ClearAllFields(form_);
  // Nothing in the controls stands for the device any more.
  deviceValues_.Forget();
  // Refreshes the marks against the now empty deviceValues_.
  ShowChanges();
}

void MainWindow::ShowAboutBox() {
  auto versions = std::make_shared<protocol::VersionsResult>();
  RunOperation(
      [versions](protocol::OperationContext& ctx) { *versions = protocol::QueryVersions(ctx); },
      [this, versions] {
        // A first label still equal to its initial value means no version came back, so firmware_
        // keeps its previous text.
        if (versions->labels[0] != protocol::InitialVersionLabels()[0]) {
          firmware_ = Qs(versions->labels[0]);
        }
        if (history_) {
          history_->Versions(portName_, versions->labels, versions->outcome);
          ShowHistoryStatus();
        }
        // Shown once the operation has fully ended, so that the window is
        // idle (input, cursor, device changes) while the box is open.
        QMetaObject::invokeMethod(
            this,
            [this, versions] {
              AboutBox::Run(versions->labels, this, {&deviceChanges_, portName_, isPortPresent_});
            },
            Qt::QueuedConnection);
      });
}

void MainWindow::OnOperationStarted() {
  inputHold_->SetHolding(true);
  // Input is held at once; the cursor and strip wait for the delay.
  busyDelay_.start();
}

void MainWindow::OnOperationFinished() {
  busyDelay_.stop();
  inputHold_->SetHolding(false);
  // Undone only if the delay had fired or a pass had shown the strip.
  if (std::exchange(busyShown_, false)) {
    unsetCursor();
    busyStrip_->Idle();
  }
  // A port change that came during the operation is handled now that nothing runs.
  if (std::exchange(deviceChangePending_, false)) ReactToDeviceChange();
  ShowChanges();
  emit operationFinished();
  // A close that closeEvent put off is tried again now that the operation has ended.
  if (std::exchange(closePending_, false)) close();
}

void MainWindow::OnDevicesChanged() {
  // While busy, the change is only noted; OnOperationFinished handles it afterwards.
  if (busy()) {
    deviceChangePending_ = true;
    return;
  }
  ReactToDeviceChange();
}

void MainWindow::ReactToDeviceChange() {
  // Nothing to do without a port, or while the port's path still exists.
  if (portName_.empty() || isPortPresent_(portName_)) return;
  portName_.clear();
  (void)channel_.ClosePort();
  ForgetDevice();
  ShowConnection(Connection::kNone);
  AppendLog(kPortClosed);
}

void MainWindow::ForgetDevice() {
  deviceValues_.Forget();
  firmware_.clear();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Unsaved changes are settled once per close attempt, remembered in exitSettled_, so the later
  // retries from OnOperationFinished do not ask again.
  if (!busy() && !exitSettled_) {
    if (!SettleChangesBeforeExit()) {
      event->ignore();
      return;
    }
    exitSettled_ = true;
  }
  if (busy()) {
    // The operation ends first; the window closes when it has. The exit's
    // own Disconnect is short and is let finish.
    closePending_ = true;
    // Any operation is cancelled except the exit's own DisconnectOnExit, which is let finish.
    if (!exitDisconnectSent_) CancelOperation();
    event->ignore();
    return;
  }
  if (!portName_.empty() && !exitDisconnectSent_) {
    // The device hears that the program goes, whatever it answers; the port
    // closes with the program.
    exitDisconnectSent_ = true;
    // If it cannot start, the window goes on to close without it.
    if (RunOperation([](protocol::OperationContext& ctx) {
          (void)link::DisconnectOnExit(ctx.link, ctx.form);
        })) {
      closePending_ = true;
      event->ignore();
      return;
    }
  }
  // A window shown again says goodbye again when it next closes.
  exitDisconnectSent_ = false;
  exitSettled_ = false;
  QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Centred on the available area of its screen on the first show only; centred_ then stays set.
  if (QScreen* where = screen(); where && !std::exchange(centred_, true)) {
    move(where->availableGeometry().center() - rect().center());
  }
}

void MainWindow::WatchInputs() {
  // Every change of an input shows the marks again, once the changes of the
  // moment (typing, an operation's batch) have all arrived.
  const auto due = [this] { changesDue_.start(); };
  // Only line edits, checkboxes and combo boxes are watched; other kinds of widget in the
  // inventory are skipped.
  for (const auto& control : protocol::ControlInventory()) {
    QWidget* widget = controls_.Find(control.id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      connect(edit, &QLineEdit::textChanged, this, due);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      connect(box, &QCheckBox::toggled, this, due);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      connect(list, &QComboBox::currentIndexChanged, this, due);
    }
  }
}

void MainWindow::ShowChanges() {
  // Stops a queued refresh, since this call does that work now.
  changesDue_.stop();
  // An operation's changes are shown once it has ended.
  if (busy()) return;
  changed_ = changeView_->Show(deviceValues_);
  search_->ShowTexts();
  // Whether Read All is enabled is taken as the connection state.
  const bool connected = MenuAction(menu::kReadAll)->isEnabled();
  MenuAction(menu::kWriteChanged)->setEnabled(connected && !changed_.empty());
  MenuAction(menu::kCompare)->setEnabled(connected);
  connectionStatus_->setAccessibleName(tr("Подключение"));
  changesStatus_->setAccessibleName(tr("Изменения"));
  // For example, three changed inputs show "Изменено: 3"; with none the label is empty.
  changesStatus_->setText(changed_.empty() ? QString() : tr("Изменено: %1").arg(changed_.size()));
  if (portName_.empty()) {
    connectionStatus_->setText(tr("Не подключено"));
    connectionStatus_->setToolTip(tr("Конфигурирование → Выбрать COM-порт..."));
  } else {
    QString text = Qs(portName_);
    if (!connected) text += QStringLiteral(" — ") + tr("не подключено");
    // Once read: what the device said, not what a person may have typed.
    const auto* imei = controls_.As<QLineEdit>(protocol::ctl::kImei);
    // For example "COM3 — IMEI " followed by the field's text, then the firmware text when known;
    // an IMEI that is only typed and never read is left out.
    if (deviceValues_.Known(protocol::ctl::kImei) && imei && !imei->text().isEmpty()) {
      text += QStringLiteral(" — IMEI ") + imei->text();
    }
    if (!firmware_.isEmpty()) text += QStringLiteral(" — ") + firmware_;
    connectionStatus_->setText(text);
    connectionStatus_->setToolTip({});
  }
}

QLineEdit& MainWindow::searchField() {
  return *search_;
}

void MainWindow::ShowInput(ControlId input) {
  const InputPlace* place = PlaceOf(input);
  if (!place) return;
  // The tab change also switches the page through the currentChanged connection.
  tabBar_->setCurrentIndex(place->page);
  if (QWidget* widget = controls_.Find(input)) widget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::StartPassFeedback(int steps) {
  // The whole pass is busy at once: a healthy device makes it short, but
  // never as short as one operation.
  busyDelay_.stop();
  busyShown_ = true;
  setCursor(Qt::WaitCursor);
  busyStrip_->StartPass(steps);
}

}  // namespace tarvo::ui
