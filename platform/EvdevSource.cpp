#include "platform/EvdevSource.h"

#include <QCursor>
#include <QDir>
#include <QTimer>

#include <algorithm>

#include <linux/input.h>

namespace llhook {

namespace {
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

std::unique_ptr<EventSource> EvdevSource::open(const QString &inputDir, EvdevOpener opener)
{
    std::unique_ptr<EvdevSource> source(new EvdevSource(inputDir, std::move(opener)));
    source->scan();
    if (source->m_devices.empty())
        return nullptr;
    return source;
}

EvdevSource::EvdevSource(const QString &inputDir, EvdevOpener opener)
    : m_inputDir(inputDir), m_opener(std::move(opener))
{
    m_watcher.addPath(inputDir);
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this] {
        scan();
        // udev sets the node's access for the logged-in user shortly after creating it.
        QTimer::singleShot(1000, &m_watcher, [this] { scan(); });
    });
}

void EvdevSource::scan()
{
    std::erase_if(m_devices, [](const std::unique_ptr<Device> &device) { return device->gone; });
    const QStringList names = QDir(m_inputDir).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
    for (const QString &name : names) {
        const QString path = m_inputDir + QLatin1Char('/') + name;
        if (std::any_of(m_devices.begin(), m_devices.end(), [&path](const auto &d) { return d->path == path; }))
            continue;
        std::unique_ptr<EvdevNode> node = m_opener(path);
        if (!node)
            continue;
        auto device = std::make_unique<Device>();
        device->path = path;
        device->notifier = std::make_unique<QSocketNotifier>(node->fd(), QSocketNotifier::Read);
        device->node = std::move(node);
        Device *raw = device.get();
        QObject::connect(device->notifier.get(), &QSocketNotifier::activated, [this, raw] { readEvents(*raw); });
        m_devices.push_back(std::move(device));
    }
}

EvdevSource::~EvdevSource() = default;

void EvdevSource::readEvents(Device &device)
{
    input_event ev;
    EvdevNode::Read status;
    while ((status = device.node->next(ev)) == EvdevNode::Read::Event) {
        if (ev.type == EV_KEY)
            key(device, ev.code, ev.value, quint32(ev.input_event_sec * 1000 + ev.input_event_usec / 1000));
    }
    // A device that went away stays silent instead of waking the loop for ever; the next
    // scan closes it, so the same node plugged in again is opened anew.
    if (status == EvdevNode::Read::Gone) {
        device.notifier->setEnabled(false);
        device.gone = true;
        releaseHeld(device);
    }
}

void EvdevSource::key(Device &device, unsigned code, int value, quint32 timeMs)
{
    device.lastTimeMs = timeMs;
    const auto held = std::find(device.held.begin(), device.held.end(), code);
    if (value == 0 && held != device.held.end())
        device.held.erase(held);
    else if (value == 1 && held == device.held.end())
        device.held.push_back(code);
    // Value 2 is the key's auto-repeat: another press, as the hook would see it.
    if (code < BTN_MISC) {
        m_shaper.key(code, value != 0, timeMs);
    } else if (const unsigned button = buttonNumber(code); button && value != 2) {
        m_shaper.button(button, value == 1, QCursor::pos(), timeMs);
    }
}

void EvdevSource::releaseHeld(Device &device)
{
    // Latest first, as fingers lift: a modifier pressed before a key is released after it.
    while (!device.held.empty())
        key(device, device.held.back(), 0, device.lastTimeMs);
}

} // namespace llhook
