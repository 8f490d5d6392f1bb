#include "ui/language.h"

#include <QCoreApplication>
#include <QSettings>

namespace tarvo::ui {
namespace {

constexpr auto kLanguageKey = "language";

QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The compiled translations are resources of the program, so an installed
// program needs no files beside it.
QString TranslationFile(std::string_view code) {
  return QStringLiteral(":/i18n/tarvoconfig_%1.qm").arg(Qs(code));
}

// A code as a person may write it: " EN" names English too.
const Language* FindWritten(const QString& code) {
  return FindLanguage(code.trimmed().toLower().toStdString());
}

}  // namespace

const Language* FindLanguage(std::string_view code) {
  for (const Language& language : kLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

std::string_view LanguageOfLocale(const QLocale& locale) {
  return locale.language() == QLocale::Russian ? "ru" : "en";
}

std::string_view StartLanguage(const QSettings& preferences, const QByteArray& override,
                               const QLocale& locale) {
  if (const Language* chosen = FindWritten(QString::fromLatin1(override))) return chosen->code;
  if (const Language* remembered = FindWritten(preferences.value(kLanguageKey).toString())) {
    return remembered->code;
  }
  return LanguageOfLocale(locale);
}

LanguageSwitch::LanguageSwitch(QSettings& preferences) : preferences_(preferences) {}

LanguageSwitch::~LanguageSwitch() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

bool LanguageSwitch::Apply(std::string_view code) {
  const Language* language = FindLanguage(code);
  if (!language) return false;
  if (language->code == current_) return true;
  if (language->code == kSourceLanguage) {
    QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
  } else {
    // Loaded before the old one goes, so a translation that cannot be
    // loaded leaves the window as it was.
    if (!translator_.load(TranslationFile(language->code))) return false;
    // Installed again so that the windows hear of the change.
    QCoreApplication::removeTranslator(&translator_);
    installed_ = QCoreApplication::installTranslator(&translator_);
  }
  current_ = language->code;
  return true;
}

bool LanguageSwitch::Choose(std::string_view code) {
  if (!Apply(code)) return false;
  preferences_.setValue(kLanguageKey, Qs(current_));
  return true;
}

}  // namespace tarvo::ui
