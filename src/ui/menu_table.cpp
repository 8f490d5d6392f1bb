#include "ui/menu_table.h"

#include <QtGlobal>
#include <array>

namespace tarvo::ui {
namespace {

constexpr std::array kFile{
    MenuItem{menu::kOpen, "Открыть", false},
    MenuItem{menu::kSaveAs, "Сохранить как...", false},
    MenuItem{menu::kDeviceHistory, QT_TRANSLATE_NOOP("Menu", "История устройства..."), false},
    MenuItem{menu::kHistorySettings, QT_TRANSLATE_NOOP("Menu", "Настройки истории..."), false},
    MenuItem{menu::kStation, QT_TRANSLATE_NOOP("Menu", "Режим станции..."), false},
    MenuItem{menu::kExit, "Вы&ход", true},
};

constexpr std::array kConfigure{
    MenuItem{menu::kSelectPort, "Выбрать COM-порт...", true},
    MenuItem{menu::kConnect, "Подключить устройство", false},
    MenuItem{menu::kDisconnect, "Отключить устройство", false},
    MenuItem{menu::kReadAll, "Считать настройки", false},
    MenuItem{menu::kWriteAll, "Загрузить настройки", false},
    MenuItem{menu::kClear, "Очистить", true},
};

constexpr std::array kHelp{
    MenuItem{menu::kAbout, "&О программе...", true},
};

constexpr std::array kMenuBar{
    MenuPopup{"&Файл", kFile},
    MenuPopup{"Конфигурирование", kConfigure},
    MenuPopup{"&Справка", kHelp},
};

//                        select port, connect, disconnect, read all, write all
constexpr std::array kConnectionMenus{
    ConnectionMenu{Connection::kNone, {true, false, false, false, false}, false},
    ConnectionMenu{Connection::kConnected, {false, false, true, true, true}, true},
    ConnectionMenu{Connection::kDisconnected, {true, true, false, false, false}, false},
};

}  // namespace

const ConnectionMenu& MenuFor(Connection connection) {
  for (const ConnectionMenu& row : kConnectionMenus) {
    if (row.connection == connection) return row;
  }
  return kConnectionMenus.front();
}

std::span<const MenuPopup> MenuBar() {
  return kMenuBar;
}

}  // namespace tarvo::ui
