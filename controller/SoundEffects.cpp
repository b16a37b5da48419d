/*
 * Drives five sound players, and player k only ever loads sound k's file. Every start goes through
 * start(), which sets the source from soundUrl(), plays it and counts it. When player 0 or player
 * 1 finishes, the background restarts through playMedia_Background, so it follows the start sound
 * and then repeats itself. The audio flag lives in the shared controller state and gates only
 * playMedia_Index.
 */
#include "controller/SoundEffects.h"

#include "controller/ControllerState.h"
#include "controller/MediaSoundPlayer.h"
#include "controller/ModulesDir.h"

#include <QFileInfo>

SoundEffects::SoundEffects(ControllerState &state, const PlayerFactory &factory, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    for (int i = 0; i < playerCount; ++i) {
        m_players[i] = factory ? factory(this) : new MediaSoundPlayer(this);
        // setParent makes this object own each player, even one that a factory gave another
        // parent.
        m_players[i]->setParent(this);
    }
    connect(m_players[0], &SoundPlayer::finished, this, &SoundEffects::playMedia_Background);
    connect(m_players[1], &SoundPlayer::finished, this, &SoundEffects::playMedia_Background);
}

QUrl SoundEffects::soundUrl(int index)
{
    // Example: index 3 gives "media/03.wav", padded to two digits; index 0 is the one MP3 file.
    const QString name = index == 0 ? QStringLiteral("media/00.mp3")
                                     : QStringLiteral("media/%1.wav").arg(index, 2, 10, QLatin1Char('0'));
    return QUrl::fromLocalFile(QFileInfo(keyloom::modulesPath(name)).absoluteFilePath());
}

void SoundEffects::setEnableAudio(bool isEnable)
{
    m_state.audioEnabled = isEnable;
}

void SoundEffects::playMedia_Index(uchar index)
{
    if (!m_state.audioEnabled || index >= playerCount)
        return;
    if (index == 0) {
        playMedia_Background();
        return;
    }
    // Clearing first makes a repeated request start the sound from its beginning instead of
    // letting it continue.
    clearPlayer(index);
    start(index);
}

void SoundEffects::playMedia_Background()
{
    start(0);
}

void SoundEffects::start(int index)
{
    m_players[index]->setSource(soundUrl(index));
    m_players[index]->play();
    ++m_started[index];
}

void SoundEffects::clearAllMedia()
{
    for (int i = 0; i < playerCount; ++i)
        clearPlayer(i);
}

void SoundEffects::clearPlayer(int index)
{
    m_players[index]->stop();
    m_players[index]->setSource(QUrl());
}
