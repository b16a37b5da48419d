#pragma once

#include "platform/EvdevNode.h"
#include "platform/LinuxEventShaper.h"
#include "platform/LowLevelHooks.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <memory>
#include <vector>

namespace llhook {

// Key and button events read from the keyboards and mice under /dev/input that this user
// may read (a Wayland session, or none at all). The devices are not grabbed: every other
// reader still gets the events. A keyboard plugged in later is picked up when its node
// appears in the folder (and again shortly after, since udev grants the user access a
// moment after the node is made); one unplugged is dropped, and what it held down is
// released, since its release events will never come.
class EvdevSource : public EventSource
{
public:
    // Null when no keyboard or mouse device can be read. opener: how a node is opened and
    // read (tests stand in nodes of their own).
    static std::unique_ptr<EventSource> open(const QString &inputDir = QStringLiteral("/dev/input"),
                                             EvdevOpener opener = openEvdevNode);
    ~EvdevSource() override;

private:
    struct Device
    {
        QString path;
        std::unique_ptr<EvdevNode> node;
        bool gone = false;
        // Keys and buttons (evdev codes) pressed and not yet released, and when the device
        // last reported, for the releases made up when it goes away.
        std::vector<unsigned> held;
        quint32 lastTimeMs = 0;
        // Declared after the node, so it stops watching the descriptor before the node closes it.
        std::unique_ptr<QSocketNotifier> notifier;
    };

    EvdevSource(const QString &inputDir, EvdevOpener opener);
    // Opens every readable keyboard or mouse not open yet, drops the ones that went away.
    void scan();
    void readEvents(Device &device);
    void key(Device &device, unsigned code, int value, quint32 timeMs);
    void releaseHeld(Device &device);

    QString m_inputDir;
    EvdevOpener m_opener;
    std::vector<std::unique_ptr<Device>> m_devices;
    QFileSystemWatcher m_watcher;
    LinuxEventShaper m_shaper;
};

} // namespace llhook
