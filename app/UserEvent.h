#pragma once

#include <QEvent>

// The start-up event: posted once after "initUI" is queued, so the interface is
// initialised before the busy guard goes off and the start animation runs.
class UserEvent : public QEvent
{
public:
    static constexpr int startupTag = 2177;

    explicit UserEvent(int tag)
        : QEvent(QEvent::User)
        , tag(tag)
    {
    }

    qint32 tag;
};
