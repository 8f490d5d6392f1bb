// The port dialog: its template, a list that follows the machine's ports (the
// virtual-port folder of this test, and whatever udev reports), and every way
// "ОК" can end, with its log line and what goes to standard error.
#include "ui/port_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <sstream>

#include "ports/device_monitor.h"
#include "protocol/memory_form.h"
#include "sim/simulator.h"
#include "support/temp_folder.h"
#include "ui/device_change_notifier.h"

namespace tarvo::ui {
namespace {

namespace fs = std::filesystem;

// Each test gets a port folder of its own. The dialog writes to the fixture's channel, portName,
// log and errors stream, which the tests then inspect.
class PortDialogTest : public ::testing::Test {
 protected:
  fs::path folder() const { return temp_.ports(); }

  // The port lister is given this test's folder, so the virtual ports that a test registers there
  // appear in the list.
  PortDialog::Services Services() {
    return {channel, portName, log, [this] { return ports::ListSerialPorts(folder()); }, &errors};
  }

  // A simulated device announced in this test's folder.
  std::unique_ptr<sim::Simulator> StartSimulator() {
    sim::SimulatorOptions options;
    // registerPort announces the simulator's port in the folder, so the dialog's list shows it.
    options.registerPort = true;
    options.portsFolder = folder();
    std::string error;
    auto sim = sim::Simulator::Start(std::move(options), error);
    // An EXPECT is used rather than an ASSERT, because ASSERT cannot be used in a function that
    // returns a value. Callers assert on the returned pointer instead.
    EXPECT_NE(sim, nullptr) << error;
    return sim;
  }

  static QStringList Texts(const QComboBox& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) texts << list.itemText(row);
    return texts;
  }

  // This lists the ports at the time of the call, so it matches the dialog only while no port has
  // come or gone in between.
  QStringList ExpectedTexts() const {
    QStringList texts;
    for (const auto& port : ports::ListSerialPorts(folder())) {
      texts << QString::fromStdString(ports::PortEntryText(port));
    }
    return texts;
  }

  // Entries read "path : description". Matching the prefix "path : " keeps "/dev/pts/1" from
  // matching "/dev/pts/10". The result is -1 when no row matches.
  static int RowOf(const QComboBox& list, const std::string& path) {
    return list.findText(QString::fromStdString(path + " : "), Qt::MatchStartsWith);
  }

  tarvo::testing::TempFolder temp_;
  link::SerialChannel channel;
  std::string portName;
  protocol::MemoryForm log;
  std::ostringstream errors;
};

TEST_F(PortDialogTest, ShowsItsTemplateAndTheSortedPortList) {
  auto first = ports::RegisterVirtualPort(folder(), {"/dev/zero", "Simulated device"});
  ASSERT_TRUE(first) << first.error();
  // This is a bare symlink with no registered description. The list shows its target, /dev/null,
  // with the text "Virtual port".
  fs::create_symlink("/dev/null", folder() / "socat");
  PortDialog dialog(Services(), nullptr);
  dialog.show();

  EXPECT_EQ(dialog.windowTitle(), "Выбор COM-порта");
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(20000))->text(), "Список:");
  EXPECT_EQ(qobject_cast<QPushButton*>(dialog.Control(20002))->text(), "Обновить");
  EXPECT_EQ(qobject_cast<QPushButton*>(dialog.Control(20003))->text(), "ОК");
  EXPECT_EQ(qobject_cast<QPushButton*>(dialog.Control(20004))->text(), "Отмена");
  EXPECT_EQ(dialog.Control(20001), &dialog.list());
  // Each of the five controls carries its own id as its accessible description.
  for (int id = 20000; id <= 20004; ++id) {
    EXPECT_EQ(dialog.Control(id)->accessibleDescription(), QString::number(id));
  }

  const QStringList texts = Texts(dialog.list());
  EXPECT_EQ(texts, ExpectedTexts());
  EXPECT_TRUE(texts.contains("/dev/null : Virtual port"));
  EXPECT_TRUE(texts.contains("/dev/zero : Simulated device"));
  EXPECT_EQ(dialog.portListCount(), texts.size());
  // The first entry is selected when the dialog opens.
  EXPECT_EQ(dialog.list().currentIndex(), 0);
}

