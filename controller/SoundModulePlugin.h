#pragma once

#include "controller/SoundModuleInterface.h"

#include <QObject>

// The sound module's entry: what the program finds in it when it loads it.
class SoundModulePlugin : public QObject, public SoundModuleInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KeyloomSoundModuleInterface_iid)
    Q_INTERFACES(SoundModuleInterface)
public:
    SoundVoiceControl *createVoice(QObject *parent, SoundVoiceListener &listener,
                                   const QString &decoderProgram) override;
    int decodeToStandardOutput(const QString &file) override;
};
