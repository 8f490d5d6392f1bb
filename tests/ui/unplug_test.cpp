// The device going away in the middle of every kind of operation the window
// runs: the simulated device's unplug (half a reply, then its port is gone),
// and the tarvo-sim program killed while a reply is on the line. The
// operation ends with its outcome at once instead of after its wait, the
// window then reacts to the device change as to any unplug, stays usable, and
// connects to the device once it is back.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <optional>

#include "link/handshake.h"
#include "protocol/bulk_sequences.h"
#include "protocol/operation_registry.h"
#include "ui/about_box.h"
#include "ui/menu_state.h"
#include "ui/modal_driver.h"
#include "ui/port_folder_fixture.h"
#include "wire/command_codes.h"

namespace tarvo::ui {
namespace {

using protocol::CommandCode;
using sim::Fault;
using sim::FaultKind;

// Every reply wait of the window is this long, so that an operation that sat
// out its wait cannot pass for one that ended at once.
constexpr std::uint32_t kLongWaitMs = 30000;
constexpr qint64 kAtOnceMs = 5000;

constexpr std::string_view kPortClosed = "Com Port was closed\r\n";

enum class Start { kButton, kReadAll, kWriteAll, kAboutBox, kConnect, kDisconnect };

struct Case {
  const char* what;
  Start start;
  protocol::ControlId button;  // for kButton
  CommandCode code;            // the request whose reply breaks off
  std::uint8_t frame;          // and which frame of that reply
  std::string_view progress;   // that request's progress line
  // The broken request's own lines after its progress line, and how many
  // operations fail after it because the port is gone.
  std::string_view brokenLines;
  int failedAfter;
  // Disconnect's wait is too short to tell "at once" from "after it".
  bool timed = true;
};

CommandCode CodeOf(std::string_view operation) {
  const protocol::OperationEntry* entry = protocol::FindOperation(operation);
  return entry ? entry->code : 0;
}

// How many operations of `sequence` come after the first one named `name`.
int AfterIn(std::span<const protocol::OperationCall> sequence, std::string_view name) {
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i].entry->name == name) return static_cast<int>(sequence.size() - i - 1);
  }
  return -1;
}

std::vector<Case> Cases() {
  const std::string_view sendingError = "cmd sending error.\r\n";
  return {
      {"read", Start::kButton, 1113, CodeOf("GetApn"), 0, "Getting APN...   ", sendingError, 0},
      {"write", Start::kButton, 1114, CodeOf("SetApn"), 0, "Setting APN...   ", sendingError, 0},
      {"hardware test", Start::kButton, 2001, CodeOf("ToggleLed"), 0, "Toggle green led...   ",
       sendingError, 0},
      {"second frame of a multi-frame read", Start::kButton, 1700, CodeOf("GetBleAuxData"), 1,
       "Getting ble aux data...   ", "ack error 3.\r\n", 0},
      {"read-all pass", Start::kReadAll, 0, CodeOf("GetApn"), 0, "Getting APN...   ", sendingError,
       AfterIn(protocol::ReadAllSequence(), "GetApn")},
      {"write-all pass", Start::kWriteAll, 0, CodeOf("SetApn"), 0, "Setting APN...   ",
       sendingError, AfterIn(protocol::WriteAllSequence(), "SetApn")},
      {"versions for the about box", Start::kAboutBox, 0, wire::cmd::kGetVersion, 0,
       "Get SW version...   ", sendingError, 5},
      {"second frame of the connect", Start::kConnect, 0, wire::cmd::kConnect, 1,
       "Connecting...   ", "ack error.\r\n", 0},
      {"disconnect", Start::kDisconnect, 0, wire::cmd::kDisconnect, 0, "Disconnecting...   ",
       sendingError, 0, false},
  };
}

// Notes that an about box came up, even one that closed again before a
// modal driver's poll could see it.
class AboutBoxShown : public QObject {
 public:
  AboutBoxShown() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<AboutBox*>(object)) shown = true;
    return false;
  }
  bool shown = false;
};

class UnplugTest : public PortFolderWindowTest {
 protected:
  void SetUp() override {
    PortFolderWindowTest::SetUp();
    window.SetReplyTimeouts([](CommandCode) { return kLongWaitMs; });
  }

  void Begin(const Case& c) {
    switch (c.start) {
      case Start::kButton:
        QTest::mouseClick(qobject_cast<QPushButton*>(window.Control(c.button)), Qt::LeftButton);
        break;
      case Start::kReadAll:
        window.MenuAction(menu::kReadAll)->trigger();
        break;
      case Start::kWriteAll:
        window.MenuAction(menu::kWriteAll)->trigger();
        break;
      case Start::kAboutBox:
        window.MenuAction(menu::kAbout)->trigger();
        break;
      case Start::kConnect:
        ConnectThroughPortDialog(window, path_);
        break;
      case Start::kDisconnect:
        window.MenuAction(menu::kDisconnect)->trigger();
        break;
    }
  }

