/*
 * Holds the menu bar as constant tables. There are three popups of items, each item with its id,
 * translatable caption, whether it starts enabled and an optional shortcut. A second table says
 * which of the five connection items and whether the page buttons are on in each connection state.
 * MenuBar hands out the popups in bar order, and MenuFor looks up the row for a state.
 */
#include "ui/menu_table.h"

#include <QtGlobal>
#include <array>

namespace tarvo::ui {
namespace {

// Only Open, Save As and Exit start enabled, and only Open and Save As carry shortcuts; the recent
// files, history, station and language items start off.
constexpr std::array kFile{
    MenuItem{menu::kOpen, QT_TRANSLATE_NOOP("Menu", "Открыть"), true, "Ctrl+O"},
    MenuItem{menu::kSaveAs, QT_TRANSLATE_NOOP("Menu", "Сохранить как..."), true, "Ctrl+Shift+S"},
    MenuItem{menu::kRecentFiles, QT_TRANSLATE_NOOP("Menu", "Последние файлы"), false},
    MenuItem{menu::kDeviceHistory, QT_TRANSLATE_NOOP("Menu", "История устройства..."), false},
    MenuItem{menu::kHistorySettings, QT_TRANSLATE_NOOP("Menu", "Настройки истории..."), false},
    MenuItem{menu::kStation, QT_TRANSLATE_NOOP("Menu", "Режим станции..."), false},
    // Found in any language, so not translated.
    MenuItem{menu::kLanguage, "Язык / Language", false},
    MenuItem{menu::kExit, QT_TRANSLATE_NOOP("Menu", "Вы&ход"), true},
};

// Of the five items the connection table switches, only port selection starts on, as the kNone row
// sets them; Clear starts on as well.
constexpr std::array kConfigure{
    MenuItem{menu::kSelectPort, QT_TRANSLATE_NOOP("Menu", "Выбрать COM-порт..."), true},
    MenuItem{menu::kConnect, QT_TRANSLATE_NOOP("Menu", "Подключить устройство"), false},
    MenuItem{menu::kDisconnect, QT_TRANSLATE_NOOP("Menu", "Отключить устройство"), false},
    MenuItem{menu::kReadAll, QT_TRANSLATE_NOOP("Menu", "Считать настройки"), false},
    MenuItem{menu::kWriteAll, QT_TRANSLATE_NOOP("Menu", "Загрузить настройки"), false},
    MenuItem{menu::kWriteChanged, QT_TRANSLATE_NOOP("Menu", "Записать изменённые"), false},
    MenuItem{menu::kCompare, QT_TRANSLATE_NOOP("Menu", "Сравнить с устройством..."), false},
    MenuItem{menu::kClear, QT_TRANSLATE_NOOP("Menu", "Очистить"), true},
};

constexpr std::array kHelp{
    MenuItem{menu::kAbout, QT_TRANSLATE_NOOP("Menu", "&О программе..."), true},
};

constexpr std::array kMenuBar{
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "&Файл"), kFile},
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "Конфигурирование"), kConfigure},
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "&Справка"), kHelp},
};

//                        select port, connect, disconnect, read all, write all
constexpr std::array kConnectionMenus{
    ConnectionMenu{Connection::kNone, {true, false, false, false, false}, false},
    ConnectionMenu{Connection::kConnected, {false, false, true, true, true}, true},
    ConnectionMenu{Connection::kDisconnected, {true, true, false, false, false}, false},
};

}  // namespace

// Searches the three rows in turn. A connection value with no row falls back to the first row,
// kNone, which leaves only port selection on and the page buttons off.
const ConnectionMenu& MenuFor(Connection connection) {
  for (const ConnectionMenu& row : kConnectionMenus) {
    if (row.connection == connection) return row;
  }
  return kConnectionMenus.front();
}

// The span views a static array, so it stays valid for as long as the program runs.
std::span<const MenuPopup> MenuBar() {
  return kMenuBar;
}

}  // namespace tarvo::ui
