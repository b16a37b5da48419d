#pragma once

#include "platform/LinuxEventShaper.h"
#include "platform/LowLevelHooks.h"

#include <QSocketNotifier>

#include <memory>

struct _XDisplay;

namespace llhook {

// Raw key and button events of the whole X11 display, selected on the root window through
// XInput2. Raw events reach every client that asks, whichever window has the focus, and
// need no privileges. Read on the thread of the event loop.
class XInput2Source : public EventSource
{
public:
    // Null when there is no display or it lacks XInput 2.
    static std::unique_ptr<EventSource> open();
    ~XInput2Source() override;

private:
    XInput2Source(_XDisplay *display, int xiOpcode);
    void readEvents();

    _XDisplay *m_display;
    int m_xiOpcode;
    QSocketNotifier m_notifier;
    LinuxEventShaper m_shaper;
};

} // namespace llhook
