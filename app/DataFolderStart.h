#pragma once

#include <QString>

// Chooses the program's data folder (see keyloom::DataFolder), makes it the modules root
// and makes its parent the current directory, which the interface's "file:modules/..."
// addresses are relative to. False (with error) when there is none to use.
bool enterDataFolder(const QString &explicitDir, QString &error);
