#pragma once

#include "controller/SoundModuleInterface.h"

#include <QString>

namespace keyloom {

// The program that decodes other sound files in a process of its own, so that the media
// framework's decoders (libraries and memory, the larger part of what sound costs) never
// enter the long-running program and a file that crashes a decoder cannot crash it. Empty
// (the default): sounds are decoded in this process.
QString soundDecoderProgram();
void setSoundDecoderProgram(const QString &program);

// The decoder program's run (`program --decode-sound FILE`): makes the application object,
// loads the sound module and decodes `file` to standard output. Returns the process's exit
// code (0: decoded; not 0 also when the sound module cannot be loaded).
int decodeSoundToStandardOutput(const QString &file);

} // namespace keyloom
