/*
 * Stands between a player and the module's voice. The voice is made on the first play, with this
 * object as both its parent and its listener, and its reports are emitted again as this object's
 * signals.
 */
#include "controller/SoundVoiceHost.h"

#include "controller/SoundModule.h"

SoundVoiceHost::SoundVoiceHost(const QString &decoderProgram, QObject *parent)
    : QObject(parent)
    , m_decoderProgram(decoderProgram)
{
}

SoundVoiceHost::~SoundVoiceHost()
{
    // Before this object stops being its listener.
    delete m_voice;
}

void SoundVoiceHost::play(const QUrl &source, quint64 take)
{
    if (!m_voice) {
        SoundModuleInterface *module = keyloom::soundModule();
        if (!module) {
            // Without a module, each play reports unplayable at once and no voice is made.
            emit unplayable(take);
            return;
        }
        m_voice = module->createVoice(this, *this, m_decoderProgram);
    }
    m_voice->play(source, take);
}

void SoundVoiceHost::stop()
{
    if (m_voice)
        m_voice->stop();
}

void SoundVoiceHost::voiceEnded(quint64 take)
{
    emit ended(take);
}

void SoundVoiceHost::voiceUnplayable(quint64 take)
{
    emit unplayable(take);
}
