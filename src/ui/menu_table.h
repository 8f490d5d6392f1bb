// The main window's menu bar as data: popups, item ids, captions ("&" marks
// the access key) and whether each item is enabled when the window opens.
// The captions are Russian, marked QT_TRANSLATE_NOOP("Menu", ...); the
// window shows them translated (text_context::kMenu).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tarvo::ui {

namespace menu {
inline constexpr int kOpen = 32779;
inline constexpr int kSaveAs = 32780;
inline constexpr int kExit = 32781;
inline constexpr int kSelectPort = 32782;
inline constexpr int kConnect = 32783;
inline constexpr int kDisconnect = 32784;
inline constexpr int kReadAll = 32785;
inline constexpr int kWriteAll = 32786;
inline constexpr int kClear = 32787;
inline constexpr int kAbout = 32789;
inline constexpr int kWriteChanged = 32790;  // connected, with changes the device has not got
inline constexpr int kCompare = 32791;       // connected
inline constexpr int kRecentFiles = 32792;   // a submenu of the files opened or saved last
// Off where the history is not built; the history enables them.
inline constexpr int kDeviceHistory = 32800;
inline constexpr int kHistorySettings = 32801;
// "Язык / Language", the same in every language: a submenu of the languages
// (MainWindow::OfferLanguages).
inline constexpr int kLanguage = 32810;
// The station; off where the history (which keeps its pool) is not built.
inline constexpr int kStation = 32820;
}  // namespace menu

struct MenuItem {
  int id;
  std::string_view caption;
  bool enabledAtStart;
  std::string_view shortcut = {};  // as QKeySequence reads it
};

struct MenuPopup {
  std::string_view caption;
  std::span<const MenuItem> items;
};

std::span<const MenuPopup> MenuBar();

// The connection as the menu shows it. The window keeps no flag for it: the
// port name tells whether a connection stands, and each command that moves
// between these states switches the menu as the table says.
enum class Connection {
  kNone,          // at start-up, and after the port disappeared
  kConnected,     // Connect succeeded
  kDisconnected,  // Disconnect succeeded; "Подключить устройство" stays on
};

// The items switched at run time, in the order of ConnectionMenu::enabled.
inline constexpr std::array<int, 5> kConnectionItems{
    menu::kSelectPort, menu::kConnect, menu::kDisconnect, menu::kReadAll, menu::kWriteAll};

struct ConnectionMenu {
  Connection connection;
  std::array<bool, kConnectionItems.size()> enabled;
  bool deviceButtons;
};

const ConnectionMenu& MenuFor(Connection connection);

}  // namespace tarvo::ui
