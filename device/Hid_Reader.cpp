// The background reader: listens on the event interface for the keyboard's own lighting
// changes and notices first when the keyboard has gone.
#include "device/Hid_Thread.h"

#include "device/HidBackend.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent>

void Hid_Thread::startReader(uint did)
{
    stopReader();
    readerRunning = true;
    readerFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this, did] { readerLoop(did); });
}

void Hid_Thread::stopReader()
{
    readerRunning = false;
    // Also waits for a reader that ended by itself and may still be returning.
    readerFuture.waitForFinished();
}

void Hid_Thread::readerLoop(uint did)
{
    {
        QMutexLocker lock(&devicesLock);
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
            // The settings object belongs to the GUI thread: it stores the values there.
            emit ledTypeReported(ledType);
        }
        if (eventHandle) {
            backend->close(eventHandle);
            eventHandle = nullptr;
        }
    }
}
