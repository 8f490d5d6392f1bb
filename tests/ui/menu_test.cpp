// The menu end to end, with the window wired to the ports as the program wires
// it (a port folder of this test, its monitor, its presence check): choosing
// the simulated device's port in the port dialog and connecting, the menu in
// every connection state, disconnecting, failed connects, "Очистить", the
// about box, the device going away, and the ways out of the program.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"
#include "ui/about_box.h"
#include "ui/menu_state.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"
#include "ui/port_dialog.h"
#include "ui/port_folder_fixture.h"
#include "wire/command_codes.h"

namespace tarvo::ui {
namespace {

namespace ctl = protocol::ctl;
using sim::Fault;
using sim::FaultKind;

const std::string kSixVersionFailures =
    "Get SW version...   cmd sending error.\r\n"
    "Get GSM version...   cmd sending error.\r\n"
    "Get LBLE version...   cmd sending error.\r\n"
    "Get GNSS version...   cmd sending error.\r\n"
    "Get WiFi version...   cmd sending error.\r\n"
    "Get XNB version...   cmd sending error.\r\n";
const std::string kSixVersions =
    "Get SW version...   success.\r\n"
    "Get GSM version...   success.\r\n"
    "Get LBLE version...   success.\r\n"
    "Get GNSS version...   success.\r\n"
    "Get WiFi version...   success.\r\n"
    "Get XNB version...   success.\r\n";

class MenuTest : public PortFolderWindowTest {
 protected:
  // "Выбрать COM-порт...", the entry of `path` chosen with "ОК", and the
  // Connect that follows let run to its end. Returns the entry's text.
  std::string ChoosePort(const std::string& path) {
    std::string entry;
    ModalDriver<PortDialog> driver([&](PortDialog& dialog) {
      const int row =
          dialog.list().findText(QString::fromStdString(path + " : "), Qt::MatchStartsWith);
      if (row < 0) {
        ADD_FAILURE() << path << " is not in the port list";
        dialog.reject();
        return;
      }
      dialog.list().setCurrentIndex(row);
      entry = dialog.list().currentText().toStdString();
      QTest::mouseClick(dialog.Control(port_dialog::kOk), Qt::LeftButton);
    });
    window.MenuAction(menu::kSelectPort)->trigger();
    EXPECT_TRUE(driver.seen());
    EXPECT_TRUE(WaitIdle());
    return entry;
  }

  void Trigger(int item) {
    window.MenuAction(item)->trigger();
    ASSERT_TRUE(WaitIdle());
  }
};

TEST_F(MenuTest, ThePortDialogConnectsAndTheMenuFollowsTheConnection) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  const std::string path = sim->portPath();
  ExpectMenu(window, kStartUp);

  EXPECT_EQ(ChoosePort(path), path + " : Simulated device");
  EXPECT_EQ(window.LogText(),
            "Trying to open port " + path + "...   success.\r\nConnecting...   success.\r\n");
  EXPECT_EQ(window.portName(), path);
  ExpectMenu(window, kConnected);

  std::size_t mark = window.LogText().size();
  Trigger(menu::kDisconnect);
  EXPECT_EQ(LogSince(mark), "Disconnecting...   success.\r\n");
  EXPECT_EQ(window.portName(), "");
  EXPECT_FALSE(channel.IsOpen());
  ExpectMenu(window, kDisconnected);

  // "Подключить устройство" is on, but no port is open: Connect fails at the
  // write and nothing changes.
  mark = window.LogText().size();
  Trigger(menu::kConnect);
  EXPECT_EQ(LogSince(mark), "Connecting...   cmd sending error.\r\n");
  EXPECT_EQ(window.portName(), "");
  ExpectMenu(window, kDisconnected);

  // A new connection starts from the port dialog.
  mark = window.LogText().size();
  ChoosePort(path);
  EXPECT_EQ(LogSince(mark),
            "Trying to open port " + path + "...   success.\r\nConnecting...   success.\r\n");
  ExpectMenu(window, kConnected);
}

TEST_F(MenuTest, CancellingThePortDialogChangesNothing) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  ModalDriver<PortDialog> driver([](PortDialog& dialog) {
    QTest::mouseClick(dialog.Control(port_dialog::kCancel), Qt::LeftButton);
  });
  window.MenuAction(menu::kSelectPort)->trigger();
  EXPECT_TRUE(driver.seen());
  EXPECT_FALSE(window.busy());
  EXPECT_EQ(window.LogText(), "");
  EXPECT_FALSE(channel.IsOpen());
  ExpectMenu(window, kStartUp);
}

