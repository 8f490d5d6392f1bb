#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>

namespace tarvo::ui {
namespace {

constexpr auto kLanguageKey = "language";
// The language of Qt's own texts (an edit's context menu, the file dialog).
constexpr std::string_view kQtLanguage = "en";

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
  if (qtInstalled_) QCoreApplication::removeTranslator(&qtTexts_);
}

bool LanguageSwitch::Apply(std::string_view code) {
  const Language* language = FindLanguage(code);
  if (!language) return false;
  // The first language applied also brings Qt's own texts in.
  if (language->code == current_ && applied_) return true;
  const bool translated = language->code != kSourceLanguage;
  // Loaded before anything changes, so that a translation that cannot be
  // loaded leaves the window as it was.
  if (translated && !translator_.load(TranslationFile(language->code))) return false;
  ApplyQtTexts(language->code);
  // Installed again, so that the windows hear of the change.
  if (installed_) QCoreApplication::removeTranslator(&translator_);
  installed_ = translated && QCoreApplication::installTranslator(&translator_);
  current_ = language->code;
  applied_ = true;
  return true;
}

void LanguageSwitch::ApplyQtTexts(std::string_view code) {
  if (qtInstalled_) QCoreApplication::removeTranslator(&qtTexts_);
  qtInstalled_ = false;
  if (code == kQtLanguage) return;
  if (qtTexts_.load(QLocale(Qs(code)), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qtInstalled_ = QCoreApplication::installTranslator(&qtTexts_);
  }
}

bool LanguageSwitch::Choose(std::string_view code) {
  if (!Apply(code)) return false;
  preferences_.setValue(kLanguageKey, Qs(current_));
  return true;
}

}  // namespace tarvo::ui
