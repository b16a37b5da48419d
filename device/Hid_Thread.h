#pragma once

#include <QThread>

class Widget;

// The device link: finds the keyboard, carries reports and implements its command set.
// It derives from QThread for its slots' sake but is never started as a thread.
class Hid_Thread : public QThread
{
    Q_OBJECT
public:
    explicit Hid_Thread(QObject *parent = nullptr);
    ~Hid_Thread() override;

    Widget *owner = nullptr;
};
