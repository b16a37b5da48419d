#pragma once

// Part of the sound module (see SoundModuleInterface.h): needs the media library.

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

class QAudioBuffer;
class QAudioDecoder;

// A sound decoded into memory: raw samples in `format`.
struct SoundClip
{
    QAudioFormat format;
    QByteArray pcm;
};

namespace keyloom {

// Sounds are held decoded in memory; a longer one (a user may choose any file for the
// background) keeps its first part: about six minutes of CD-quality stereo.
inline constexpr qsizetype maxSoundBytes = 64 * 1024 * 1024;

// A RIFF/WAVE file of plain samples (8-bit unsigned, 16- or 32-bit integer, 32-bit float,
// also in the extensible header) read as it is; nullopt for anything else, which a decoder
// must handle. Samples past maxSoundBytes are left out.
std::optional<SoundClip> readPlainWave(const QByteArray &file);

// Adds a decoded buffer to `clip`, up to maxSoundBytes in whole frames; the first buffer sets
// the format. A stream that changes its format on the way is not one sound: buffers in
// another format are left out. False once the clip is full: decoding further is wasted.
bool appendSamples(SoundClip &clip, const QAudioBuffer &buffer);
// Adds every buffer the decoder holds. Called on each buffer and again when the decoder
// finishes: its end may be reported before the last buffers were announced, and those
// would be lost. False once the clip is full.
bool appendDecoded(SoundClip &clip, QAudioDecoder &decoder);

// What the decoder program writes to its output: a header line
// "pcm RATE CHANNELS FORMAT BYTES\n" (FORMAT a QAudioFormat::SampleFormat number), then BYTES
// of samples. Complete output counts whatever the program's exit: a media library may fail
// or report as the process ends, after the sound was decoded and written.
QByteArray encodeDecodedSound(const SoundClip &clip);
std::optional<SoundClip> parseDecodedSound(const QByteArray &output);

// The decoder program's work: decodes `file` with the media framework in this process and
// writes the result to standard output. Needs the application object; returns the process's
// exit code (0: decoded).
int decodeFileToStandardOutput(const QString &file);

} // namespace keyloom
