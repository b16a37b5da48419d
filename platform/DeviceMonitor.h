#pragma once

#include <QObject>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Watches the hidraw subsystem through libudev and emits deviceChanged for every node
// that is added or removed: the Linux counterpart of the device-change message that
// restarts the window's device-check timer. Without udev (containers) it stays silent.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    explicit DeviceMonitor(QObject *parent = nullptr);
    ~DeviceMonitor() override;

    bool isActive() const { return m_monitor != nullptr; }

signals:
    void deviceChanged();

private:
    void drain();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
