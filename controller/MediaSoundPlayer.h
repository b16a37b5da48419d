#pragma once

#include "controller/SoundPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// A sound player on Qt Multimedia: a media player with its own audio output. A missing
// file, an unplayable one or a machine without an audio device is simply silent.
class MediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    explicit MediaSoundPlayer(QObject *parent = nullptr);
    ~MediaSoundPlayer() override;

    void setSource(const QUrl &source) override;
    void play() override;
    void stop() override;

    QMediaPlayer *mediaPlayer() const { return m_player; }

private:
    QAudioOutput *m_output;
    QMediaPlayer *m_player;
};
