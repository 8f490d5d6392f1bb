#include "ui/menu_table.h"

#include <array>

namespace tarvo::ui {
namespace {

constexpr std::array kFile{
    MenuItem{menu::kOpen, "Открыть", false},
    MenuItem{menu::kSaveAs, "Сохранить как...", false},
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

}  // namespace

std::span<const MenuPopup> MenuBar() {
  return kMenuBar;
}

}  // namespace tarvo::ui
