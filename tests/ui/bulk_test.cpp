// "Считать настройки" and "Загрузить настройки" against the simulated device:
// every operation of the pass in order with its own log line, the device
// buttons off and a progress bar while it runs, every page filled from the
// device and written back to it, a silent device, and "Отмена".
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "protocol/bulk_sequences.h"
#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"
#include "protocol/memory_form.h"
#include "ui/menu_table.h"
#include "ui/window_fixture.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

namespace ctl = protocol::ctl;
using sim::Fault;
using sim::FaultKind;

// A control that a pass must turn off. Each Moment records whether it is enabled, and the
// silent-device tests check it during and after a pass.
constexpr ControlId kReadApnButton = 1113;

// The reads in the order the device is read, as their progress texts.
const std::vector<std::string> kReadOrder{
    "Getting Master flag...   ",
    "Getting green button number...   ",
    "Getting red button number...   ",
    "Getting voice volume...   ",
    "Getting tone volume...   ",
    "Getting mic gain...   ",
    "Getting IMEI...   ",
    "Getting IMSI...   ",
    "Getting device ID...   ",
    "Getting server ack flag...   ",
    "Getting data period...   ",
    "Getting APN...   ",
    "Getting MQTT BROKER...   ",
    "Getting MQTT USERNAME...   ",
    "Getting MQTT PASSWORD...   ",
    "Getting MQTT PORT...   ",
    "Getting MQTT TOPIC_SUB...   ",
    "Getting MQTT TOPIC_PUB...   ",
    "Getting LoRa enable flag...   ",
    "Getting LoRa ServerAck flag...   ",
    "Getting LoRa Hop data...   ",
    "Getting LoRa DEV_EUI...   ",
    "Getting LoRa APP_EUI...   ",
    "Getting LoRa APP_KEY...   ",
    "Getting LoRa band...   ",
    "Getting WiFi enable flag...   ",
    "Getting WiFi ssid...   ",
    "Getting WiFi pwd...   ",
    "Getting XNB enable flag...   ",
    "Getting XNB ID...   ",
    "Getting SIZ_1...   ",
    "Getting SIZ_2...   ",
    "Getting SIZ_3...   ",
    "Getting SIZ_4...   ",
    "Getting SIZ_5...   ",
    "Getting SIZ_6...   ",
    "Getting SIZ_7...   ",
    "Getting SIZ_8...   ",
    "Getting SIZ rssi...   ",
    "Getting bracelet...   ",
    "Getting BLE namespace...   ",
    "Getting BLE period...   ",
    "Getting immobility settings...   ",
    "Getting shock settings...   ",
    "Getting ffall settings...   ",
    "Getting ble aux data...   ",
    "Getting GNSS always flag...   ",
    "Getting log flags...   ",
};

// Appends the same outcome to each progress text, giving the log of a pass whose operations all
// end alike. For example, {"A...   "} with "success.\r\n" gives "A...   success.\r\n".
std::string EachEndingWith(const std::vector<std::string>& progress, const std::string& outcome) {
  std::string log;
  for (const auto& line : progress) log += line + outcome;
  return log;
}

// What the window shows while a pass runs, taken as each progress text is
// logged.
struct Moment {
  int barValue;
  int barMaximum;
  QString barText;
  bool barVisible;
  bool deviceButtonEnabled;
  Qt::CursorShape cursor;
};

class BulkTest : public ConnectedWindowTest {
 protected:
  // Takes a Moment on each append to the log pane, so the window is sampled while the pass is
  // still running, not only after it ends.
  void SetUp() override {
    ConnectedWindowTest::SetUp();
    auto* log = qobject_cast<LogPane*>(window.Control(kLogPaneId));
    ASSERT_NE(log, nullptr);
    QObject::connect(log, &LogPane::appended, &window, [this, log] {
      if (log->LastLine().isEmpty()) return;  // an outcome ended the line
      const QProgressBar& bar = window.busyStrip().passBar();
      // Only the progress text of each operation leaves a non-empty last line, so moments gets one
      // entry per operation. The tests then compare its size with the number of reads or writes.
      moments.push_back({bar.value(), bar.maximum(), bar.text(), bar.isVisible(),
                         window.Control(kReadApnButton)->isEnabled(), window.cursor().shape()});
    });
  }

