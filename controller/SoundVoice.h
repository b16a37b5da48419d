#pragma once

#include "controller/SoundClip.h"
#include "controller/SoundModuleInterface.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <optional>

class QAudioDecoder;
class QAudioSink;
class QProcess;

// One player's sound, on the sound thread: the file is decoded once into memory (again only
// when the file changes) and played from there through an audio output of its own, so
// playing it again, or looping it, costs no decoding and no media pipeline. A plain WAVE
// file is read as it is; any other is decoded by the decoder program in a process of its
// own, or here when there is none.
// Without an audio output (no sound server) the sound "plays" in silence for its length,
// one timer, so that the sequence of sounds goes on as it would with one.
// Part of the sound module: the program makes it through SoundModuleInterface::createVoice.
class SoundVoice : public QObject, public SoundVoiceControl
{
    Q_OBJECT
public:
    // Files other than plain WAVE are decoded by `decoderProgram`, or here when it is empty.
    explicit SoundVoice(const QString &decoderProgram = QString(), QObject *parent = nullptr);
    ~SoundVoice() override;

    // Called on the sound thread (queued from the player's). `take` names the request; the
    // reports carry it, so the player can tell the report of a sound it has since stopped.
    void play(const QUrl &source, quint64 take) override;
    void stop() override;

signals:
    // The sound played to its end.
    void ended(quint64 take);
    // The file is missing or not a sound: nothing plays and nothing will end.
    void unplayable(quint64 take);

private:
    // What a decoded sound was made from: a changed file is decoded again.
    struct Stamp
    {
        QUrl source;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QUrl &source);

    void decode(const Stamp &stamp);
    void decodeByProgram(const QString &program, const QString &file);
    void decodeHere(const QUrl &source);
    void finishDecoding(std::optional<SoundClip> clip);
    void decoded(std::optional<SoundClip> clip);
    void startOutput();
    void outputStateChanged();
    void stopOutput();
    void reachEnd();
    void endInSilence(qint64 ms);
    qint64 msFor(qint64 bytes) const;

    const QString m_decoderProgram;
    bool m_active = false;
    quint64 m_take = 0;
    Stamp m_wanted;

    // A decoder that has not answered in this time is stopped.
    static constexpr int decoderTimeoutMs = 30000;
    // Read of a plain WAVE file beyond its longest sound: the chunks before the samples.
    static constexpr qint64 waveHeaderRoom = 1024 * 1024;
    QAudioDecoder *m_decoder = nullptr; // while decoding here
    QProcess *m_process = nullptr;      // while decoding in the decoder program
    Stamp m_decoding;
    SoundClip m_decodingClip;

    Stamp m_clipStamp;      // what m_pcm was decoded from, also when it failed
    bool m_decodedOnce = false;
    QAudioFormat m_format;  // invalid: the file could not be decoded
    QByteArray m_pcm;

    QAudioSink *m_sink = nullptr; // while playing to a device
    QBuffer m_buffer;
    QTimer m_endTimer;            // silent playing, and the output's last buffered sound
};
