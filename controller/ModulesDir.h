#pragma once

#include <QString>

namespace keyloom {

// The data folder every file path of the program is relative to. The program makes its
// own folder the current directory, so the default "modules" is the folder beside the
// executable; keyloomctl may point it elsewhere.
QString modulesRoot();
void setModulesRoot(const QString &root);

// modulesPath("setting/apConfig.bin") -> "<root>/setting/apConfig.bin"
QString modulesPath(const QString &relative);

// The root as an absolute, fully encoded "file:" URL ending in "/", for the interface's
// pictures: whatever the folder is called and wherever it lies.
QString modulesUrl();

} // namespace keyloom
