/*
 * Plays one sound from a copy in memory. play() records the wanted file's stamp (URL, size,
 * modification time) and then either replays the kept PCM or decodes. decode() reads a RIFF file
 * directly, or else runs the decoder program or a QAudioDecoder; both paths end in
 * finishDecoding(), which drops the decoder and passes the clip to decoded(). decoded() stores the
 * result under the stamp it came from, and decodes again if the wanted stamp changed in the
 * meantime. The end of a sound, a missing device and a failed sink all become the single-shot end
 * timer, whose timeout emits ended with the current take.
 */
#include "controller/SoundVoice.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>

#include <algorithm>
#include <limits>

SoundVoice::SoundVoice(const QString &decoderProgram, QObject *parent)
    : QObject(parent)
    , m_decoderProgram(decoderProgram)
    , m_buffer(this) // children, so that they move to the sound thread with the voice
    , m_endTimer(this)
{
    // Single shot: each start of the timer gives one end, and stopOutput() cancels a pending one.
    m_endTimer.setSingleShot(true);
    // A coarse timer may end an 8 s sound up to 400 ms early, cutting the loop's tail.
    m_endTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_endTimer, &QTimer::timeout, this, &SoundVoice::reachEnd);
}

SoundVoice::~SoundVoice()
{
    // The output reads m_buffer, which goes before the children do.
    stopOutput();
    delete m_decoder;
    if (m_process) {
        // Disconnected first, so the finished signal caused by kill() cannot run finishDecoding on
        // a voice being destroyed. The wait is bounded to one second.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
        delete m_process;
    }
}

SoundVoice::Stamp SoundVoice::stampOf(const QUrl &source)
{
    Stamp stamp;
    stamp.source = source;
    // Only local files get a size and time. A remote URL or a missing file keeps size -1 and a
    // null time, so its stamps compare equal by URL alone.
    if (source.isLocalFile()) {
        const QFileInfo info(source.toLocalFile());
        if (info.exists()) {
            stamp.size = info.size();
            stamp.modified = info.lastModified();
        }
    }
    return stamp;
}

void SoundVoice::play(const QUrl &source, quint64 take)
{
    // Any sound still playing, or waiting on its end timer, is cut before the new request, and the
    // take is replaced so that reports carry the newest one.
    stopOutput();
    m_active = true;
    m_take = take;
    m_wanted = stampOf(source);
    if (m_decoder || m_process)
        return; // decoded() looks at what is wanted by then
    // An unchanged file reuses the last result. For example, playing 02.wav again after it ended
    // starts the output at once with no decoding, and a remembered failure reports unplayable
    // again right away.
    if (m_decodedOnce && m_clipStamp == m_wanted) {
        if (m_format.isValid())
            startOutput();
        else
            emit unplayable(m_take);
        return;
    }
    decode(m_wanted);
}

void SoundVoice::stop()
{
    m_active = false;
    stopOutput();
}

void SoundVoice::decode(const Stamp &stamp)
{
    // m_decoding records what is being decoded, so decoded() can tell whether the wanted file
    // changed meanwhile.
    m_decoding = stamp;
    const QString file = stamp.source.isLocalFile() ? stamp.source.toLocalFile() : QString();
    if (!file.isEmpty()) {
        // Plain samples need no decoder, and no pipeline or process to start.
        QFile wave(file);
        // Only a file whose first four bytes are "RIFF" is tried as plain WAVE, reading at most
        // maxSoundBytes plus waveHeaderRoom. If readPlainWave rejects it, the file falls through
        // to the decoder program or QAudioDecoder like any other.
        if (wave.open(QIODevice::ReadOnly) && wave.peek(4) == "RIFF") {
            if (std::optional<SoundClip> clip = keyloom::readPlainWave(wave.read(keyloom::maxSoundBytes + waveHeaderRoom))) {
                decoded(std::move(clip));
                return;
            }
        }
        if (!m_decoderProgram.isEmpty()) {
            decodeByProgram(m_decoderProgram, file);
            return;
        }
    }
    // Non-local URLs always end up here, as do local files when no decoder program is set.
    decodeHere(stamp.source);
}

void SoundVoice::decodeByProgram(const QString &program, const QString &file)
{
    // m_process is the voice's one decoder run. Each handler compares its captured process with
    // it, so a process that has already been replaced or cleared has no effect.
    m_process = new QProcess(this);
    QProcess *process = m_process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard output is read; the decoder's messages on standard error are discarded.
    process->setStandardErrorFile(QProcess::nullDevice());
    // On a normal exit, a crash or a timeout kill alike, whatever the decoder wrote is parsed.
    // decoded() then treats anything without a valid format or samples as unplayable.
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_process)
            finishDecoding(keyloom::parseDecodedSound(process->readAllStandardOutput()));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Without its decoder program the sound is decoded here. (One that crashed on this
        // file, or hung and was stopped by the timer below, reports through finished.)
        if (process != m_process || error != QProcess::FailedToStart)
            return;
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
        decodeHere(m_decoding.source);
    });
    // The timer's context is the process, so when a finished decode deletes the process, the
    // timeout callback never runs.
    QTimer::singleShot(decoderTimeoutMs, process, [this, process] {
        if (process == m_process)
            process->kill(); // reported as a crash through finished
    });
    // Opened read-only, since nothing is written to the decoder; the file path follows the option
    // as its argument.
    process->start(program, {QString::fromLatin1(keyloom::decodeSoundOption), file}, QIODevice::ReadOnly);
}

