/*
 * Turns sound files into in-memory sample clips in two ways. Plain RIFF/WAVE files are parsed
 * directly; anything else is decoded by a separate decoder program, whose output is written and
 * read back here. readPlainWave walks the chunks, taking the format from "fmt " and the samples
 * from the next "data". The decoder side gathers QAudioDecoder buffers through appendDecoded and
 * appendSamples, capped at maxSoundBytes in whole frames, then writes a header line and the
 * samples. parseDecodedSound accepts that output only when it is complete.
 */
#include "controller/SoundClip.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

namespace keyloom {

namespace {

constexpr quint16 formatPcm = 1;
constexpr quint16 formatFloat = 3;
constexpr quint16 formatExtensible = 0xfffe;

// Only these four tag and bit-depth pairs are read directly; any other pair gives Unknown, which
// makes readPlainWave reject the file.
QAudioFormat::SampleFormat sampleFormatOf(quint16 tag, quint16 bits)
{
    if (tag == formatPcm && bits == 8)
        return QAudioFormat::UInt8;
    if (tag == formatPcm && bits == 16)
        return QAudioFormat::Int16;
    if (tag == formatPcm && bits == 32)
        return QAudioFormat::Int32;
    if (tag == formatFloat && bits == 32)
        return QAudioFormat::Float;
    return QAudioFormat::Unknown;
}

} // namespace

std::optional<SoundClip> readPlainWave(const QByteArray &file)
{
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(file.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(file.constData() + at); };
    // The 12-byte header is "RIFF", a length that is never checked, and "WAVE".
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    qsizetype at = 12;
    // Chunks are read in order. A "data" chunk before any valid "fmt " is skipped, and the first
    // "data" chunk after one ends the search.
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        // A "fmt " chunk that is too short or runs past the file's end is passed over like an
        // unknown chunk.
        if (id == "fmt " && size >= 16 && body + size <= file.size()) {
            quint16 tag = u16(body);
            const quint16 channels = u16(body + 2);
            const quint32 rate = u32(body + 4);
            const quint16 blockAlign = u16(body + 12);
            const quint16 bits = u16(body + 14);
            // The extensible header names the real format in its sub-format's first two bytes.
            if (tag == formatExtensible && size >= 40)
                tag = u16(body + 24);
            QAudioFormat f;
            f.setSampleRate(int(rate));
            f.setChannelCount(channels);
            f.setSampleFormat(sampleFormatOf(tag, bits));
            // blockAlign must equal channels times sample bytes; for example, 16-bit stereo needs
            // 4.
            if (f.sampleFormat() == QAudioFormat::Unknown || channels == 0 || rate == 0
                || blockAlign != f.bytesPerFrame())
                return std::nullopt;
            format = f;
        } else if (id == "data" && format) {
            // A length past the end (a file cut short, or streamed with no length) reads
            // what is there, in whole frames.
            const qsizetype available = std::min<qsizetype>({size, file.size() - body, maxSoundBytes});
            const qsizetype frames = available / format->bytesPerFrame();
            if (frames <= 0)
                return std::nullopt;
            return SoundClip{*format, file.mid(body, frames * format->bytesPerFrame())};
        }
        // Example: an odd size of 5 moves at to body + 6.
        at = body + size + (size & 1); // chunks are padded to even lengths
    }
    return std::nullopt;
}

bool appendSamples(SoundClip &clip, const QAudioBuffer &buffer)
{
    // An invalid buffer is skipped, and decoding goes on.
    if (!buffer.isValid())
        return true;
    if (!clip.format.isValid())
        clip.format = buffer.format();
    const int frameBytes = clip.format.bytesPerFrame();
    if (buffer.format() != clip.format || frameBytes <= 0)
        return true;
    // room is the space left rounded down to whole frames: 10 bytes left at 4 bytes per frame
    // gives 8.
    const qsizetype room = (maxSoundBytes - clip.pcm.size()) / frameBytes * frameBytes;
    clip.pcm.append(buffer.constData<char>(), std::min<qsizetype>(buffer.byteCount(), room));
    // The clip counts as full once not one more frame fits.
    return clip.pcm.size() + frameBytes <= maxSoundBytes;
}

bool appendDecoded(SoundClip &clip, QAudioDecoder &decoder)
{
    while (decoder.bufferAvailable()) {
        const QAudioBuffer buffer = decoder.read();
        if (!buffer.isValid())
            break;
        if (!appendSamples(clip, buffer))
            return false;
    }
    return true;
}

QByteArray encodeDecodedSound(const SoundClip &clip)
{
    return QByteArray("pcm ") + QByteArray::number(clip.format.sampleRate()) + ' '
        + QByteArray::number(clip.format.channelCount()) + ' '
        + QByteArray::number(int(clip.format.sampleFormat())) + ' ' + QByteArray::number(clip.pcm.size())
        + '\n' + clip.pcm;
}

std::optional<SoundClip> parseDecodedSound(const QByteArray &output)
{
    const qsizetype end = output.indexOf('\n');
    // The header line must end within the first 64 bytes.
    if (end < 0 || end > 64)
        return std::nullopt;
    const QList<QByteArray> fields = output.left(end).split(' ');
    if (fields.size() != 5 || fields[0] != "pcm")
        return std::nullopt;
    bool ok[4] = {};
    const int rate = fields[1].toInt(&ok[0]);
    const int channels = fields[2].toInt(&ok[1]);
    const int sampleFormat = fields[3].toInt(&ok[2]);
    const qsizetype bytes = fields[4].toLongLong(&ok[3]);
    // The format number must lie strictly between Unknown and NSampleFormats.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || rate <= 0 || channels <= 0 || sampleFormat <= QAudioFormat::Unknown
        || sampleFormat >= QAudioFormat::NSampleFormats)
        return std::nullopt;
    SoundClip clip;
    clip.format.setSampleRate(rate);
    clip.format.setChannelCount(channels);
    clip.format.setSampleFormat(QAudioFormat::SampleFormat(sampleFormat));
    // All of it or nothing: a decoder that stopped half-way wrote less.
    if (bytes <= 0 || bytes % clip.format.bytesPerFrame() != 0 || output.size() - end - 1 != bytes)
        return std::nullopt;
    clip.pcm = output.mid(end + 1);
    return clip;
}

int decodeFileToStandardOutput(const QString &file)
{
    QCoreApplication *app = QCoreApplication::instance();
    QAudioDecoder decoder;
    SoundClip clip;
    // A full clip ends the loop with code 0, and what was gathered is still written.
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, app, [&] {
        if (!appendDecoded(clip, decoder))
            app->exit(0);
    });
    // Queued: an error found inside start() must end the loop that has not yet begun.
    QObject::connect(&decoder, &QAudioDecoder::finished, app, [&] {
        appendDecoded(clip, decoder);
        app->exit(0);
    }, Qt::QueuedConnection);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), app,
                     [&] { app->exit(1); }, Qt::QueuedConnection);
    decoder.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    decoder.start();
    // exec returns the code passed to exit, which is 1 after a decoder error.
    if (app->exec() != 0 || !clip.format.isValid() || clip.format.bytesPerFrame() <= 0 || clip.pcm.isEmpty())
        return 1;
    QFile out;
    // Opens the process's standard output stream as a QFile.
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    const QByteArray bytes = encodeDecodedSound(clip);
    return out.write(bytes) == bytes.size() && out.flush() ? 0 : 1;
}

} // namespace keyloom
