#pragma once

#include "controller/SoundPlayer.h"

#include <QObject>

#include <array>
#include <functional>

struct ControllerState;

// The interface's sounds: five players so that sounds overlap, player k playing only sound
// k. Sound 0 is the background loop; it restarts whenever player 0 (itself) or player 1
// (the start sound) plays to its end, until clearAllMedia() clears both.
class SoundEffects : public QObject
{
    Q_OBJECT
public:
    static constexpr int playerCount = 5;
    using PlayerFactory = std::function<SoundPlayer *(QObject *parent)>;

    // Without a factory the players are MediaSoundPlayers. audioEnabled lives in `state`.
    explicit SoundEffects(ControllerState &state, const PlayerFactory &factory = {}, QObject *parent = nullptr);

    // Only blocks or allows playMedia_Index; nothing is stopped or started.
    void setEnableAudio(bool isEnable);
    // 0: the background sound; 1-4: restart that sound; ignored above 4 or while disabled.
    void playMedia_Index(uchar index);
    // (Re)starts the background sound, whether or not sound is enabled.
    void playMedia_Background();
    // Stops and clears players 0 to 4 in order.
    void clearAllMedia();

    SoundPlayer *player(int index) const { return m_players.at(index); }
    // The record of what was played: how often sound `index` has been started since
    // construction (the background loop's restarts included).
    int timesStarted(int index) const { return m_started.at(index); }
    // "modules/media/00.mp3", "01.wav" .. "04.wav" as file URLs.
    static QUrl soundUrl(int index);

private:
    void clearPlayer(int index);

    ControllerState &m_state;
    void start(int index);

    std::array<SoundPlayer *, playerCount> m_players{};
    std::array<int, playerCount> m_started{};
};