void SoundVoice::decodeHere(const QUrl &source)
{
    // m_decodingClip gathers buffers as they arrive, and it is reset so nothing from an earlier
    // decode gets mixed in.
    m_decoder = new QAudioDecoder(this);
    m_decodingClip = SoundClip();
    QAudioDecoder *decoder = m_decoder;
    connect(decoder, &QAudioDecoder::bufferReady, this,
            [this, decoder] {
                // When appendDecoded returns false, decoding ends at once with the clip gathered
                // so far.
                if (!keyloom::appendDecoded(m_decodingClip, *decoder))
                    finishDecoding(std::move(m_decodingClip));
            });
    connect(decoder, &QAudioDecoder::finished, this, [this, decoder] {
        // One more append picks up whatever the decoder still holds when finished arrives, before
        // the clip is handed on.
        keyloom::appendDecoded(m_decodingClip, *decoder);
        finishDecoding(std::move(m_decodingClip));
    });
    // Any decoder error becomes no clip, so the voice reports unplayable if it is still active.
    connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            [this] { finishDecoding(std::nullopt); });
    decoder->setSource(source);
    decoder->start();
}

void SoundVoice::finishDecoding(std::optional<SoundClip> clip)
{
    // Both helpers are disconnected and deleted later, because this runs from inside one of their
    // own signals.
    if (m_decoder) {
        m_decoder->disconnect(this);
        m_decoder->deleteLater();
        m_decoder = nullptr;
    }
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_decodingClip = SoundClip();
    decoded(std::move(clip));
}

void SoundVoice::decoded(std::optional<SoundClip> clip)
{
    // The result is remembered even when it failed, so the same unchanged file is not decoded
    // again on the next play.
    m_decodedOnce = true;
    m_clipStamp = m_decoding;
    // A clip counts as sound only with a valid format, a nonzero frame size and rate, and some
    // samples.
    const bool sound = clip && clip->format.isValid() && clip->format.bytesPerFrame() > 0
        && clip->format.sampleRate() > 0 && !clip->pcm.isEmpty();
    m_format = sound ? clip->format : QAudioFormat();
    m_pcm = sound ? std::move(clip->pcm) : QByteArray();

    // After stop(), the result is kept but nothing plays.
    if (!m_active)
        return;
    // Example: 01.wav was asked for, then 02.wav while 01 was still decoding. 01's result is
    // stored under its own stamp, and 02 is decoded now.
    if (m_wanted != m_clipStamp) {
        decode(m_wanted);
        return;
    }
    if (m_format.isValid()) {
        startOutput();
    } else {
        // m_active drops, so no later result starts playing for this take.
        m_active = false;
        emit unplayable(m_take);
    }
}

void SoundVoice::startOutput()
{
    // With no output device, the sound is timed in silence for its full length.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull()) {
        m_sink = new QAudioSink(device, m_format, this);
        connect(m_sink, &QAudioSink::stateChanged, this, &SoundVoice::outputStateChanged);
        // m_buffer is given m_pcm's bytes and reopened at its start on every play.
        m_buffer.setData(m_pcm);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink->start(&m_buffer);
        // A sink that failed to start is torn down before the silent timer is started, because
        // stopOutput() also stops that timer.
        if (m_sink->error() == QAudio::NoError)
            return;
        stopOutput();
    }
    endInSilence(msFor(m_pcm.size()));
}

void SoundVoice::outputStateChanged()
{
    if (!m_sink)
        return;
    // Idle means the sink has read all of m_buffer.
    if (m_sink->state() == QAudio::IdleState) {
        // All of the sound is handed over; what the output still holds plays out first.
        const qint64 buffered = msFor(m_sink->bufferSize());
        // Disconnected so that later state changes of this sink cannot restart or cancel the end
        // timer that now runs.
        m_sink->disconnect(this);
        endInSilence(buffered);
    } else if (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
        // The device went away: the rest of the sound passes in silence.
        const qint64 rest = msFor(m_pcm.size())
            - m_sink->processedUSecs() / 1000;
        // The rest is measured before stopOutput deletes the sink, and the timer starts only
        // afterwards, because stopOutput also stops it.
        stopOutput();
        endInSilence(rest);
    }
}

void SoundVoice::endInSilence(qint64 ms)
{
    // Clamped to the int range. Example: a rest of -20 ms, with more processed than the sound
    // holds, starts a 0 ms timer and ends at once.
    m_endTimer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
}

qint64 SoundVoice::msFor(qint64 bytes) const
{
    // Example: 16-bit stereo at 44100 Hz is 4 bytes per frame, or 176400 bytes a second, so 352800
    // bytes give 2000 ms. An invalid format gives 0.
    const qint64 bytesPerSecond = qint64(m_format.bytesPerFrame()) * m_format.sampleRate();
    return bytesPerSecond > 0 ? bytes * 1000 / bytesPerSecond : 0;
}

void SoundVoice::reachEnd()
{
    stopOutput();
    // m_active clears, so a decode that finishes later does not restart this sound.
    m_active = false;
    emit ended(m_take);
}

void SoundVoice::stopOutput()
{
    // Stopping the end timer here means a stopped or replaced sound never reports ended.
    m_endTimer.stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    // The buffer is closed only after the sink that read it is gone.
    m_buffer.close();
}
