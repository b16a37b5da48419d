#pragma once

#include "controller/SoundPlayer.h"

class QAudioOutput;
class QMediaPlayer;

// A sound player on Qt Multimedia: a media player with its own audio output. A missing
// file, an unplayable one or a machine without an audio device is simply silent.
//
// The media player and its output are made when the first sound is given: with sound off
// the program never starts the media library (its audio connection, its threads and its
// memory).
class MediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    explicit MediaSoundPlayer(QObject *parent = nullptr);
    ~MediaSoundPlayer() override;

    void setSource(const QUrl &source) override;
    void play() override;
    void stop() override;

    // Null until the first sound was given.
    QMediaPlayer *mediaPlayer() const { return m_player; }

private:
    QMediaPlayer *ensurePlayer();

    QAudioOutput *m_output = nullptr;
    QMediaPlayer *m_player = nullptr;
};
