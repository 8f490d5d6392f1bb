// The window as built: pages, start-up state, page switching, the log,
// accessibility names and ids, and a size that cuts no caption.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <set>

#include "protocol/control_inventory.h"
#include "ui/menu_table.h"
#include "ui/window_fixture.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

using protocol::ControlKind;

// Merges the members of every page into one set, so a control listed on two pages counts once, and
// the sorted set can be compared directly with a braced list of ids.
std::set<ControlId> AllPageControls() {
  std::set<ControlId> ids;
  for (const Page& page : Pages()) {
    for (ControlId id : PageMembers(page)) ids.insert(id);
  }
  return ids;
}

class MainWindowTest : public WindowTest {
 protected:
  // A control counts as visible only when it and all its parents are shown, so controls on pages
  // other than the current one drop out; this is how the tests tell which page is on screen.
  std::set<ControlId> VisibleControls() {
    std::set<ControlId> visible;
    for (ControlId id : AllPageControls()) {
      if (window.Control(id)->isVisible()) visible.insert(id);
    }
    return visible;
  }
};

TEST_F(MainWindowTest, StartsOnTheFirstPageWithAnEmptyLog) {
  EXPECT_EQ(window.windowTitle(), "tarvoConfig");
  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_EQ(window.tabBar().count(), 11);
  // On start-up only the three controls of page 0 (600, 601, 602) are visible, out of the 11 tabs.
  EXPECT_EQ(VisibleControls(), (std::set<ControlId>{600, 601, 602}));
  EXPECT_EQ(window.LogText(), "");
  EXPECT_EQ(window.portName(), "");
  EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(MainWindowTest, DeviceButtonsStartDisabledWhileInputsStayUsable) {
  // The size is checked first so the loops below cannot pass on an empty list.
  ASSERT_EQ(window.DeviceButtons().size(), 99u);
  for (ControlId id : window.DeviceButtons()) {
    EXPECT_FALSE(Get<QPushButton>(id).isEnabled()) << id;
  }
  // Inputs stay enabled even while the device buttons are off, so values can be entered before
  // connecting.
  for (const auto& control : protocol::ControlInventory()) {
    EXPECT_TRUE(window.Control(control.id)->isEnabled()) << control.id;
  }
  // Enabling and then disabling again shows that the buttons follow each call, not just the
  // start-up state.
  window.EnableDeviceButtons();
  for (ControlId id : window.DeviceButtons()) EXPECT_TRUE(Get<QPushButton>(id).isEnabled()) << id;
  window.DisableDeviceButtons();
  for (ControlId id : window.DeviceButtons()) EXPECT_FALSE(Get<QPushButton>(id).isEnabled()) << id;
}

TEST_F(MainWindowTest, InputsStartEmptyAndListsWithTheirRows) {
  for (const auto& control : protocol::ControlInventory()) {
    SCOPED_TRACE(control.id);
    switch (control.kind) {
      case ControlKind::kEdit:
        EXPECT_EQ(Get<QLineEdit>(control.id).text(), "");
        break;
      case ControlKind::kCheckbox:
        EXPECT_FALSE(Get<QCheckBox>(control.id).isChecked());
        break;
      // The braces give `list` its own scope, which a declaration inside a case label needs.
      case ControlKind::kList: {
        auto& list = Get<QComboBox>(control.id);
        ASSERT_EQ(list.count(), static_cast<int>(control.rows.size()));
        for (int row = 0; row < list.count(); ++row) {
          EXPECT_EQ(list.itemText(row).toStdString(), control.rows[static_cast<std::size_t>(row)]);
        }
        // Each list starts on the row the inventory gives as its initial selection, not always on
        // row 0.
        EXPECT_EQ(list.currentIndex(), control.initialSelection);
        EXPECT_FALSE(list.isEditable());
        break;
      }
    }
  }
  // The tag RSSI list, row r standing for 128 - r dB.
  auto& rssi = Get<QComboBox>(1533);
  ASSERT_EQ(rssi.count(), 257);
  EXPECT_EQ(rssi.itemText(0), " ");
  EXPECT_EQ(rssi.itemText(1), "127 dB");
  EXPECT_EQ(rssi.itemText(128), "0 dB");
  EXPECT_EQ(rssi.itemText(256), "-128 dB");
  EXPECT_EQ(rssi.currentIndex(), 0);
}

TEST_F(MainWindowTest, MenuStartsWithOnlyFilesPortChoiceClearExitAndAboutEnabled) {
  const std::set<int> enabled{menu::kOpen,       menu::kSaveAs, menu::kExit,
                              menu::kSelectPort, menu::kClear,  menu::kAbout};
  for (int id : {menu::kOpen, menu::kSaveAs, menu::kRecentFiles, menu::kExit, menu::kSelectPort,
                 menu::kConnect, menu::kDisconnect, menu::kReadAll, menu::kWriteAll,
                 menu::kWriteChanged, menu::kCompare, menu::kClear, menu::kAbout}) {
    ASSERT_NE(window.MenuAction(id), nullptr) << id;
    // An item is expected to be enabled only if it is in `enabled`, so kConnect, kRecentFiles and
    // the read and write items must start disabled.
    EXPECT_EQ(window.MenuAction(id)->isEnabled(), enabled.count(id) == 1) << id;
  }
  // The window starts in Russian, and the `&` marks the Alt mnemonic.
  EXPECT_EQ(window.MenuAction(menu::kExit)->text(), "Вы&ход");
}

TEST_F(MainWindowTest, SwitchingPagesShowsExactlyTheNewPage) {
  window.tabBar().setCurrentIndex(6);
  EXPECT_EQ(window.CurrentPage(), 6);
  // Page 6 is the fullest page checked here, with 51 visible controls.
  EXPECT_EQ(VisibleControls().size(), 51u);
  window.tabBar().setCurrentIndex(9);
  EXPECT_EQ(window.CurrentPage(), 9);
  EXPECT_EQ(VisibleControls(), (std::set<ControlId>{1900, 1901, 1902}));
  // Selecting the selected tab changes nothing.
  window.tabBar().setCurrentIndex(9);
  EXPECT_EQ(window.CurrentPage(), 9);
  EXPECT_EQ(VisibleControls(), (std::set<ControlId>{1900, 1901, 1902}));
}

// AppendLog adds each piece as given, without a line break, so "success." ends up on the line of
// its progress text; a piece that starts with \r\n opens a new line itself.
TEST_F(MainWindowTest, LogCompletesAProgressTextOnItsLine) {
  window.AppendLog("Getting APN...   ");
  window.AppendLog("success.\r\n");
  window.AppendLog("Getting ble aux data...   ");
  window.AppendLog("\r\n   TOKEN error (data is out of range).\r\n");
  window.AppendLog("success.\r\n");
  EXPECT_EQ(window.LogText(),
            "Getting APN...   success.\r\n"
            "Getting ble aux data...   \r\n   TOKEN error (data is out of range).\r\nsuccess.\r\n");
  auto& log = Get<QWidget>(kLogPaneId);
  // The log pane is read-only, so a person cannot edit it.
  EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(&log)->isReadOnly());
}

