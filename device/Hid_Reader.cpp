// The background reader: listens on the event interface for the keyboard's own lighting
// changes and notices first when the keyboard has gone.
#include "device/Hid_Thread.h"

#include "device/HidBackend.h"

#include <QDebug>
#include <QThreadPool>

void Hid_Thread::startReader(uint did)
{
    stopReader();
    readerRunning = true;
    readerTask.started();
    keyloom::runOnPool([this, did] {
        readerLoop(did);
        readerTask.finished();
    });
}

void Hid_Thread::stopReader()
{
    readerRunning = false;
    // Also waits for a reader that ended by itself and may still be returning.
    readerTask.waitIdle();
}

void Hid_Thread::reportLedType(const QVariantList &ledType)
{
    // Queued to the link's thread: the receivers store the values in a settings object
    // that belongs to that thread.
    KEYLOOM_HANDOFF_SEND(this);
    QMetaObject::invokeMethod(
        this,
        [this, ledType] {
            KEYLOOM_HANDOFF_RECEIVE(this);
            emit ledTypeReported(ledType);
        },
        Qt::QueuedConnection);
}

void Hid_Thread::readerLoop(uint did)
{
    {
        std::lock_guard lock(devicesLock);
        if (did >= uint(devices.size()) || devices.at(did).path2.isEmpty()) {
            readerRunning = false;
            return;
        }
    }
    uchar report[lightingReportLength];
    while (readerRunning) {
        HidHandle *handle = openEventInterface(did);
        if (!handle) {
            // openEventInterface has emptied path2, so no later reader on this list tries again.
            qDebug("Device removed");
            readerRunning = false;
            return;
        }
        const int got = backend->readTimeout(handle, report, sizeof report, readerPassMs);
        if (got == lightingReportLength) {
            QVariantList ledType;
            for (int i = 4; i <= 10; ++i)
                ledType.append(int(report[i]));
            reportLedType(ledType);
        }
        if (eventHandle) {
            backend->close(eventHandle);
            eventHandle = nullptr;
        }
    }
}