TEST_F(MenuTest, AFailedConnectAfterTheDialogEmptiesThePortNameAndLeavesThePortOpen) {
  struct Case {
    Fault fault;
    std::string outcome;
  };
  for (const Case& c : {Case{Fault{FaultKind::kRefused, 0}, "ack error.\r\n"},
                        Case{Fault{FaultKind::kWrongLength}, "ack error.\r\n"},
                        Case{Fault{FaultKind::kWrongCode}, "cmd sending error.\r\n"}}) {
    SCOPED_TRACE(c.outcome);
    const MenuState before = window.LogText().empty() ? kStartUp : kDisconnected;
    auto sim = StartSimulator();
    ASSERT_TRUE(sim);
    const std::string path = sim->portPath();
    sim->faults().Add(wire::cmd::kConnect, c.fault);
    std::size_t mark = window.LogText().size();
    ChoosePort(path);
    EXPECT_EQ(LogSince(mark),
              "Trying to open port " + path + "...   success.\r\nConnecting...   " + c.outcome);
    EXPECT_EQ(window.portName(), "");
    EXPECT_TRUE(channel.IsOpen());
    ExpectMenu(window, before);  // a failed Connect changes no item

    // Choosing again closes that port first and opens it anew.
    mark = window.LogText().size();
    ChoosePort(path);
    EXPECT_EQ(LogSince(mark),
              "Trying to open port " + path + "...   success.\r\nConnecting...   success.\r\n");
    ExpectMenu(window, kConnected);
    Trigger(menu::kDisconnect);
    ExpectMenu(window, kDisconnected);
  }
}

TEST_F(MenuTest, APortHeldByAnotherProgramIsNotOpenedAndNotConnected) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  link::SerialChannel otherProgram;
  ASSERT_TRUE(otherProgram.OpenPort(sim->portPath()));
  ChoosePort(sim->portPath());
  EXPECT_EQ(window.LogText(), "Trying to open port " + sim->portPath() + "...    error.\r\n");
  EXPECT_EQ(window.portName(), "");
  EXPECT_FALSE(channel.IsOpen());
  ExpectMenu(window, kStartUp);
}

TEST_F(MenuTest, AFailedDisconnectKeepsTheConnection) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  ChoosePort(sim->portPath());
  sim->faults().Add(wire::cmd::kDisconnect, Fault{FaultKind::kRefused, 1});
  const std::size_t mark = window.LogText().size();
  Trigger(menu::kDisconnect);
  EXPECT_EQ(LogSince(mark), "Disconnecting...   ack error.\r\n");
  EXPECT_EQ(window.portName(), sim->portPath());
  EXPECT_TRUE(channel.IsOpen());
  ExpectMenu(window, kConnected);
}

// The about box's six queries run before it shows; without a port each fails
// at once, with the simulated device each brings its version.
TEST_F(MenuTest, TheAboutBoxShowsWhatItsQueriesFoundBeforeItOpens) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  struct Seen {
    std::string logWhenShown;
    std::vector<std::string> labels;
  };
  auto openAboutBox = [this] {
    Seen seen;
    ModalDriver<AboutBox> driver([&](AboutBox& box) {
      seen.logWhenShown = window.LogText();
      for (int id = 10001; id <= 10006; ++id) {
        seen.labels.push_back(box.Label(id)->text().toStdString());
      }
      QTest::mouseClick(&box.okButton(), Qt::LeftButton);
    });
    window.MenuAction(menu::kAbout)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return driver.seen() && !window.busy(); }, 10000));
    return seen;
  };

  const Seen withoutPort = openAboutBox();
  EXPECT_EQ(withoutPort.logWhenShown, kSixVersionFailures);
  EXPECT_EQ(withoutPort.labels,
            (std::vector<std::string>{"FW: unknown.", "GSM: unknown.", "LBLE: unknown.",
                                      "GNSS: unknown.", "WiFi: unknown.", "XNB: unknown."}));
  ExpectMenu(window, kStartUp);

  ChoosePort(sim->portPath());
  const std::size_t mark = window.LogText().size();
  const Seen connected = openAboutBox();
  EXPECT_EQ(connected.logWhenShown.substr(mark), kSixVersions);
  ASSERT_EQ(connected.labels.size(), 6u);
  EXPECT_EQ(connected.labels.front(), "FW: 4.3.7");
  EXPECT_EQ(connected.labels.back(), "XNB: XNB 1.0.2");
  ExpectMenu(window, kConnected);
}

// The device goes away while connected, with the about box open: stopped in
// this process, or the tarvo-sim program killed outright. The window logs
// once, falls back to its start-up state, and the box closes with 0.
TEST_F(MenuTest, ADeviceGoneWhileConnectedClosesThePortAndTheAboutBox) {
  for (bool killProcess : {false, true}) {
    SCOPED_TRACE(killProcess ? "tarvo-sim killed" : "simulator stopped");
    std::unique_ptr<sim::Simulator> inProcess;
    QProcess program;
    std::string path;
    if (killProcess) {
      path = StartSimProgram(program);
      ASSERT_FALSE(path.empty());
    } else {
      inProcess = StartSimulator();
      ASSERT_TRUE(inProcess);
      path = inProcess->portPath();
    }
    ChoosePort(path);
    ExpectMenu(window, kConnected);

    const std::size_t mark = window.LogText().size();
    std::optional<int> boxResult;
    ModalDriver<AboutBox> driver([&](AboutBox& box) {
      QObject::connect(&box, &QDialog::finished, [&](int result) { boxResult = result; });
      if (killProcess) {
        program.kill();
        program.waitForFinished(5000);
      } else {
        inProcess->Stop();
      }
    });
    window.MenuAction(menu::kAbout)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxResult.has_value(); }, 10000));
    EXPECT_EQ(*boxResult, 0);
    EXPECT_EQ(LogSince(mark), kSixVersions + "Com Port was closed\r\n");
    EXPECT_EQ(window.portName(), "");
    EXPECT_FALSE(channel.IsOpen());
    ExpectMenu(window, kStartUp);

    // Further device changes find no connection: nothing more is logged.
    auto another = StartSimulator();
    QTest::qWait(100);
    window.deviceChanges().Notify();
    EXPECT_EQ(LogSince(mark), kSixVersions + "Com Port was closed\r\n");
  }
}

