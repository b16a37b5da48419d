#pragma once

#include "platform/LinuxEventShaper.h"
#include "platform/LowLevelHooks.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <memory>
#include <vector>

struct libevdev;

namespace llhook {

// Key and button events read from the keyboards and mice under /dev/input that this user
// may read (a Wayland session, or none at all). The devices are not grabbed: every other
// reader still gets the events. A keyboard plugged in later is picked up when its node
// appears in the folder (and again shortly after, since udev grants the user access a
// moment after the node is made); one unplugged is dropped.
class EvdevSource : public EventSource
{
public:
    // Null when no keyboard or mouse device can be read.
    static std::unique_ptr<EventSource> open(const QString &inputDir = QStringLiteral("/dev/input"));
    ~EvdevSource() override;

private:
    struct Device
    {
        QString path;
        int fd = -1;
        libevdev *dev = nullptr;
        bool gone = false;
        std::unique_ptr<QSocketNotifier> notifier;
        ~Device();
    };

    explicit EvdevSource(const QString &inputDir);
    // Opens every readable keyboard or mouse not open yet, drops the ones that went away.
    void scan();
    void readEvents(Device &device);

    QString m_inputDir;
    std::vector<std::unique_ptr<Device>> m_devices;
    QFileSystemWatcher m_watcher;
    LinuxEventShaper m_shaper;
};

} // namespace llhook
