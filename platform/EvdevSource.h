#pragma once

#include "platform/LinuxEventShaper.h"
#include "platform/LowLevelHooks.h"

#include <QSocketNotifier>

#include <memory>
#include <vector>

struct libevdev;

namespace llhook {

// Key and button events read from the keyboards and mice under /dev/input that this user
// may read, for a session without an X11 display. The devices are not grabbed: every
// other reader still gets the events.
class EvdevSource : public EventSource
{
public:
    // Null when no keyboard or mouse device can be read.
    static std::unique_ptr<EventSource> open(const QString &inputDir = QStringLiteral("/dev/input"));
    ~EvdevSource() override;

private:
    struct Device
    {
        int fd = -1;
        libevdev *dev = nullptr;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    EvdevSource() = default;
    void readEvents(Device &device);

    std::vector<std::unique_ptr<Device>> m_devices;
    LinuxEventShaper m_shaper;
};

} // namespace llhook
