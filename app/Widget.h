#pragma once

#include "device/Hid_Thread.h"
#include "platform/DeviceMonitor.h"

#include <QTimer>
#include <QWidget>

class Ui_Controler;

// The one top-level window: a frameless, transparent host for the QML scene. It owns the
// device link, the window control object and the device-check timer.
class Widget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int checkDelayMs = 2048;

    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // The second half of start-up, run once after the window is shown: busy guard on,
    // "initUI" queued, then the start-up event posted behind it.
    void beginStartup();

    QTimer checkTimer;
    Ui_Controler *uiControler = nullptr;
    Hid_Thread hid;
    // hidraw nodes coming and going restart checkTimer.
    DeviceMonitor deviceMonitor;

public slots:
    // The poll: rebuilds the device list, restarts the background reader on the current
    // device and synchronises the controller with the keyboard.
    void checkDevice();

    // A device came or went: one check follows the last of a burst, checkDelayMs later.
    void deviceChanged();

signals:
    // The start-up event was handled: busy guard off and "run" queued.
    void startupDelivered();

protected:
    void customEvent(QEvent *event) override;
};
