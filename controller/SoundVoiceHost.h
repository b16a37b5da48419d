#pragma once

#include "controller/SoundModuleInterface.h"

#include <QObject>
#include <QUrl>

// A player's place on the sound thread: makes the player's voice from the sound module at
// the first sound (loading the module then, on this thread, not the interface's) and passes
// its reports on as signals. Without the module every sound is unplayable: silence.
class SoundVoiceHost : public QObject, private SoundVoiceListener
{
    Q_OBJECT
public:
    explicit SoundVoiceHost(const QString &decoderProgram, QObject *parent = nullptr);
    ~SoundVoiceHost() override;

    // Called on the sound thread, as SoundVoiceControl's.
    void play(const QUrl &source, quint64 take);
    void stop();

signals:
    void ended(quint64 take);
    void unplayable(quint64 take);

private:
    void voiceEnded(quint64 take) override;
    void voiceUnplayable(quint64 take) override;

    const QString m_decoderProgram;
    SoundVoiceControl *m_voice = nullptr; // a child, made at the first sound
};
