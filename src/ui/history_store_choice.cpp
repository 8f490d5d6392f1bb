/*
 * Stores the person's history store choice in a per-user INI file and decides which store the
 * window records into. When TARVOCONFIG_DB is set and non-empty, or the saved choice is empty,
 * ResolveStoreTarget decides the store; otherwise the saved connection string does. The file also
 * masks a connection's password for display and restores it when the mask is left in place.
 */
#include "ui/history_store_choice.h"

#include <QFile>
#include <QSettings>
#include <cstdlib>

namespace tarvo::ui {
namespace {

const QString kStoreKey = QStringLiteral("history/database");

}  // namespace

std::unique_ptr<QSettings> OpenPreferences() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("tarvoconfig"), QStringLiteral("tarvoconfig"));
}

std::string SavedStoreChoice(const QSettings& preferences) {
  return preferences.value(kStoreKey).toString().toStdString();
}

void SaveStoreChoice(QSettings& preferences, const std::string& connection) {
  if (connection.empty()) {
    // An empty choice removes the key instead of storing "", so SavedStoreChoice returns "" either
    // way.
    preferences.remove(kStoreKey);
  } else {
    preferences.setValue(kStoreKey, QString::fromStdString(connection));
  }
  // The file is written out before its permissions are set.
  preferences.sync();
  // The string may carry a password: the file is its owner's alone.
  QFile::setPermissions(preferences.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

bool StoreSetByEnvironment() {
  const char* value = std::getenv("TARVOCONFIG_DB");
  return value != nullptr && *value != '\0';
}

history::StoreTarget WindowStoreTarget(const QSettings& preferences) {
  const std::string saved = SavedStoreChoice(preferences);
  if (StoreSetByEnvironment() || saved.empty()) return history::ResolveStoreTarget(std::nullopt);
  return history::TargetOf(saved);
}

QString MaskedConnection(const std::string& connection) {
  return QString::fromStdString(history::WithoutPassword(connection));
}

std::string EnteredConnection(const QString& field, const std::string& saved) {
  std::string entered = field.trimmed().toStdString();
  const std::string password = history::PasswordOf(saved);
  // The typed text is kept unchanged when there is no saved password or the typed password is not
  // exactly "***".
  if (password.empty() || history::PasswordOf(entered) != "***") return entered;
  // The mask stands where WithoutPassword put it: in the user part or as the
  // password parameter.
  for (const auto& [masked, kept] :
       {std::pair<std::string, std::string>{":***@", ":" + password + "@"},
        {"password=***", "password=" + password}}) {
    if (const auto at = entered.find(masked); at != std::string::npos) {
      return entered.replace(at, masked.size(), kept);
    }
  }
  return entered;
}

}  // namespace tarvo::ui
