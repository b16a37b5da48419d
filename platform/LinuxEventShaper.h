#pragma once

#include <QPoint>
#include <QtGlobal>

namespace llhook {

// Turns Linux key and button events into low-level hook events and runs the hook chains
// with them. Both event sources feed one of these, so they produce identical events.
class LinuxEventShaper
{
public:
    // linuxKey: a KEY_* code; repeat events of a held key arrive as further presses.
    void key(unsigned linuxKey, bool pressed, quint32 timeMs);
    // button: 1 left, 2 middle, 3 right; other buttons are not reported.
    void button(unsigned button, bool pressed, QPoint screenPos, quint32 timeMs);

private:
    // Modifier keys held, tracked from the events themselves: bit 0 left Ctrl, 1 right
    // Ctrl, 2 left Alt, 3 right Alt.
    unsigned m_modifiers = 0;
};

} // namespace llhook
