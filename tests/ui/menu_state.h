// What the menu and the device buttons offer in each connection state.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "ui/main_window.h"
#include "ui/menu_table.h"

namespace tarvo::ui {

// Which of "Выбрать COM-порт...", "Подключить устройство", "Отключить
// устройство", "Считать настройки" and "Загрузить настройки" are enabled, and
// whether the device buttons are.
struct MenuState {
  std::array<bool, 5> items;
  bool deviceButtons;
};
inline constexpr MenuState kStartUp{{true, false, false, false, false}, false};
inline constexpr MenuState kConnected{{false, false, true, true, true}, true};
inline constexpr MenuState kDisconnected{{true, true, false, false, false}, false};

inline constexpr std::array<int, 5> kSwitchedItems{
    menu::kSelectPort, menu::kConnect, menu::kDisconnect, menu::kReadAll, menu::kWriteAll};

// What the window offers now.
inline MenuState MenuShown(const MainWindow& window) {
  MenuState shown{};
  for (std::size_t i = 0; i < kSwitchedItems.size(); ++i) {
    shown.items[i] = window.MenuAction(kSwitchedItems[i])->isEnabled();
  }
  shown.deviceButtons = window.Control(window.DeviceButtons().front())->isEnabled();
  return shown;
}

inline void ExpectMenu(MainWindow& window, const MenuState& state) {
  for (int id : {menu::kOpen, menu::kSaveAs, menu::kExit, menu::kClear, menu::kAbout}) {
    EXPECT_TRUE(window.MenuAction(id)->isEnabled()) << id;
  }
  // The comparison reads the device as "Считать настройки" does.
  EXPECT_EQ(window.MenuAction(menu::kCompare)->isEnabled(), state.items[3]);
  for (std::size_t i = 0; i < kSwitchedItems.size(); ++i) {
    EXPECT_EQ(window.MenuAction(kSwitchedItems[i])->isEnabled(), state.items[i])
        << kSwitchedItems[i];
  }
  for (protocol::ControlId id : window.DeviceButtons()) {
    EXPECT_EQ(window.Control(id)->isEnabled(), state.deviceButtons) << id;
  }
}

}  // namespace tarvo::ui
