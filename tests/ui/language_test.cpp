// The window's languages: where the start language comes from, the window
// in English naming nothing in Russian, and switching at run time, which
// sets every text again and keeps the values, the log and the page.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <sstream>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "protocol/control_inventory.h"
#include "protocol/versions.h"
#include "ui/about_box.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/menu_table.h"
#include "ui/port_dialog.h"
#include "ui/window_fixture.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

bool HasCyrillic(const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

// Every text of `top` and its children a person sees or hears, keyed by
// where it is (the control id where there is one, else the place in the
// widget tree, which is the same for two windows built alike).
using Texts = std::map<std::string, std::string>;
Texts TextsOf(QWidget& top) {
  Texts texts;
  texts["title"] = top.windowTitle().toStdString();
  int n = 0;
  for (QWidget* w : top.findChildren<QWidget*>()) {
    QString id = w->accessibleDescription();
    if (id.isEmpty()) id = w->objectName();
    const std::string key =
        id.isEmpty() ? w->metaObject()->className() + std::to_string(n++) : id.toStdString();
    auto text = [&](const char* what, const QString& shown) {
      texts[key + " " + what] = shown.toStdString();
    };
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w)) {
      text("name", accessible->text(QAccessible::Name));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text("text", button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) text("text", label->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) text("title", group->title());
    if (auto* menu = qobject_cast<QMenu*>(w)) text("title", menu->title());
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        text(("tab " + std::to_string(i)).c_str(), tabs->tabText(i));
    }
  }
  n = 0;
  for (QAction* action : top.findChildren<QAction*>()) {
    texts["action " + action->objectName().toStdString() + " " + std::to_string(n++)] =
        action->text().toStdString();
  }
  return texts;
}

// The language item and its entries name the languages in their own words.
bool IsLanguageChoice(const std::string& key) {
  const std::string item = std::to_string(menu::kLanguage);
  return key.starts_with(item + " ") || key.starts_with("action " + item + " ") ||
         key.starts_with("action ru ");
}

// The texts that differ, one a line: "key: first | second".
std::string Differences(const Texts& first, const Texts& second) {
  std::ostringstream found;
  for (const auto& [key, text] : first) {
    const auto other = second.find(key);
    if (other == second.end()) {
      found << key << ": " << text << " | (none)\n";
    } else if (other->second != text) {
      found << key << ": " << text << " | " << other->second << "\n";
    }
  }
  for (const auto& [key, text] : second) {
    if (!first.contains(key)) found << key << ": (none) | " << text << "\n";
  }
  return found.str();
}

std::string Russian(const Texts& texts) {
  std::ostringstream found;
  for (const auto& [key, text] : texts) {
    if (HasCyrillic(text) && !IsLanguageChoice(key)) found << key << ": " << text << "\n";
  }
  return found.str();
}

// What the person entered or the device left: every control's value.
std::string Values(protocol::Form& form) {
  std::ostringstream values;
  for (const auto& control : protocol::ControlInventory()) {
    values << control.id << "=" << form.Text(control.id) << "," << form.IsChecked(control.id) << ","
           << form.Selection(control.id) << ";";
  }
  return values.str();
}

// Values of every kind, a log, a page other than the first. A list and the
// tab bar are named by what they show.
void Fill(MainWindow& window) {
  protocol::Form& form = window.form();
  for (const auto& control : protocol::ControlInventory()) {
    form.SetText(control.id, "12AB");
    form.SetChecked(control.id, true);
    form.Select(control.id, 1);
  }
  window.AppendLog("Connecting...   success.\r\nGetting APN...   ");
  window.tabBar().setCurrentIndex(6);
}

