#pragma once

#include <QObject>
#include <QUrl>

// One of the controller's five sound players: what the sound effects need of a media
// player. The program uses MediaSoundPlayer; tests drive a player of their own.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // An empty URL drops the current sound.
    virtual void setSource(const QUrl &source) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;

signals:
    // The sound played to its end. Stopping it or dropping its source is not finishing.
    void finished();
};