  // Runs `c` against the device on `path_`, connected first unless the case
  // is the connect. `arm` readies the device's fault before the case starts;
  // `goAway` runs once the broken request's progress line is out.
  void RunBroken(const Case& c, const std::function<void()>& arm,
                 const std::function<void()>& goAway) {
    if (c.start != Start::kConnect) {
      ASSERT_TRUE(ConnectThroughPortDialog(window, path_));
      ASSERT_TRUE(WaitIdle());
      ASSERT_EQ(window.portName(), path_);
    }
    if (c.start == Start::kWriteAll) {
      // What a person writes back is what was read.
      window.MenuAction(menu::kReadAll)->trigger();
      ASSERT_TRUE(WaitIdle());
    }
    arm();
    const MenuState before = MenuShown(window);
    // The about box comes up once its queries have ended: "ОК" closes it,
    // unless the device change does so first.
    ModalDriver<AboutBox> aboutBox([](AboutBox& box) { box.accept(); });
    AboutBoxShown aboutBoxShown;
    const std::size_t mark = window.LogText().size();
    Begin(c);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return LogSince(mark).find(c.progress) != std::string::npos; }, 10000));
    QElapsedTimer sinceGone;
    goAway();
    sinceGone.start();
    ASSERT_TRUE(WaitIdle(kLongWaitMs + 5000));
    const qint64 tookMs = sinceGone.elapsed();
    if (c.timed) {
      EXPECT_LT(tookMs, kAtOnceMs) << "the operation sat out its wait";
    }

    // Then the device change: a failed connect leaves no connection to lose.
    const bool connected = c.start != Start::kConnect;
    if (connected) {
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return LogSince(mark).find(kPortClosed) != std::string::npos; }, 10000));
    }
    if (c.start == Start::kAboutBox) {
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return aboutBoxShown.shown && !QApplication::activeModalWidget() && !window.busy();
          },
          10000));
    }
    QTest::qWait(50);
    ExpectLog(c, LogSince(mark), connected);
    EXPECT_EQ(window.portName(), "");
    EXPECT_EQ(channel.IsOpen(), !connected) << "a failed connect keeps its port open";
    ExpectMenu(window, connected ? kStartUp : before);
  }

  void ExpectLog(const Case& c, const std::string& log, bool connected) {
    std::vector<std::string> lines = LogLines(log);
    if (connected) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), kPortClosed);
      lines.pop_back();
    }
    const auto broken = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(c.progress);
    });
    ASSERT_NE(broken, lines.end()) << log;
    EXPECT_EQ(*broken, std::string(c.progress) + std::string(c.brokenLines)) << log;
    for (auto it = lines.begin(); it != broken; ++it) {
      EXPECT_TRUE(it->ends_with("success.\r\n")) << *it;
    }
    EXPECT_EQ(lines.end() - broken - 1, c.failedAfter) << log;
    for (auto it = broken + 1; it != lines.end(); ++it) {
      EXPECT_TRUE(it->ends_with("   cmd sending error.\r\n")) << *it;
    }
  }

  // A device plugged in again is found and connected as any other.
  void ExpectReconnect() {
    auto again = StartSimulator();
    ASSERT_TRUE(again);
    const std::size_t mark = window.LogText().size();
    ASSERT_TRUE(ConnectThroughPortDialog(window, again->portPath()));
    ASSERT_TRUE(WaitIdle());
    const std::string connected = OpenLine(again->portPath()) + "Connecting...   success.\r\n";
    EXPECT_EQ(LogSince(mark), connected);
    ExpectMenu(window, kConnected);
    ASSERT_TRUE(window.RunButton(1113));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(LogSince(mark), connected + "Getting APN...   success.\r\n");
    window.MenuAction(menu::kDisconnect)->trigger();
    ASSERT_TRUE(WaitIdle());
    again->Stop();
  }

  std::string path_;
};

TEST_F(UnplugTest, TheDeviceUnpluggedMidReplyEndsEveryKindOfOperationAtOnce) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    auto sim = StartSimulator();
    ASSERT_TRUE(sim);
    path_ = sim->portPath();
    RunBroken(
        c,
        [&] {
          sim->faults().Add(c.code, Fault{FaultKind::kUnplug, std::nullopt, c.frame});
        },
        [] {});
    ExpectReconnect();
  }
}

TEST_F(UnplugTest, TheSimulatorKilledMidReplyEndsEveryKindOfOperationAtOnce) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // 400 ms between the bytes of the broken reply: it is still coming in
    // when the program is killed.
    QProcess program;
    path_ = StartSimProgram(
        program,
        {"--fault", QStringLiteral("0x%1:gap:400:%2").arg(c.code, 4, 16, QChar('0')).arg(c.frame)});
    ASSERT_FALSE(path_.empty());
    RunBroken(
        c, [] {},
        [&] {
          QTest::qWait(600);
          program.kill();
          program.waitForFinished(5000);
        });
    ExpectReconnect();
  }
}

}  // namespace
}  // namespace tarvo::ui