TEST_F(MenuTest, ExitEscAndTheCloseBoxSendDisconnectOnlyWhenConnected) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  enum class Way { kMenu, kEsc, kCloseBox };
  struct Case {
    Way way;
    bool connected;
    std::optional<Fault> fault;
    std::string log;
  };
  const Case cases[] = {
      {Way::kMenu, false, {}, ""},
      {Way::kEsc, false, {}, ""},
      {Way::kCloseBox, false, {}, ""},
      {Way::kMenu, true, {}, "Disconnecting...   success.\r\n"},
      {Way::kEsc, true, {}, "Disconnecting...   success.\r\n"},
      {Way::kCloseBox, true, Fault{FaultKind::kRefused, 1}, "Disconnecting...   ack error.\r\n"},
      {Way::kMenu, true, Fault{FaultKind::kNoReply}, "Disconnecting...   cmd sending error.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.way) << " connected " << c.connected << " " << c.log);
    link::SerialChannel ownChannel;
    link::DeviceLink ownLink(ownChannel);
    MainWindow own(ownChannel, ownLink);
    own.show();
    own.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&own));
    if (c.connected) {
      ASSERT_TRUE(ConnectThroughPortDialog(own, sim->portPath()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return !own.busy(); }, 5000));
      // The port dialog has closed: the keys below go to this window again.
      own.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&own));
    }
    if (c.fault) sim->faults().Add(wire::cmd::kDisconnect, *c.fault);
    const std::size_t mark = own.LogText().size();

    // Enter is no command of the window.
    auto* edit = qobject_cast<QLineEdit*>(own.Control(ctl::kGreenButtonNumber));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(own.isVisible());
    EXPECT_FALSE(own.busy());

    switch (c.way) {
      case Way::kMenu:
        own.MenuAction(menu::kExit)->trigger();
        break;
      case Way::kEsc:
        QTest::keyClick(edit, Qt::Key_Escape);
        break;
      case Way::kCloseBox:
        own.close();
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !own.isVisible(); }, 5000));
    EXPECT_FALSE(own.busy());
    EXPECT_EQ(own.LogText().substr(mark), c.log);
    // The port is not closed by the exit: the program ends right after.
    EXPECT_EQ(ownChannel.IsOpen(), c.connected);
  }
}

TEST_F(MenuTest, ClearEmptiesEveryInputAndKeepsTheLogAndThePairedDevices) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  ChoosePort(sim->portPath());
  ASSERT_TRUE(window.RunButton(1700));  // fills the cache of paired devices
  ASSERT_TRUE(WaitIdle());
  int edits = 0, boxes = 0, lists = 0;
  for (const auto& control : protocol::ControlInventory()) {
    switch (control.kind) {
      case protocol::ControlKind::kEdit:
        window.form().SetText(control.id, "1");
        ++edits;
        break;
      case protocol::ControlKind::kCheckbox:
        window.form().SetChecked(control.id, true);
        ++boxes;
        break;
      case protocol::ControlKind::kList:
        window.form().Select(control.id, 1);
        ++lists;
        break;
    }
  }
  EXPECT_EQ(edits, 43);
  EXPECT_EQ(boxes, 38);
  EXPECT_EQ(lists, 7);
  const std::string log = window.LogText();

  Trigger(menu::kClear);
  for (const auto& control : protocol::ControlInventory()) {
    SCOPED_TRACE(control.id);
    switch (control.kind) {
      case protocol::ControlKind::kEdit:
        EXPECT_EQ(Get<QLineEdit>(control.id).text(), "");
        break;
      case protocol::ControlKind::kCheckbox:
        EXPECT_FALSE(Get<QCheckBox>(control.id).isChecked());
        break;
      case protocol::ControlKind::kList:
        EXPECT_EQ(Get<QComboBox>(control.id).currentIndex(), 0);
        break;
    }
  }
  EXPECT_EQ(window.LogText(), log);
  ExpectMenu(window, kConnected);

  // The paired device read before is still known to the type list.
  auto& type = Get<QComboBox>(ctl::kGasAnalyzerType);
  type.setCurrentIndex(1);
  emit type.activated(1);
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerMac).text(), "A1B2C3D4E5F6");
}

}  // namespace
}  // namespace tarvo::ui
