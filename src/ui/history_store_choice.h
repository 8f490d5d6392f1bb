// Where the window keeps its history: the person's choice, remembered in the
// program's preferences, of a PostgreSQL database or the default SQLite file.
// TARVOCONFIG_DB, when set, wins over the choice.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <string>

#include "history/store_target.h"

namespace tarvo::ui {

// The program's preferences (its own file, readable by its owner only once
// written through SaveStoreChoice).
std::unique_ptr<QSettings> OpenPreferences();

// The connection string chosen; empty for the default file.
std::string SavedStoreChoice(const QSettings& preferences);
void SaveStoreChoice(QSettings& preferences, const std::string& connection);

// TARVOCONFIG_DB, else the saved choice, else the default file.
history::StoreTarget WindowStoreTarget(const QSettings& preferences);
// Whether TARVOCONFIG_DB is set, so that the choice does not apply.
bool StoreSetByEnvironment();

// A connection string as the settings show it once entered: its password
// masked.
QString MaskedConnection(const std::string& connection);
// What the person left in the field: when it still holds the masked
// password, the saved string's password takes its place.
std::string EnteredConnection(const QString& field, const std::string& saved);

}  // namespace tarvo::ui
