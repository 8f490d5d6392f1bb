// The program's own preferences, in the user's configuration folder: the
// window's language, where the history is kept, and whatever else a person
// sets in the window.
#pragma once

#include <QSettings>
#include <memory>

namespace tarvo::ui {

// Its own file, readable by its owner only once the history's choice of
// store has been written (SaveStoreChoice).
std::unique_ptr<QSettings> OpenPreferences();

}  // namespace tarvo::ui
