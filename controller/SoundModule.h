#pragma once

#include <QString>
#include <QStringList>

class SoundModuleInterface;

namespace keyloom {

// The sound module, loaded at the first call (from any thread) and kept to the end; nullptr,
// with one warning, when it cannot be found or loaded: then every sound is silent.
SoundModuleInterface *soundModule();

// Where the module is looked for, in order: beside the program (the build tree, a portable
// copy), then where an install puts it, found from the program's folder as the factory data
// is, so any install prefix works.
QStringList soundModuleCandidates(const QString &programFolder);

// The program folder the module is looked for from; empty (the default): this program's
// own. A new folder is searched at the next call of soundModule().
void setSoundModuleFolder(const QString &folder);

} // namespace keyloom