// The window's monitor, as the program wires it: a simulator starting and
// stopping changes the list without "Обновить", and the selection goes back
// to the first entry.
TEST_F(PortDialogTest, FollowsDeviceChangesAndRefreshesOnTheButton) {
  DeviceChangeNotifier changes;
  ports::DeviceMonitor monitor(folder());
  // The notifier fires when the monitor's descriptor becomes readable. Notify is sent only when
  // DrainChanges reports a change.
  QSocketNotifier notifier(monitor.fd(), QSocketNotifier::Read);
  // &changes is the connection's context, so the connection goes away together with changes.
  QObject::connect(&notifier, &QSocketNotifier::activated, &changes, [&] {
    if (monitor.DrainChanges()) changes.Notify();
  });
  PortDialog dialog(Services(), &changes);
  dialog.show();
  const int before = dialog.portListCount();

  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  // The notice arrives asynchronously, so this waits up to 3 s for the row to appear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(dialog.list(), sim->portPath()) >= 0; }, 3000));
  EXPECT_EQ(dialog.portListCount(), before + 1);
  EXPECT_EQ(Texts(dialog.list()), ExpectedTexts());

  // The second row is selected so that the check after the refresh proves the selection went back
  // to the first row.
  if (dialog.list().count() > 1) dialog.list().setCurrentIndex(1);
  const std::string gone = sim->portPath();
  sim.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(dialog.list(), gone) < 0; }, 3000));
  EXPECT_EQ(dialog.portListCount(), before);
  EXPECT_EQ(dialog.list().count(), before) << "exactly the old entries went";
  // An empty list leaves no selection (-1).
  EXPECT_EQ(dialog.list().currentIndex(), before > 0 ? 0 : -1);

  // Without a notice, only the button brings a new port in.
  auto entry = ports::RegisterVirtualPort(folder(), {"/dev/zero", "by hand"});
  ASSERT_TRUE(entry) << entry.error();
  // The notifier is disabled before the event loop can deliver this registration's notice, so only
  // the button can bring the new entry in.
  notifier.setEnabled(false);
  // The last row is selected so that the refresh's reset to row 0 can be seen.
  dialog.list().setCurrentIndex(dialog.list().count() - 1);
  QTest::mouseClick(dialog.Control(20002), Qt::LeftButton);
  EXPECT_GE(RowOf(dialog.list(), "/dev/zero"), 0);
  EXPECT_EQ(dialog.list().currentIndex(), 0);
}

TEST_F(PortDialogTest, OkOpensTheChosenPortAfterClosingTheOldOne) {
  auto old = StartSimulator();
  auto chosen = StartSimulator();
  ASSERT_TRUE(old && chosen);
  // The old port is already open, so OK must let it go before it opens the chosen one.
  ASSERT_TRUE(channel.OpenPort(old->portPath()));  // left open by a failed Connect
  PortDialog dialog(Services(), nullptr);
  dialog.show();
  dialog.list().setCurrentIndex(RowOf(dialog.list(), chosen->portPath()));

  QTest::mouseClick(dialog.Control(20003), Qt::LeftButton);
  // Result 1 means the chosen port was opened.
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(log.log(), "Trying to open port " + chosen->portPath() + "...   success.\r\n");
  EXPECT_EQ(portName, chosen->portPath());
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_EQ(errors.str(), "");
  link::SerialChannel other;
  // A second channel can open the old port but not the chosen one. This shows the dialog released
  // the first and holds the second.
  EXPECT_TRUE(other.OpenPort(old->portPath())) << "the old port was let go";
  EXPECT_FALSE(other.OpenPort(chosen->portPath())) << "the chosen one is held";
}

