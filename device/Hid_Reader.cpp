// The background reader: listens on the event interface for the keyboard's own lighting
// changes and notices first when the keyboard has gone.
#include "device/Hid_Thread.h"

#include "device/HidBackend.h"

#include <QDebug>
#include <QThreadPool>

using namespace keyloom::protocol;

void Hid_Thread::startReader(uint did)
{
    stopReader();
    {
        std::lock_guard lock(devicesLock);
        readerPath = did < uint(devices.size()) ? devices.at(did).path2 : QString();
    }
    readerDid = did;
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
    {
        // The reader may be inside its read: wake it rather than wait out the read.
        std::lock_guard lock(readerLock);
        if (eventHandle)
            backend->wake(eventHandle);
    }
    // Also waits for a reader that ended by itself and may still be returning.
    readerTask.waitIdle();
}

void Hid_Thread::ensureReader(uint did)
{
    bool same = false;
    if (readerRunning && readerDid == did) {
        std::lock_guard lock(devicesLock);
        same = did < uint(devices.size()) && !readerPath.isEmpty() && devices.at(did).path2 == readerPath;
    }
    if (!same)
        startReader(did);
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

// The event interface stays open while the reader runs: hidraw drops the reports queued on
// a handle when it closes, so a lighting change made between two reads would be lost.
// Only a read error closes it; the reopen then tells whether the keyboard has gone.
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
    HidHandle *handle = nullptr;
    const auto close = [&] {
        {
            std::lock_guard lock(readerLock);
            eventHandle = nullptr;
        }
        backend->close(handle);
        handle = nullptr;
    };
    while (readerRunning) {
        if (!handle) {
            std::lock_guard lock(readerLock);
            handle = openEventInterface(did); // held in eventHandle, where stopReader finds it
            if (!handle) {
                // openEventInterface has emptied path2: no later reader on this list tries again.
                qDebug("Device removed");
                readerRunning = false;
                return;
            }
            if (!readerRunning) // stopped before the handle could be woken
                break;
        }
        const int got = backend->readTimeout(handle, report, sizeof report, readerPassMs);
        if (got == lightingReportLength) {
            QVariantList ledType;
            for (int i = 0; i < lightingValues; ++i)
                ledType.append(int(report[lightingReportFirstValue + i]));
            reportLedType(ledType);
        } else if (got < 0) {
            close();
        }
    }
    if (handle)
        close();
}
