/*
 * Builds a checkable menu with exclusive entries, one per language, each identified by its code in
 * objectName. Triggering an entry goes through LanguageSwitch::Choose. The check marks are then
 * reset from the switch's current language, not from the entry that was clicked.
 */
#include "ui/language_menu.h"

#include <QActionGroup>

namespace tarvo::ui {
namespace {

QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void CheckCurrent(const QMenu& menu, std::string_view current) {
  for (QAction* entry : menu.actions()) entry->setChecked(entry->objectName() == Qs(current));
}

}  // namespace

QMenu* MakeLanguageMenu(LanguageSwitch& languages, QWidget* parent) {
  auto* menu = new QMenu(parent);
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (const Language& language : kLanguages) {
    QAction* entry = menu->addAction(Qs(language.name));
    entry->setObjectName(Qs(language.code));
    entry->setCheckable(true);
    group->addAction(entry);
    QObject::connect(entry, &QAction::triggered, menu, [menu, &languages, code = language.code] {
      languages.Choose(code);
      // A translation that could not be loaded leaves the old language on.
      CheckCurrent(*menu, languages.current());
    });
  }
  CheckCurrent(*menu, languages.current());
  // Synced again each time the menu opens, so a language applied elsewhere still shows checked.
  QObject::connect(menu, &QMenu::aboutToShow, menu,
                   [menu, &languages] { CheckCurrent(*menu, languages.current()); });
  return menu;
}

}  // namespace tarvo::ui
