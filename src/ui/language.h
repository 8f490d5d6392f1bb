// The languages of the window. Its texts are written in Russian; English
// comes from the translation compiled into the program (translations/). The
// program starts in the language TARVOCONFIG_LANGUAGE names ("ru", "en"),
// else in the one last chosen from the menu, else in the system's: Russian
// for a Russian locale, English for any other.
//
//   QSettings& preferences = ...;
//   LanguageSwitch languages(preferences);
//   languages.Apply(StartLanguage(preferences, qgetenv("TARVOCONFIG_LANGUAGE"),
//   QLocale::system()));
//   ...
//   languages.Choose("en");  // from the menu: applied at once and remembered
//
// Applying a language installs or removes the translator; Qt then sends
// QEvent::LanguageChange to every widget, and the window sets its texts
// again (MainWindow::RetranslateUi).
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <array>
#include <string_view>

class QSettings;

namespace tarvo::ui {

struct Language {
  std::string_view code;  // what the preferences and TARVOCONFIG_LANGUAGE hold
  std::string_view name;  // in its own words, the same whatever language is shown
};

// The texts' own language first.
inline constexpr std::array kLanguages{
    Language{"ru", "Русский"},
    Language{"en", "English"},
};
inline constexpr std::string_view kSourceLanguage = "ru";

// The language `code` names, or nullptr.
const Language* FindLanguage(std::string_view code);

// Russian for a locale of the Russian language, English otherwise.
std::string_view LanguageOfLocale(const QLocale& locale);

// Where the language the program starts in comes from, first to last:
// `override` (the environment's TARVOCONFIG_LANGUAGE), the choice remembered
// in `preferences`, the system's `locale`. An override or a remembered value
// that names no language is passed over.
std::string_view StartLanguage(const QSettings& preferences, const QByteArray& override,
                               const QLocale& locale);

class LanguageSwitch {
 public:
  // `preferences` outlives the switch; the choices are remembered there.
  explicit LanguageSwitch(QSettings& preferences);
  ~LanguageSwitch();
  LanguageSwitch(const LanguageSwitch&) = delete;
  LanguageSwitch& operator=(const LanguageSwitch&) = delete;

  // Shows the window's texts in `code` from now on; false (nothing changes)
  // when it names no language or its translation cannot be loaded.
  bool Apply(std::string_view code);
  // As Apply, and remembered for the next start.
  bool Choose(std::string_view code);
  std::string_view current() const { return current_; }

 private:
  // Qt's own texts in the language, where the system has their translation
  // (Debian: qt6-translations-l10n); in English otherwise.
  void ApplyQtTexts(std::string_view code);

  QSettings& preferences_;
  QTranslator translator_;
  bool installed_ = false;
  QTranslator qtTexts_;
  bool qtInstalled_ = false;
  std::string_view current_ = kSourceLanguage;
  bool applied_ = false;
};

}  // namespace tarvo::ui
