#include "controller/SoundVoice.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>

#include <algorithm>
#include <limits>

SoundVoice::SoundVoice(QObject *parent)
    : QObject(parent)
    , m_buffer(this) // children, so that they move to the sound thread with the voice
    , m_endTimer(this)
{
    m_endTimer.setSingleShot(true);
    connect(&m_endTimer, &QTimer::timeout, this, &SoundVoice::reachEnd);
}

SoundVoice::~SoundVoice()
{
    // The output reads m_buffer, which goes before the children do.
    stopOutput();
    delete m_decoder;
}

SoundVoice::Stamp SoundVoice::stampOf(const QUrl &source)
{
    Stamp stamp;
    stamp.source = source;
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
    stopOutput();
    m_active = true;
    m_take = take;
    m_wanted = stampOf(source);
    if (m_decoder)
        return; // decodeDone() looks at what is wanted by then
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
    m_decoding = stamp;
    m_decodingFormat = QAudioFormat();
    m_decodingPcm.clear();
    m_decoder = new QAudioDecoder(this);
    QAudioDecoder *decoder = m_decoder;
    connect(decoder, &QAudioDecoder::bufferReady, this, [this, decoder] {
        const QAudioBuffer buffer = decoder->read();
        if (!m_decodingFormat.isValid())
            m_decodingFormat = buffer.format();
        // A stream that changes its format on the way is not one sound.
        if (buffer.format() == m_decodingFormat)
            m_decodingPcm.append(buffer.constData<char>(), buffer.byteCount());
    });
    connect(decoder, &QAudioDecoder::finished, this, [this] { decodeDone(true); });
    connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this] { decodeDone(false); });
    decoder->setSource(stamp.source);
    decoder->start();
}

void SoundVoice::decodeDone(bool ok)
{
    if (!m_decoder)
        return;
    m_decoder->disconnect(this);
    m_decoder->deleteLater();
    m_decoder = nullptr;

    m_decodedOnce = true;
    m_clipStamp = m_decoding;
    const bool sound = ok && m_decodingFormat.isValid() && m_decodingFormat.bytesPerFrame() > 0
        && m_decodingFormat.sampleRate() > 0
        && !m_decodingPcm.isEmpty();
    m_format = sound ? m_decodingFormat : QAudioFormat();
    m_pcm = sound ? m_decodingPcm : QByteArray();
    m_decodingPcm = QByteArray();

    if (!m_active)
        return;
    if (m_wanted != m_clipStamp) {
        decode(m_wanted);
        return;
    }
    if (m_format.isValid()) {
        startOutput();
    } else {
        m_active = false;
        emit unplayable(m_take);
    }
}

void SoundVoice::startOutput()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull()) {
        m_sink = new QAudioSink(device, m_format, this);
        connect(m_sink, &QAudioSink::stateChanged, this, &SoundVoice::outputStateChanged);
        m_buffer.setData(m_pcm);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink->start(&m_buffer);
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
    if (m_sink->state() == QAudio::IdleState) {
        // All of the sound is handed over; what the output still holds plays out first.
        const qint64 buffered = msFor(m_sink->bufferSize());
        m_sink->disconnect(this);
        endInSilence(buffered);
    } else if (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
        // The device went away: the rest of the sound passes in silence.
        const qint64 rest = msFor(m_pcm.size())
            - m_sink->processedUSecs() / 1000;
        stopOutput();
        endInSilence(rest);
    }
}

void SoundVoice::endInSilence(qint64 ms)
{
    m_endTimer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
}

qint64 SoundVoice::msFor(qint64 bytes) const
{
    const qint64 bytesPerSecond = qint64(m_format.bytesPerFrame()) * m_format.sampleRate();
    return bytesPerSecond > 0 ? bytes * 1000 / bytesPerSecond : 0;
}

void SoundVoice::reachEnd()
{
    stopOutput();
    m_active = false;
    emit ended(m_take);
}

void SoundVoice::stopOutput()
{
    m_endTimer.stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    m_buffer.close();
}