  // Clears moments first so that they belong to this pass only, then allows the pass up to 20
  // seconds to go idle.
  void Trigger(int item) {
    moments.clear();
    window.MenuAction(item)->trigger();
    ASSERT_TRUE(WaitIdle(20000));
  }

  // Every setting read from the device into a form of its own, through the
  // window's worker and link, the window's controls untouched.
  protocol::MemoryForm ReadIntoMemory() {
    // A fresh form and a fresh AuxDeviceCache, so the read disturbs neither the window's form nor
    // its cache. The shared_ptr lets the worker's closure and this thread hold the same form.
    auto memory = std::make_shared<protocol::MemoryForm>();
    EXPECT_TRUE(window.RunOperation([memory](protocol::OperationContext& ctx) {
      protocol::AuxDeviceCache cache;
      // Keeps the window's link and reply timeout but points each operation at the private form
      // and cache.
      protocol::OperationContext own{ctx.link, *memory, cache, ctx.replyTimeoutMs};
      // Runs every entry of the read-all sequence in order, each with its own index.
      for (const auto& call : protocol::ReadAllSequence()) call.entry->run(own, call.index);
    }));
    EXPECT_TRUE(WaitIdle(20000));
    return *memory;
  }

  // Every control of the window against `expected`.
  void ExpectFormEquals(const protocol::Form& expected) {
    // SCOPED_TRACE puts the control id into any failure reported for that control.
    for (const auto& control : protocol::ControlInventory()) {
      SCOPED_TRACE(control.id);
      switch (control.kind) {
        case protocol::ControlKind::kEdit:
          EXPECT_EQ(window.form().Text(control.id), expected.Text(control.id));
          break;
        case protocol::ControlKind::kCheckbox:
          EXPECT_EQ(window.form().IsChecked(control.id), expected.IsChecked(control.id));
          break;
        case protocol::ControlKind::kList:
          EXPECT_EQ(window.form().Selection(control.id), expected.Selection(control.id));
          break;
      }
    }
  }

  // The state a finished pass must give back: no bar, no wait cursor, and every device button plus
  // the Disconnect, read-all and write-all menu items enabled again.
  void ExpectPassEnded() {
    EXPECT_FALSE(window.busyStrip().passBar().isVisible());
    EXPECT_NE(window.cursor().shape(), Qt::WaitCursor);
    for (ControlId id : window.DeviceButtons()) EXPECT_TRUE(window.Control(id)->isEnabled()) << id;
    for (int id : {menu::kDisconnect, menu::kReadAll, menu::kWriteAll}) {
      EXPECT_TRUE(window.MenuAction(id)->isEnabled()) << id;
    }
  }

  std::vector<Moment> moments;
};

TEST_F(BulkTest, ReadAllFillsEveryPageInOrderWithAProgressBar) {
  const std::size_t mark = window.LogText().size();
  Trigger(menu::kReadAll);
  // All 48 reads in kReadOrder, in that order, each logged with success.
  EXPECT_EQ(LogSince(mark), EachEndingWith(kReadOrder, "success.\r\n"));

  ASSERT_EQ(moments.size(), kReadOrder.size());
  for (std::size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE(kReadOrder[i]);
    const Moment& m = moments[i];
    // The bar counts the operation under way from 1. The first read shows 1 of 48 and the last
    // shows 48 of 48.
    EXPECT_EQ(m.barValue, static_cast<int>(i) + 1);
    EXPECT_EQ(m.barMaximum, static_cast<int>(kReadOrder.size()));
    // The bar text is the count followed by the progress text minus its three trailing spaces, for
    // example "1 / 48   Getting Master flag...".
    EXPECT_EQ(m.barText.toStdString(), std::to_string(i + 1) + " / " +
                                           std::to_string(kReadOrder.size()) + "   " +
                                           kReadOrder[i].substr(0, kReadOrder[i].size() - 3));
    EXPECT_TRUE(m.barVisible);
    EXPECT_FALSE(m.deviceButtonEnabled);
    EXPECT_EQ(m.cursor, Qt::WaitCursor);
  }
  ExpectPassEnded();

  // What the pages show is what the device holds, read apart from the window.
  ExpectFormEquals(ReadIntoMemory());
  // Fixed values, so that empty pages matched by an equally empty read cannot pass the comparison
  // above on their own.
  EXPECT_EQ(Get<QLineEdit>(ctl::kApn).text(), "internet");
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerMac).text(), "A1B2C3D4E5F6");
  EXPECT_EQ(Get<QLineEdit>(ctl::kTokenMac).text(), "C1C2C3C4C5C6");
  EXPECT_FALSE(Get<QLineEdit>(ctl::kImei).text().isEmpty());
  EXPECT_FALSE(Get<QLineEdit>(ctl::kLoraDevEui).text().isEmpty());
  EXPECT_GT(Get<QComboBox>(ctl::kSizRssi).currentIndex(), 0);
}

