#include "device/Hid_Thread.h"

#include "device/DeviceBackend.h"
#include "device/HidBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

Hid_Thread::Hid_Thread(QObject *parent)
    : QThread(parent)
    , backend(keyloom::deviceBackend())
{
    // The reader holds one pool worker for its whole life; sends need another.
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < 2)
        pool->setMaxThreadCount(2);
}

Hid_Thread::~Hid_Thread()
{
    stopReader();
    waitForSend();
}

// ---- Discovery ---------------------------------------------------------------------

void Hid_Thread::findDevices(const QList<DevInfo> &infos)
{
    QList<DevRecord> records;
    for (int i = 0; i < infos.size(); ++i) {
        DevRecord record;
        record.did = i;
        records.append(record);
        // Only the first description is searched for.
        if (i != 0)
            continue;
        const DevInfo &info = infos.at(i);
        QString candidate1;
        QString candidate2;
        for (const HidDeviceInfo &entry : backend->enumerate(info.vid, info.pid)) {
            if (entry.usagePage == info.usagePage && entry.usage == info.usage)
                candidate1 = QString::fromLatin1(entry.path);
            if (entry.usagePage == info.usagePage2 && entry.usage == info.usage2)
                candidate2 = QString::fromLatin1(entry.path);
            // The candidates carry over, so for each interface the last match wins.
            if (!candidate1.isEmpty() && !candidate2.isEmpty()) {
                records[0].path = candidate1;
                records[0].path2 = candidate2;
                records[0].reportLength = info.reportLength;
            }
        }
    }
    std::lock_guard lock(devicesLock);
    devices = records;
}

QList<DevRecord> Hid_Thread::deviceList() const
{
    std::lock_guard lock(devicesLock);
    return devices;
}

quint32 Hid_Thread::reportLengthOf(uint did) const
{
    std::lock_guard lock(devicesLock);
    return did < uint(devices.size()) ? devices.at(did).reportLength : 0;
}

HidHandle *Hid_Thread::openCommandInterface(uint did)
{
    return openInterface(did, false);
}

HidHandle *Hid_Thread::openEventInterface(uint did)
{
    return openInterface(did, true);
}

HidHandle *Hid_Thread::openInterface(uint did, bool event)
{
    QString path;
    {
        std::lock_guard lock(devicesLock);
        if (did < uint(devices.size()))
            path = event ? devices.at(did).path2 : devices.at(did).path;
    }
    if (path.isEmpty())
        return nullptr;
    HidHandle *&handle = event ? eventHandle : cmdHandle;
    if (handle) {
        backend->close(handle);
        handle = nullptr;
    }
    handle = backend->open(path.toLatin1());
    if (!handle) {
        // Gone: further attempts fail at once until the next poll rebuilds the list.
        std::lock_guard lock(devicesLock);
        if (did < uint(devices.size())) {
            QString &recorded = event ? devices[did].path2 : devices[did].path;
            if (recorded == path)
                recorded.clear();
        }
        return nullptr;
    }
    backend->setNonblocking(handle, false);
    return handle;
}

void Hid_Thread::swichCurDevice(uint did)
{
    curDevice = did;
    startReader(did);
}

// ---- Transport ---------------------------------------------------------------------

bool Hid_Thread::acquireLink()
{
    if (linkFree.tryTake())
        return true;
    // Each wait ends early when the channel is given back, so back-to-back commands follow
    // each other without losing the rest of a pause.
    for (int waits = 0; waits < linkWaits; ++waits) {
        if (linkFree.tryTake(outputPauseMs))
            return true;
        QCoreApplication::processEvents();
    }
    return false;
}

bool Hid_Thread::isLinkFree() const
{
    return linkFree.isFree();
}

void Hid_Thread::releaseLink()
{
    linkFree.give();
}

void Hid_Thread::closeCommandHandle()
{
    if (cmdHandle) {
        backend->close(cmdHandle);
        cmdHandle = nullptr;
    }
}

bool Hid_Thread::transferChecks(uint did)
{
    const TransferGate gate = transferGate.load();
    return (!gate || gate()) && openCommandInterface(did);
}

bool Hid_Thread::dataFits(uint did, int length) const
{
    if (length == 0)
        return true;
    // A report length of 0 would never advance; a block larger than payload does not exist.
    // Refused before the command goes out, so the keyboard is never left waiting for data.
    return length > 0 && length <= payloadSize && reportLengthOf(did) > 0;
}

bool Hid_Thread::sendCommandReport(uint did, int length)
{
    if (!transferChecks(did) || !dataFits(did, length))
        return false;
    HidHandle *handle = openCommandInterface(did);
    return handle && backend->sendFeatureReport(handle, cmdReport, commandLength) >= 0;
}

bool Hid_Thread::sendCommand(int length)
{
    const uint did = curDevice;
    const auto transfer = [&]() -> bool {
        if (!sendCommandReport(did, length))
            return false;
        if (length == 0)
            return true;
        const int reportLength = int(reportLengthOf(did));
        const int chunk = std::min(length, reportLength);
        QByteArray buffer(reportLength + reportIdLength, '\0');
        auto *out = reinterpret_cast<uchar *>(buffer.data());
        for (int offset = 0; offset < length; offset += chunk) {
            const int count = std::min(chunk, length - offset);
            buffer.fill('\0');
            std::memcpy(out + reportIdLength, payload + offset, size_t(count));
            HidHandle *handle = openCommandInterface(did);
            if (!handle || backend->write(handle, out, size_t(buffer.size())) < 0)
                return false;
            QThread::msleep(outputPauseMs);
        }
        return true;
    };
    const bool ok = transfer();
    closeCommandHandle();
    releaseLink();
    return ok;
}

bool Hid_Thread::queryCommand(int length)
{
    const bool ok = queryTransfer(length);
    releaseLink();
    return ok;
}

bool Hid_Thread::queryTransfer(int length)
{
    const uint did = curDevice;
    const auto transfer = [&]() -> bool {
        if (!sendCommandReport(did, length))
            return false;
        HidHandle *handle = openCommandInterface(did);
        if (!handle || backend->getFeatureReport(handle, answerReport, commandLength) < 0)
            return false;
        if (length == 0)
            return true;
        const int reportLength = int(reportLengthOf(did));
        const int chunk = std::min(length, reportLength);
        QByteArray buffer(reportLength + reportIdLength, '\0');
        auto *in = reinterpret_cast<uchar *>(buffer.data());
        const QDeadlineTimer deadline(dataReportTimeoutMs);
        for (int offset = 0; offset < length; offset += chunk) {
            const int count = std::min(chunk, length - offset);
            buffer.fill('\0');
            handle = openCommandInterface(did);
            if (!handle)
                return false;
            const int got = backend->readTimeout(handle, in, size_t(buffer.size()),
                                                 int(std::max<qint64>(deadline.remainingTime(), 0)));
            // A time-out or a report shorter than its chunk is a failed read, not data.
            if (got < count)
                return false;
            std::memcpy(payload + offset, in, size_t(count));
        }
        return true;
    };
    const bool ok = transfer();
    closeCommandHandle();
    return ok;
}

void Hid_Thread::startSend(int length)
{
    sendTasks.started();
    keyloom::runOnPool([this, length] {
        sendCommand(length);
        sendTasks.finished();
    });
}

void Hid_Thread::waitForSend()
{
    sendTasks.waitIdle();
}
