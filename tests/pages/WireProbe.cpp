/*
 * Gives tests a view of a VirtualKeyboard and the Hid_Thread that talks to it. Every reader and
 * writer first waits for queued sends to finish. It then reads the keyboard's wire log as hex
 * lines, or reads and rewrites the keyboard's stored state directly. The keyboard is shared with
 * its owner, and the link is only borrowed, not owned.
 */
#include "WireProbe.h"

#include "device/DevInfo.h"
#include "device/Hid_Thread.h"

WireProbe::WireProbe(std::shared_ptr<VirtualKeyboard> keyboard, Hid_Thread *link, QObject *parent)
    : QObject(parent)
    , m_keyboard(std::move(keyboard))
    , m_link(link)
{
}

void WireProbe::settle()
{
    m_link->waitForSend();
}

void WireProbe::clear()
{
    // Waits first so that a send still queued cannot land in the log after it has been cleared.
    settle();
    m_keyboard->wireLog().clear();
}

void WireProbe::resetKeyboard()
{
    settle();
    m_keyboard->setState(VirtualKeyboardState::factory());
    m_keyboard->wireLog().clear();
}

QStringList WireProbe::hexOf(WireLog::Kind kind, int skip) const
{
    QStringList lines;
    for (const WireLog::Entry &e : m_keyboard->wireLog().entries())
        if (e.kind == kind)
            lines << WireLog::hex(e.data.mid(skip));
    return lines;
}

QStringList WireProbe::commands()
{
    settle();
    return hexOf(WireLog::Kind::FeatureOut, 0);
}

QStringList WireProbe::outputs()
{
    settle();
    return hexOf(WireLog::Kind::Output, 1);
}

QStringList WireProbe::sent()
{
    settle();
    QStringList lines;
    for (const WireLog::Entry &e : m_keyboard->wireLog().entries()) {
        if (e.kind == WireLog::Kind::FeatureOut)
            lines << QStringLiteral("C ") + WireLog::hex(e.data);
        else if (e.kind == WireLog::Kind::Output)
            lines << QStringLiteral("O ") + WireLog::hex(e.data.mid(1));
    }
    return lines;
}

QVariantList WireProbe::keyboardLedType() const
{
    const VirtualKeyboardState state = m_keyboard->state();
    QVariantList bytes;
    for (uchar b : state.profiles.at(state.currentProfile).lighting)
        bytes << int(b);
    return bytes;
}

void WireProbe::setKeyboardLedType(const QVariantList &bytes)
{
    // A send still on its way (resetting the current profile sends it) would land after.
    settle();
    VirtualKeyboardState state = m_keyboard->state();
    auto &lighting = state.profiles.at(state.currentProfile).lighting;
    // Copies as many values as both hold, so extra values are ignored and missing ones leave the
    // old bytes in place.
    for (size_t i = 0; i < lighting.size() && i < size_t(bytes.size()); ++i)
        lighting[i] = uchar(bytes.at(int(i)).toInt());
    m_keyboard->setState(state);
}

void WireProbe::findKeyboard(bool accessible)
{
    settle();
    // accessible passes 0 and otherwise -1, before the search runs again over DevInfo::read().
    m_keyboard->failOpens(accessible ? 0 : -1);
    m_link->findDevices(DevInfo::read());
}
