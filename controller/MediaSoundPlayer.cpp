/*
 * Drives a SoundVoiceHost on a shared sound thread through queued calls, while the player keeps
 * the playing flag itself. Each play or stop raises m_take, and the voice reports back with the
 * take it was given, so reports from superseded requests are dropped. The thread and voice are
 * made only on the first play.
 */
#include "controller/MediaSoundPlayer.h"

#include "controller/SoundDecoding.h"
#include "controller/SoundThread.h"
#include "controller/SoundVoiceHost.h"

#include <QThread>

MediaSoundPlayer::MediaSoundPlayer(QObject *parent)
    : SoundPlayer(parent)
{
}

MediaSoundPlayer::~MediaSoundPlayer()
{
    if (m_voice) {
        // Deleted on its own thread, at the latest as that thread ends.
        m_voice->deleteLater();
        m_voice = nullptr;
    }
    m_thread.reset();
}

void MediaSoundPlayer::ensureVoice()
{
    if (m_voice)
        return;
    m_thread = soundThread();
    m_voice = new SoundVoiceHost(keyloom::soundDecoderProgram());
    // Moved before any queued call is made, so every later invokeMethod runs on the sound thread.
    m_voice->moveToThread(m_thread.get());
    connect(m_voice, &SoundVoiceHost::ended, this, &MediaSoundPlayer::voiceEnded);
    connect(m_voice, &SoundVoiceHost::unplayable, this, &MediaSoundPlayer::voiceFoundUnplayable);
}

void MediaSoundPlayer::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    stop();
    m_source = source;
}

void MediaSoundPlayer::play()
{
    if (m_playing || m_source.isEmpty())
        return;
    ensureVoice();
    m_playing = true;
    // Voice, source and the new take are captured by value because the player's members may change
    // before the call runs on the sound thread.
    QMetaObject::invokeMethod(m_voice, [voice = m_voice, source = m_source, take = ++m_take] {
        voice->play(source, take);
    }, Qt::QueuedConnection);
}

void MediaSoundPlayer::stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    // Raising the take makes any later ended or unplayable report for the stopped sound stale.
    ++m_take;
    QMetaObject::invokeMethod(m_voice, [voice = m_voice] { voice->stop(); }, Qt::QueuedConnection);
}

void MediaSoundPlayer::voiceEnded(quint64 take)
{
    // A report for a replaced or stopped take is ignored, so finished is emitted only for the
    // current sound.
    if (take != m_take || !m_playing)
        return;
    m_playing = false;
    emit finished();
}

void MediaSoundPlayer::voiceFoundUnplayable(quint64 take)
{
    if (take == m_take)
        m_playing = false;
}
