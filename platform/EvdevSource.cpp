#include "platform/EvdevSource.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>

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
    std::unique_ptr<EvdevSource> source(new EvdevSource(inputDir));
    source->scan();
    if (source->m_devices.empty())
        return nullptr;
    return source;
}

EvdevSource::EvdevSource(const QString &inputDir)
    : m_inputDir(inputDir)
{
    m_watcher.addPath(inputDir);
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this] {
        scan();
        // udev sets the node's access for the logged-in user shortly after creating it.
        QTimer::singleShot(1000, &m_watcher, [this] { scan(); });
    });
}

EvdevSource::Device::~Device()
{
    notifier.reset();
    libevdev_free(dev);
    if (fd >= 0)
        ::close(fd);
}

void EvdevSource::scan()
{
    std::erase_if(m_devices, [](const std::unique_ptr<Device> &device) { return device->gone; });
    const QStringList names = QDir(m_inputDir).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
    for (const QString &name : names) {
        const QString path = m_inputDir + QLatin1Char('/') + name;
        if (std::any_of(m_devices.begin(), m_devices.end(), [&path](const auto &d) { return d->path == path; }))
            continue;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        libevdev *dev = nullptr;
        if (libevdev_new_from_fd(fd, &dev) < 0 || !isKeyboardOrMouse(dev)) {
            libevdev_free(dev);
            ::close(fd);
            continue;
        }
        auto device = std::make_unique<Device>();
        device->path = path;
        device->fd = fd;
        device->dev = dev;
        device->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Device *raw = device.get();
        QObject::connect(device->notifier.get(), &QSocketNotifier::activated, [this, raw] { readEvents(*raw); });
        m_devices.push_back(std::move(device));
    }
}

EvdevSource::~EvdevSource() = default;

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
    // A device that went away stays silent instead of waking the loop for ever; the next
    // scan closes it, so the same node plugged in again is opened anew.
    if (rc != -EAGAIN) {
        device.notifier->setEnabled(false);
        device.gone = true;
    }
}

} // namespace llhook
