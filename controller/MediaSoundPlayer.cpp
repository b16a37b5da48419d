#include "controller/MediaSoundPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

MediaSoundPlayer::MediaSoundPlayer(QObject *parent)
    : SoundPlayer(parent)
    , m_output(new QAudioOutput(this))
    , m_player(new QMediaPlayer(this))
{
    m_player->setAudioOutput(m_output);
    // Queued, and checked again on delivery: whoever reacts may restart this player, which
    // is safer outside the media library's own notification, and a player cleared in
    // between has not finished after all.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
            emit finished();
    }, Qt::QueuedConnection);
}

MediaSoundPlayer::~MediaSoundPlayer() = default;

void MediaSoundPlayer::setSource(const QUrl &source)
{
    m_player->setSource(source);
}

void MediaSoundPlayer::play()
{
    m_player->play();
}

void MediaSoundPlayer::stop()
{
    m_player->stop();
}