TEST_F(BulkTest, WriteAllStoresEveryPageInTheDevice) {
  // Reads first so that the write sends the device's own values everywhere except the changes
  // below.
  Trigger(menu::kReadAll);
  // Changes on several pages, of every kind of control.
  auto& form = window.form();
  form.SetChecked(ctl::kMasterFlag, !form.IsChecked(ctl::kMasterFlag));
  form.SetText(ctl::kVoiceVolume, "4");
  form.SetText(ctl::kApn, "iot.example.net");
  form.SetText(ctl::kMqttPort, "8883");
  form.Select(ctl::kLoraBand, 2);
  form.SetText(ctl::kSizTags[2], "0A0B0C0D0E0F");
  form.Select(ctl::kShockThreshold, 7);
  form.SetText(ctl::kGasAnalyzerPeriod, "30");
  form.SetChecked(ctl::kGnssAlwaysFlag, !form.IsChecked(ctl::kGnssAlwaysFlag));
  form.SetChecked(ctl::kLogLora, !form.IsChecked(ctl::kLogLora));

  const std::size_t mark = window.LogText().size();
  Trigger(menu::kWriteAll);
  const std::vector<std::string> lines = LogLines(LogSince(mark));
  // The write pass logs 45 lines, three fewer than the 48 reads. Every line is a successful
  // "Setting" line.
  ASSERT_EQ(lines.size(), 45u) << LogSince(mark);
  for (const auto& line : lines) {
    EXPECT_TRUE(line.starts_with("Setting ") && line.ends_with("...   success.\r\n")) << line;
  }
  EXPECT_EQ(lines.front(), "Setting Master flag...   success.\r\n");
  EXPECT_EQ(lines.back(), "Setting log flags...   success.\r\n");
  // Because moments holds one entry per operation, its size, the last bar value and the last bar
  // maximum all equal the number of writes.
  const auto writes = static_cast<int>(protocol::WriteAllSequence().size());
  ASSERT_EQ(static_cast<int>(moments.size()), writes);
  EXPECT_EQ(moments.back().barValue, writes);
  EXPECT_EQ(moments.back().barMaximum, writes);
  ExpectPassEnded();

  // The device holds what the pages show.
  const sim::DeviceState state = sim->State();
  // Returns a stored value as text, or "(none)" when the device holds nothing under that key and
  // index.
  const auto text = [&](const char* key, std::size_t index = 0) {
    const sim::Bytes* value = state.Value(key, index);
    return value ? std::string(value->begin(), value->end()) : std::string("(none)");
  };
  EXPECT_EQ(text("apn"), "iot.example.net");
  // The voice volume typed as "4" is stored as the single byte 4, not as the character.
  EXPECT_EQ(*state.Value("volumes", 0), (sim::Bytes{4}));
  // 8883 is 0x22B3, so the port is stored high byte first: 0x22 × 256 + 0xB3 = 8704 + 179.
  EXPECT_EQ(*state.Value("mqttPort"), (sim::Bytes{0x22, 0xB3}));
  // Selection index 7 in the list is stored as the shock value 7.
  EXPECT_EQ(state.shock.value, 7);
  bool gasAnalyzerFound = false;
  // The period goes to the gas-analyzer entry among the aux devices. The found flag fails the test
  // if there is no such entry.
  for (const auto& device : state.auxDevices) {
    if (sim::IsGasAnalyzerType(device.type)) {
      gasAnalyzerFound = true;
      EXPECT_EQ(device.value, 30);
    }
  }
  EXPECT_TRUE(gasAnalyzerFound);
  ExpectFormEquals(ReadIntoMemory());
}