class LanguageTest : public ::testing::Test {
 protected:
  // The window hears of a language change through posted events.
  static void Settle() {
    for (int i = 0; i < 2; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  }

  std::unique_ptr<MainWindow> OpenWindow() {
    auto window = std::make_unique<MainWindow>(channel, link);
    window->OfferLanguages(languages);
    window->show();
    return window;
  }

  void Choose(MainWindow& window, const char* code) {
    QAction* entry = window.MenuAction(menu::kLanguage)->menu()->findChild<QAction*>(code);
    ASSERT_NE(entry, nullptr) << code;
    entry->trigger();
    Settle();
    EXPECT_EQ(languages.current(), code);
  }

  QTemporaryDir folder;
  QSettings preferences{folder.filePath("tarvoConfig.conf"), QSettings::IniFormat};
  // Destroyed before the other tests of the program run: they see Russian.
  LanguageSwitch languages{preferences};
  link::SerialChannel channel;
  link::DeviceLink link{channel};
};

TEST_F(LanguageTest, StartsInTheLanguageAskedForElseTheOneChosenElseTheSystems) {
  const struct {
    const char* override;
    const char* remembered;  // nullptr: none
    QLocale locale;
    std::string_view expected;
  } cases[] = {
      {"", nullptr, QLocale(QLocale::Russian, QLocale::Russia), "ru"},
      {"", nullptr, QLocale(QLocale::Russian, QLocale::Belarus), "ru"},
      {"", nullptr, QLocale(QLocale::English, QLocale::UnitedStates), "en"},
      {"", nullptr, QLocale(QLocale::German), "en"},
      {"", nullptr, QLocale::c(), "en"},  // LANG=C
      {"", "ru", QLocale::c(), "ru"},
      {"", "en", QLocale(QLocale::Russian), "en"},
      {"", "klingon", QLocale(QLocale::Russian), "ru"},
      {"en", "ru", QLocale(QLocale::Russian), "en"},
      {" RU", "en", QLocale::c(), "ru"},
      {"fr", "en", QLocale(QLocale::Russian), "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.override) + " / " + (c.remembered ? c.remembered : "-") + " / " +
                 c.locale.name().toStdString());
    preferences.remove("language");
    if (c.remembered) preferences.setValue("language", c.remembered);
    EXPECT_EQ(StartLanguage(preferences, c.override, c.locale), c.expected);
  }
}

// An edit's context menu and the file dialog are Qt's own: in Russian from
// the system's translation of Qt (qt6-translations-l10n, which
// scripts/bootstrap installs), in English as Qt writes them.
TEST_F(LanguageTest, QtsOwnTextsFollowTheLanguage) {
  const auto undo = [] { return QLineEdit::tr("&Undo"); };
  ASSERT_EQ(undo(), "&Undo");
  ASSERT_TRUE(languages.Apply("ru"));
  EXPECT_EQ(undo(), "&Отменить действие");
  ASSERT_TRUE(languages.Apply("en"));
  EXPECT_EQ(undo(), "&Undo");
  ASSERT_TRUE(languages.Apply("ru"));
  EXPECT_EQ(undo(), "&Отменить действие");
}

TEST_F(LanguageTest, InEnglishNothingButTheLanguageItemIsNamedInRussian) {
  ASSERT_TRUE(languages.Apply("en"));
  const auto window = OpenWindow();
  const Texts texts = TextsOf(*window);
  EXPECT_EQ(Russian(texts), "");
  // Not vacuous: the texts are the translation's.
  EXPECT_EQ(window->MenuAction(menu::kSelectPort)->text(), "Select COM port...");
  EXPECT_EQ(texts.at("1113 name"), "Read: Name (APN):");
  EXPECT_EQ(texts.at("1112 name"), "Name (APN):") << "an edit is named by its label";

  std::string portName;
  PortDialog dialog(
      {channel, portName, window->form(), [] { return std::vector<ports::SerialPort>{}; }}, nullptr,
      window.get());
  EXPECT_EQ(Russian(TextsOf(dialog)), "");
  EXPECT_EQ(dialog.windowTitle(), "Select COM Port");
  AboutBox about(protocol::VersionLabels{}, {}, window.get());
  EXPECT_EQ(Russian(TextsOf(about)), "");
  EXPECT_EQ(about.windowTitle(), "About tarvoConfig");
}

TEST_F(LanguageTest, SwitchingBackAndForthSetsEveryTextAgainAndKeepsTheValues) {
  const auto window = OpenWindow();

  Fill(*window);
  const Texts russian = TextsOf(*window);
  EXPECT_NE(Russian(russian), "");
  protocol::Form& form = window->form();
  const std::string values = Values(form);
  const std::string log = window->LogText();

  Choose(*window, "en");
  const Texts english = TextsOf(*window);
  EXPECT_EQ(Russian(english), "");
  EXPECT_EQ(preferences.value("language").toString(), "en");
  {
    // Set again, every text reads as in a window opened in English.
    const auto fresh = OpenWindow();
    Fill(*fresh);
    EXPECT_EQ(Differences(TextsOf(*fresh), english), "");
  }
  EXPECT_EQ(Values(form), values);
  EXPECT_EQ(window->LogText(), log);
  EXPECT_EQ(window->CurrentPage(), 6);

  Choose(*window, "ru");
  EXPECT_EQ(Differences(TextsOf(*window), russian), "");
  EXPECT_EQ(preferences.value("language").toString(), "ru");
  EXPECT_EQ(Values(form), values);
  EXPECT_EQ(window->LogText(), log);
  EXPECT_EQ(window->CurrentPage(), 6);
}

// Every control of every page at least as large as it asks to be: no
// caption cut or elided. Edits and lists show what fits.
std::string CutControls(MainWindow& window) {
  std::ostringstream cut;
  for (int page = 0; page < window.tabBar().count(); ++page) {
    window.tabBar().setCurrentIndex(page);
    QApplication::processEvents();
    for (ControlId id : PageMembers(Pages()[static_cast<std::size_t>(page)])) {
      QWidget* control = window.Control(id);
      if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) continue;
      if (control->width() < control->sizeHint().width() ||
          control->height() < control->sizeHint().height()) {
        cut << id << " ";
      }
    }
  }
  window.tabBar().setCurrentIndex(0);
  return cut.str();
}

TEST_F(LanguageTest, BothLanguagesFitTheWindowWhichKeepsItsSize) {
  const auto window = OpenWindow();
  QApplication::processEvents();
  const QSize russian = window->size();
  EXPECT_EQ(CutControls(*window), "");

  Choose(*window, "en");
  QApplication::processEvents();
  const QSize english = window->size();
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "still sized by its layout";
  EXPECT_EQ(CutControls(*window), "");
  // The English texts are no longer: the window is not more than a few
  // percent larger, in either direction.
  EXPECT_LE(english.width(), russian.width() * 103 / 100)
      << english.width() << " " << russian.width();
  EXPECT_LE(english.height(), russian.height() * 103 / 100);
  EXPECT_GE(english.width(), russian.width() * 90 / 100);
}

}  // namespace
}  // namespace tarvo::ui
