/*
 * Implements the module's entry point. It makes a SoundVoice under the given parent, forwards its
 * two report signals to the listener, and hands the decoder program's work to the decoding
 * function.
 */
#include "controller/SoundModulePlugin.h"

#include "controller/SoundClip.h"
#include "controller/SoundVoice.h"

SoundVoiceControl *SoundModulePlugin::createVoice(QObject *parent, SoundVoiceListener &listener,
                                                  const QString &decoderProgram)
{
    // The lambdas below capture the listener by reference, so it has to outlive the voice.
    auto *voice = new SoundVoice(decoderProgram, parent);
    // Direct: the voice reports on its own thread, which is the listener's.
    connect(voice, &SoundVoice::ended, voice, [&listener](quint64 take) { listener.voiceEnded(take); });
    connect(voice, &SoundVoice::unplayable, voice, [&listener](quint64 take) { listener.voiceUnplayable(take); });
    return voice;
}

int SoundModulePlugin::decodeToStandardOutput(const QString &file)
{
    return keyloom::decodeFileToStandardOutput(file);
}
