#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

class QObject;

// The sound module: the part of sound that needs the media library (decoding, the audio
// output) and, under it, the sound server's client, sound file and codec libraries. It is a
// plugin of its own, loaded when the first sound is played (and by the decoder program), so
// a start never pays for loading those libraries. These interfaces are all the program
// knows of it; they hold no code, so the module needs nothing from the program.

namespace keyloom {
// The option that makes the decoder program decode: `program --decode-sound FILE`.
inline constexpr char decodeSoundOption[] = "--decode-sound";
} // namespace keyloom

// What a voice reports, on its own (the sound) thread.
class SoundVoiceListener
{
public:
    // The sound played to its end.
    virtual void voiceEnded(quint64 take) = 0;
    // The file is missing or not a sound: nothing plays and nothing will end.
    virtual void voiceUnplayable(quint64 take) = 0;

protected:
    ~SoundVoiceListener() = default;
};

// One player's sound, on the sound thread. `take` names a request; the reports carry it.
class SoundVoiceControl
{
public:
    virtual ~SoundVoiceControl() = default;
    virtual void play(const QUrl &source, quint64 take) = 0;
    virtual void stop() = 0;
};

class SoundModuleInterface
{
public:
    virtual ~SoundModuleInterface() = default;
    // A voice made on the calling thread as a child of `parent`, reporting to `listener`
    // (which must outlive it). Files other than plain WAVE are decoded by running
    // `decoderProgram` (with decodeSoundOption), or in this process when it is empty.
    virtual SoundVoiceControl *createVoice(QObject *parent, SoundVoiceListener &listener,
                                           const QString &decoderProgram) = 0;
    // The decoder program's work: decodes `file` and writes it to standard output in the
    // form parseDecodedSound() reads. Needs the application object; returns the exit code.
    virtual int decodeToStandardOutput(const QString &file) = 0;
};

#define KeyloomSoundModuleInterface_iid "org.example.Keyloom.SoundModule/1"
Q_DECLARE_INTERFACE(SoundModuleInterface, KeyloomSoundModuleInterface_iid)
