#pragma once

#include "input/InputHook.h"
#include "platform/LowLevelHooks.h"

#include <QList>

#include <cstring>

// Records what the input hook reports and drives its procedures with events shaped as the
// event sources shape them. An InputHook is initialised on a stand-in event source, so no
// display or input device is needed.
struct KeyReport
{
    quint8 usage;
    bool isDown;
    void *context;
    bool operator==(const KeyReport &o) const { return usage == o.usage && isDown == o.isDown && context == o.context; }
};

struct MouseReport
{
    quint8 button;
    bool isDown;
    qint32 x, y;
    void *context;
    bool operator==(const MouseReport &o) const
    {
        return button == o.button && isDown == o.isDown && x == o.x && y == o.y && context == o.context;
    }
};

inline QList<KeyReport> &keyReports()
{
    static QList<KeyReport> reports;
    return reports;
}

inline QList<MouseReport> &mouseReports()
{
    static QList<MouseReport> reports;
    return reports;
}

inline void recordKey(quint8 usage, bool isDown, void *context)
{
    keyReports().append({usage, isDown, context});
}

inline void recordMouse(quint8 button, bool isDown, qint32 x, qint32 y, void *context)
{
    mouseReports().append({button, isDown, x, y, context});
}

// An event source that produces nothing: the hooks install, events come from the test.
struct StandInSource : llhook::EventSource
{
};

inline void useStandInSource()
{
    llhook::setEventSourceFactory([] { return std::make_unique<StandInSource>(); });
}

// Every test starts from no key down and no report. The program never clears the state;
// tests do so that one case cannot leak a held key into the next.
inline void resetReports(void *context = nullptr)
{
    std::memset(InputHook::keyDownState, 0, sizeof InputHook::keyDownState);
    keyReports().clear();
    mouseReports().clear();
    InputHook::setKeyboardCallback(recordKey, context);
    InputHook::setMouseCallback(recordMouse, context);
}

inline llhook::LResult sendKey(quint32 scan, quint32 flags, llhook::WParam message)
{
    llhook::KbdLLHookStruct event;
    event.scanCode = scan;
    event.flags = flags;
    return InputHook::keyboardProc(llhook::HC_ACTION, message, reinterpret_cast<llhook::LParam>(&event));
}

inline void press(quint32 scan, quint32 flags = 0)
{
    sendKey(scan, flags, llhook::WM_KEYDOWN);
}

inline void release(quint32 scan, quint32 flags = 0)
{
    sendKey(scan, flags | llhook::LLKHF_UP, llhook::WM_KEYUP);
}

inline char *toString(const KeyReport &r)
{
    return qstrdup(QByteArray("usage 0x" + QByteArray::number(r.usage, 16) + (r.isDown ? " down" : " up")).constData());
}
