// The about box: its template, the six version queries run on the window's
// worker before it shows, how it ends, and closing when the device's port
// goes while it is open.
#include "ui/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/device_change_notifier.h"
#include "ui/window_fixture.h"

namespace tarvo::ui {
namespace {

// One text for each of the six labels, in the order the box shows them as labels 10001 to 10006.
// The WiFi text carries markup, so the plain-text check on label 10005 below has something to
// catch.
const protocol::VersionLabels kSomeLabels{"FW: 1.2", "GSM: ",          "LBLE: unknown.",
                                          "GNSS: 5", "WiFi: <b>3</b>", "XNB: 1.0.2"};

// Runs the six queries as the window runs every operation, and hands back
// the labels.
protocol::VersionLabels QueryOnTheWorker(MainWindow& window) {
  // Shared with the worker's closure, which fills it. The caller reads it only after the
  // completion callback has set done.
  auto result = std::make_shared<protocol::VersionsResult>();
  bool done = false;
  EXPECT_TRUE(window.RunOperation(
      [result](protocol::OperationContext& ctx) { *result = protocol::QueryVersions(ctx); },
      [&done] { done = true; }));
  // qWaitFor keeps processing events for up to ten seconds, so the completion callback can run and
  // set done.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
  return result->labels;
}

TEST(AboutBox, ShowsItsTemplateWithTheLabelsGiven) {
  AboutBox box(kSomeLabels, {});
  box.show();
  EXPECT_EQ(box.windowTitle(), "О программе tarvoConfig");
  EXPECT_EQ(box.Label(10000)->text(), "tarvoConfig 4.3.7");
  // Label 10001 + i shows kSomeLabels[i], without word wrap, and has its own number as its
  // accessible description.
  for (int i = 0; i < 6; ++i) {
    QLabel* label = box.Label(10001 + i);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), kSomeLabels[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->accessibleDescription(), QString::number(10001 + i));
  }
  EXPECT_EQ(box.Label(10005)->textFormat(), Qt::PlainText) << "a device's text is no markup";
  EXPECT_EQ(box.okButton().text(), "ОК");
}

TEST(AboutBox, OkEscAndTheCloseBoxEndItWithOne) {
  // Way 0 clicks OK, way 1 presses Esc and way 2 closes the window. Each ends the box with result
  // 1, the same as OK.
  for (int way = 0; way < 3; ++way) {
    AboutBox box(kSomeLabels, {});
    box.show();
    if (way == 0) QTest::mouseClick(&box.okButton(), Qt::LeftButton);
    if (way == 1) QTest::keyClick(&box, Qt::Key_Escape);
    if (way == 2) box.close();
    EXPECT_EQ(box.result(), 1) << way;
    EXPECT_FALSE(box.isVisible()) << way;
  }
}

TEST_F(ConnectedWindowTest, AboutBoxShowsTheSimulatedDevicesVersions) {
  const std::size_t mark = window.LogText().size();
  const protocol::VersionLabels labels = QueryOnTheWorker(window);
  EXPECT_EQ(LogSince(mark),
            "Get SW version...   success.\r\n"
            "Get GSM version...   success.\r\n"
            "Get LBLE version...   success.\r\n"
            "Get GNSS version...   success.\r\n"
            "Get WiFi version...   success.\r\n"
            "Get XNB version...   success.\r\n");
  // Run shows the box modally and only returns when it ends. Queued before the call, this fires
  // once the box's event loop runs, finds the box as the active modal widget, checks two labels
  // and presses OK.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Label(10001)->text(), "FW: 4.3.7");
    EXPECT_EQ(box->Label(10006)->text(), "XNB: XNB 1.0.2");
    QTest::mouseClick(&box->okButton(), Qt::LeftButton);
  });
  // Run hands back the box's result, here the 1 from the OK press above.
  EXPECT_EQ(AboutBox::Run(labels, &window, {}), 1);
}

TEST_F(WindowTest, AboutBoxWithoutAPortShowsSixFailuresAndStaysAtADeviceChange) {
  const protocol::VersionLabels labels = QueryOnTheWorker(window);
  EXPECT_EQ(window.LogText(),
            "Get SW version...   cmd sending error.\r\n"
            "Get GSM version...   cmd sending error.\r\n"
            "Get LBLE version...   cmd sending error.\r\n"
            "Get GNSS version...   cmd sending error.\r\n"
            "Get WiFi version...   cmd sending error.\r\n"
            "Get XNB version...   cmd sending error.\r\n");
  // Records whether the box ever asked if the port is present. With no port chosen it must not
  // ask, and the notice leaves the box open.
  bool asked = false;
  AboutBox box(labels, {&window.deviceChanges(), window.portName(), [&](const std::string&) {
                          asked = true;
                          return false;
                        }});
  box.show();
  EXPECT_EQ(box.Label(10004)->text(), "GNSS: unknown.");
  window.deviceChanges().Notify();
  EXPECT_TRUE(box.isVisible());
  EXPECT_FALSE(asked) << "no port chosen: nothing to look for";
}

TEST_F(ConnectedWindowTest, AboutBoxClosesWithZeroWhenThePortGoes) {
  bool present = true;
  // The window and the box get presence checks over the same flag, so one notice is judged alike
  // by both.
  window.SetPortPresenceCheck([&](const std::string&) { return present; });
  AboutBox box(protocol::InitialVersionLabels(),
               {&window.deviceChanges(), window.portName(),
                [&](const std::string& name) { return present && name == sim->portPath(); }});
  box.show();
  window.deviceChanges().Notify();
  EXPECT_TRUE(box.isVisible()) << "the port is still there";

  // The flag is cleared and the simulator stopped before the notice, so both checks find the port
  // gone.
  present = false;
  sim->Stop();
  window.deviceChanges().Notify();
  EXPECT_FALSE(box.isVisible());
  // A box closed because its port went ends with 0, unlike the 1 of OK, Esc and the close box.
  EXPECT_EQ(box.result(), 0);
  EXPECT_EQ(window.portName(), "") << "the window handled the same notice";
}

}  // namespace
}  // namespace tarvo::ui