// The reply timeout for every command code. At 30 ms, 48 failing reads cost little time.
std::uint32_t ShortWait(protocol::CommandCode) {
  return 30;
}
// At 300 ms a wait lasts long enough for the cancel test to press Отмена while one is under way.
std::uint32_t LongerWait(protocol::CommandCode) {
  return 300;
}

// A device that has stopped answering, with short waits so that a pass
// against it costs the test little.
class SilentDeviceTest : public ::testing::Test {
 protected:
  // Connects before any fault is added, so the connect itself succeeds, as the log check below
  // confirms.
  void SetUp() override {
    window.show();
    window.SetReplyTimeouts(&ShortWait);
    sim::SimulatorOptions options;
    // No connect delay, so the connect started from the port dialog ends quickly.
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    std::string error;
    sim = sim::Simulator::Start(std::move(options), error);
    ASSERT_NE(sim, nullptr) << error;
    ASSERT_TRUE(ConnectThroughPortDialog(window, sim->portPath()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.busy(); }, 5000));
    ASSERT_EQ(window.LogText(), OpenLine(sim->portPath()) + "Connecting...   success.\r\n");
    // Without paired devices every reply is a single frame, and a lost frame
    // leaves nothing behind it.
    sim->UpdateState([](sim::DeviceState& state) { state.auxDevices.clear(); });
    // From here on the device answers no command, so every operation ends with a send error.
    sim->faults().AddForAny(Fault{FaultKind::kNoReply}, sim::FaultPlan::kForever);
  }

  // Declared first, so it is destroyed last, after the window, link and channel that use its port.
  std::unique_ptr<sim::Simulator> sim;
  link::SerialChannel channel;
  link::DeviceLink link{channel, link::LinkTiming{.settleQuietMs = 5, .settleMaxMs = 50}};
  // Built on channel and link, which are therefore declared before it.
  MainWindow window{channel, link};
};

TEST_F(SilentDeviceTest, ReadAllRunsEveryOperationAndGivesTheButtonsBack) {
  const std::size_t mark = window.LogText().size();
  window.MenuAction(menu::kReadAll)->trigger();
  // Checked right after the trigger: the device buttons go off as soon as the pass starts.
  EXPECT_FALSE(window.Control(kReadApnButton)->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window.busy(); }, 20000));
  // All 48 reads still run even though each one fails. A silent device does not cut the pass
  // short.
  EXPECT_EQ(window.LogText().substr(mark), EachEndingWith(kReadOrder, "cmd sending error.\r\n"));
  for (ControlId id : window.DeviceButtons()) EXPECT_TRUE(window.Control(id)->isEnabled()) << id;
  EXPECT_FALSE(window.busyStrip().passBar().isVisible());
}

TEST_F(SilentDeviceTest, CancelEndsThePassAfterTheWaitUnderWay) {
  window.SetReplyTimeouts(&LongerWait);
  const std::size_t mark = window.LogText().size();
  window.MenuAction(menu::kReadAll)->trigger();
  QPushButton& cancel = window.busyStrip().cancelButton();
  EXPECT_TRUE(cancel.isVisible());
  // Two operations over, the third waiting.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return LogLines(window.LogText().substr(mark)).size() == 3; }, 5000));
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(&cancel, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window.busy(); }, 2000));
  // The pass ends within 250 ms of the click. The read that was waiting still logs its error, and
  // no fourth read starts.
  EXPECT_LT(clock.elapsed(), 250);
  const std::vector<std::string> lines = LogLines(window.LogText().substr(mark));
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], kReadOrder[i] + "cmd sending error.\r\n");
  }
  for (ControlId id : window.DeviceButtons()) EXPECT_TRUE(window.Control(id)->isEnabled()) << id;
  EXPECT_FALSE(window.busyStrip().passBar().isVisible());
  // Waits longer than one 300 ms reply wait, so a read started after the cancel would have logged
  // a line by now.
  QTest::qWait(400);
  EXPECT_EQ(LogLines(window.LogText().substr(mark)).size(), 3u) << "nothing ran after the cancel";
}

}  // namespace
}  // namespace tarvo::ui
