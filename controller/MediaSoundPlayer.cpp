#include "controller/MediaSoundPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

MediaSoundPlayer::MediaSoundPlayer(QObject *parent)
    : SoundPlayer(parent)
{
}

MediaSoundPlayer::~MediaSoundPlayer() = default;

QMediaPlayer *MediaSoundPlayer::ensurePlayer()
{
    if (m_player)
        return m_player;
    m_output = new QAudioOutput(this);
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_output);
    // Queued, and checked again on delivery: whoever reacts may restart this player, which
    // is safer outside the media library's own notification, and a player cleared in
    // between has not finished after all.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
            emit finished();
        // A file that cannot be played leaves the player "playing" nothing, and a playing
        // player polls its position on this thread ten times a second, for ever.
        if (status == QMediaPlayer::InvalidMedia && m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
            m_player->stop();
    }, Qt::QueuedConnection);
    return m_player;
}

void MediaSoundPlayer::setSource(const QUrl &source)
{
    // Dropping the sound of a player that never had one changes nothing.
    if (!m_player && source.isEmpty())
        return;
    ensurePlayer()->setSource(source);
}

void MediaSoundPlayer::play()
{
    if (m_player)
        m_player->play();
}

void MediaSoundPlayer::stop()
{
    if (m_player)
        m_player->stop();
}
