// The main window's menu bar as data: popups, item ids, captions ("&" marks
// the access key) and whether each item is enabled when the window opens.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tarvo::ui {

namespace menu {
inline constexpr int kOpen = 32779;    // never enabled
inline constexpr int kSaveAs = 32780;  // never enabled
inline constexpr int kExit = 32781;
inline constexpr int kSelectPort = 32782;
inline constexpr int kConnect = 32783;
inline constexpr int kDisconnect = 32784;
inline constexpr int kReadAll = 32785;
inline constexpr int kWriteAll = 32786;
inline constexpr int kClear = 32787;
inline constexpr int kAbout = 32789;
// Off where the history is not built; the history enables them.
inline constexpr int kDeviceHistory = 32800;
inline constexpr int kHistorySettings = 32801;
// The station; off where the history (which keeps its pool) is not built.
inline constexpr int kStation = 32820;
}  // namespace menu

struct MenuItem {
  int id;
  std::string_view caption;
  bool enabledAtStart;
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
