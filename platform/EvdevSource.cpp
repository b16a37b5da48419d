#include "platform/EvdevSource.h"

#include <QCursor>
#include <QDir>
#include <QFile>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace llhook {

namespace {
bool isKeyboardOrMouse(const libevdev *dev)
{
    return libevdev_has_event_code(dev, EV_KEY, KEY_A) || libevdev_has_event_code(dev, EV_KEY, KEY_ENTER)
        || libevdev_has_event_code(dev, EV_KEY, BTN_LEFT);
}

unsigned buttonNumber(unsigned code)
{
    switch (code) {
    case BTN_LEFT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_RIGHT: return 3;
    default: return 0;
    }
}
} // namespace

std::unique_ptr<EventSource> EvdevSource::open(const QString &inputDir)
{
    std::unique_ptr<EvdevSource> source(new EvdevSource);
    const QStringList names = QDir(inputDir).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(inputDir + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        libevdev *dev = nullptr;
        if (libevdev_new_from_fd(fd, &dev) < 0 || !isKeyboardOrMouse(dev)) {
            libevdev_free(dev);
            ::close(fd);
            continue;
        }
        auto device = std::make_unique<Device>();
        device->fd = fd;
        device->dev = dev;
        device->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Device *raw = device.get();
        EvdevSource *self = source.get();
        QObject::connect(device->notifier.get(), &QSocketNotifier::activated, [self, raw] { self->readEvents(*raw); });
        source->m_devices.push_back(std::move(device));
    }
    if (source->m_devices.empty())
        return nullptr;
    return source;
}

EvdevSource::~EvdevSource()
{
    for (auto &device : m_devices) {
        device->notifier.reset();
        libevdev_free(device->dev);
        ::close(device->fd);
    }
}

void EvdevSource::readEvents(Device &device)
{
    const auto handle = [this](const input_event &ev) {
        if (ev.type != EV_KEY)
            return;
        const quint32 timeMs = quint32(ev.input_event_sec * 1000 + ev.input_event_usec / 1000);
        // Value 2 is the key's auto-repeat: another press, as the hook would see it.
        if (ev.code < BTN_MISC) {
            m_shaper.key(ev.code, ev.value != 0, timeMs);
        } else if (const unsigned button = buttonNumber(ev.code); button && ev.value != 2) {
            m_shaper.button(button, ev.value == 1, QCursor::pos(), timeMs);
        }
    };

    input_event ev;
    int rc = 0;
    for (;;) {
        rc = libevdev_next_event(device.dev, LIBEVDEV_READ_FLAG_NORMAL, &ev);
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // The kernel's buffer overflowed: replay the state changes that were lost.
            while (rc == LIBEVDEV_READ_STATUS_SYNC) {
                handle(ev);
                rc = libevdev_next_event(device.dev, LIBEVDEV_READ_FLAG_SYNC, &ev);
            }
            continue;
        }
        if (rc != LIBEVDEV_READ_STATUS_SUCCESS)
            break;
        handle(ev);
    }
    // A device that went away stays silent instead of waking the loop for ever.
    if (rc != -EAGAIN)
        device.notifier->setEnabled(false);
}

} // namespace llhook
