/*
 * Opens the INI-format settings in user scope; the organization and application are both named
 * tarvoconfig.
 */
#include "ui/preferences.h"

namespace tarvo::ui {

std::unique_ptr<QSettings> OpenPreferences() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("tarvoconfig"), QStringLiteral("tarvoconfig"));
}

}  // namespace tarvo::ui