TEST_F(PortDialogTest, AFailedOpenLogsTheLineAndTellsWhyOnStandardError) {
  auto held = StartSimulator();
  auto gone = StartSimulator();
  ASSERT_TRUE(held && gone);
  link::SerialChannel otherProgram;
  ASSERT_TRUE(otherProgram.OpenPort(held->portPath()));

  struct Case {
    std::string path;
    std::string reason;
  };
  const std::string gonePath = gone->portPath();
  for (const Case& c : {Case{held->portPath(), "it is held by another program"},
                        Case{gonePath, "the port is gone"}}) {
    SCOPED_TRACE(c.reason);
    // The fixture's log and errors outlive each pass of the loop, so they are reset for each case.
    // portName is set to a prior value to show that a failure clears it.
    log = protocol::MemoryForm();
    errors.str("");
    portName = "/dev/earlier";
    PortDialog dialog(Services(), nullptr);
    dialog.show();
    dialog.list().setCurrentIndex(RowOf(dialog.list(), c.path));
    ASSERT_GE(dialog.list().currentIndex(), 0);
    // The simulator is destroyed after the dialog has listed its port, so the row exists but the
    // port does not.
    if (c.path == gonePath) gone.reset();  // unplugged while the dialog is open
    QTest::mouseClick(dialog.Control(20003), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(log.log(), "Trying to open port " + c.path + "...    error.\r\n");
    EXPECT_EQ(errors.str(), "tarvoConfig: cannot open " + c.path + ": " + c.reason + "\n");
    EXPECT_EQ(portName, "");
    EXPECT_FALSE(channel.IsOpen());
  }
}

TEST_F(PortDialogTest, OkWithAnEmptyListEndsWithZero) {
  PortDialog::Services services = Services();
  // This lister returns no ports, so the dialog opens with nothing selected.
  services.listPorts = [] { return std::vector<ports::SerialPort>{}; };
  portName = "/dev/earlier";
  PortDialog dialog(services, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.list().currentIndex(), -1);
  QTest::mouseClick(dialog.Control(20003), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), 0);
  // With no path chosen, only " error." is logged, without the "Trying to open port" header, and
  // the earlier port name is cleared.
  EXPECT_EQ(log.log(), " error.\r\n");
  EXPECT_EQ(portName, "");
}

TEST_F(PortDialogTest, CancelAndEscLeaveAnEarlierChoiceAlone) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  ASSERT_TRUE(channel.OpenPort(sim->portPath()));
  portName = sim->portPath();
  // Cancel and Esc are each tried on a fresh dialog. Neither may log, clear the port name or close
  // the open channel.
  for (bool escape : {false, true}) {
    PortDialog dialog(Services(), nullptr);
    dialog.show();
    if (escape) {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
      QTest::mouseClick(dialog.Control(20004), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(portName, sim->portPath());
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_EQ(log.log(), "");
}

TEST_F(PortDialogTest, RunShowsTheDialogModallyAndReturnsItsResult) {
  auto sim = StartSimulator();
  ASSERT_TRUE(sim);
  // A single-shot timer of 0 runs once the event loop of Run's modal dialog is going, so it finds
  // the dialog as the active modal widget. A failed ASSERT there leaves only the lambda.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<PortDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->list().setCurrentIndex(RowOf(dialog->list(), sim->portPath()));
    dialog->OpenSelected();
  });
  // Run returns the dialog's result: 1 after a successful open.
  EXPECT_EQ(PortDialog::Run(nullptr, Services(), nullptr), 1);
  EXPECT_EQ(portName, sim->portPath());
}

TEST(OpenFailureReason, APortOfTheListThatCannotBeFoundHasGone) {
  using link::OpenFailureKind;
  // A kMissing failure reads "the port is gone", whatever its own message says, while a kHeld
  // failure keeps its message as it is.
  EXPECT_EQ(OpenFailureReason({OpenFailureKind::kMissing, "there is no such port"}),
            "the port is gone");
  EXPECT_EQ(OpenFailureReason({OpenFailureKind::kHeld, "it is held by another program"}),
            "it is held by another program");
}

}  // namespace
}  // namespace tarvo::ui
