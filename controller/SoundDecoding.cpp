/*
 * Keeps the decoder program's name in one function-local static that the getter and setter share.
 * It also runs the decoder program's work, which builds a local application object and then asks
 * the sound module to decode.
 */
#include "controller/SoundDecoding.h"

#include "controller/SoundModule.h"

#include <QCoreApplication>

namespace keyloom {

namespace {
QString &decoderProgram()
{
    static QString program;
    return program;
}
} // namespace

QString soundDecoderProgram()
{
    return decoderProgram();
}

void setSoundDecoderProgram(const QString &program)
{
    decoderProgram() = program;
}

int decodeSoundToStandardOutput(const QString &file)
{
    int argc = 1;
    char name[] = "keyloom";
    char *argv[] = {name, nullptr};
    // The module's decoding needs an application object, and argc and argv must live as long as it
    // does.
    QCoreApplication app(argc, argv);
    SoundModuleInterface *module = soundModule();
    // With no module loaded, the exit code is 1.
    return module ? module->decodeToStandardOutput(file) : 1;
}

} // namespace keyloom
