#pragma once

#include "controller/SoundPlayer.h"

#include <memory>

class QThread;
class SoundVoiceHost;

// A sound player on Qt Multimedia's decoder and audio output. Its sound is decoded once and
// played from memory on the sound thread (SoundVoice), so a playing or looping sound never
// wakes this thread until it ends. A missing file, an unplayable one, a machine without an
// audio device or a missing sound module is simply silent.
//
// The sound thread and the player's voice on it are made when the first sound is played,
// and the sound module (the media library) is loaded then, on the sound thread: with sound
// off the program never loads the media library, let alone starts it (its audio
// connection, its threads and its memory).
class MediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    explicit MediaSoundPlayer(QObject *parent = nullptr);
    ~MediaSoundPlayer() override;

    // A new source stops the current sound; the same source again changes nothing.
    void setSource(const QUrl &source) override;
    // Starts the sound from its beginning; a sound already playing plays on.
    void play() override;
    void stop() override;

    QUrl source() const { return m_source; }
    // Playing (or decoding to play) until the sound ends, is stopped or proves unplayable.
    bool isPlaying() const { return m_playing; }
    // Whether anything of the media library was made: only when the first sound is played.
    bool hasVoice() const { return m_voice != nullptr; }

private:
    void ensureVoice();
    void voiceEnded(quint64 take);
    void voiceFoundUnplayable(quint64 take);

    QUrl m_source;
    bool m_playing = false;
    // Counts the requests to the voice; a report of an earlier one is stale.
    quint64 m_take = 0;
    std::shared_ptr<QThread> m_thread;
    SoundVoiceHost *m_voice = nullptr; // lives on m_thread
};