TEST_F(MainWindowTest, ControlsCarryTheirIdsAndNamesForAutomation) {
  for (ControlId id : AllPageControls()) {
    // accessibleDescription holds the numeric control id for automation; the tab bar (500) and the
    // log pane (501) are not page members, so they are checked on their own.
    EXPECT_EQ(window.Control(id)->accessibleDescription(), QString::number(id));
  }
  EXPECT_EQ(window.tabBar().accessibleDescription(), "500");
  EXPECT_EQ(window.Control(kLogPaneId)->accessibleDescription(), "501");

  struct Named {
    ControlId id;
    const char* name;
  };
  // A button's accessible name is its action ("Считать"/"Установить") joined to the caption of its
  // row, as in the examples below; 2003 is named by its caption alone.
  for (const Named& n :
       {Named{1113, "Считать: Имя (APN):"}, Named{1114, "Установить: Имя (APN):"},
        Named{601, "Считать: мастер"},
        Named{1108, "Считать: Период отправки данных на сервер (10~180сек):"},
        Named{1610, "Считать: Обездвиженность"}, Named{1708, "Установить: Газоанализатор"},
        Named{2028, "Установить: Logs"}, Named{2003, "Звук"}}) {
    EXPECT_EQ(Get<QPushButton>(n.id).accessibleName().toStdString(), n.name);
  }
  // Labels announce their inputs.
  for (auto [label, input] : {std::pair{1111, 1112}, {1002, 1004}, {1231, 1232}, {1615, 1616}}) {
    // Each label's buddy is its input, so assistive tools announce the label text when the input
    // has focus.
    EXPECT_EQ(Get<QLabel>(label).buddy(), window.Control(input)) << label;
  }
}

TEST_F(MainWindowTest, WindowTakesTheSizeItsPagesNeedAndCutsNoCaption) {
  // Equal minimum and maximum sizes mean the window has a fixed size taken from its layout.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  for (int page = 0; page < window.tabBar().count(); ++page) {
    window.tabBar().setCurrentIndex(page);
    QApplication::processEvents();
    for (ControlId id : PageMembers(Pages()[static_cast<std::size_t>(page)])) {
      QWidget* control = window.Control(id);
      // Edits and lists are skipped because they show only what fits; every other control must be
      // at least its size hint, so no caption is cut.
      if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) continue;
      EXPECT_GE(control->width(), control->sizeHint().width()) << id;
      EXPECT_GE(control->height(), control->sizeHint().height()) << id;
    }
  }
}

}  // namespace
}  // namespace tarvo::ui
