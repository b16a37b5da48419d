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
    QList<bool> denied;
    for (int i = 0; i < infos.size(); ++i) {
        DevRecord record;
        record.did = i;
        records.append(record);
        denied.append(false);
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
    // A keyboard whose node exists but cannot be opened (no udev rule yet, or it was
    // plugged before the rule came) is told apart from no keyboard at all; its paths are
    // emptied, so transfers fail at once without touching the node again.
    if (!records.isEmpty() && !records[0].path.isEmpty()) {
        if (HidHandle *probe = backend->open(records[0].path.toLatin1())) {
            backend->close(probe);
        } else {
            records[0].path.clear();
            records[0].path2.clear();
            denied[0] = true;
        }
    }
    std::lock_guard lock(devicesLock);
    devices = records;
    noAccess = denied;
}

QList<DevRecord> Hid_Thread::deviceList() const
{
    std::lock_guard lock(devicesLock);
    return devices;
}

Hid_Thread::Presence Hid_Thread::presence(uint did) const
{
    std::lock_guard lock(devicesLock);
    if (did >= uint(devices.size()))
        return Presence::Absent;
    if (noAccess.value(did))
        return Presence::NoAccess;
    return devices.at(did).path.isEmpty() ? Presence::Absent : Presence::Present;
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

// Opens the interface into its handle member (closing what it held). A node that does not
// open has gone: its path is emptied, so further attempts fail at once until the next poll
// rebuilds the list.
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
    HidHandle *opened = backend->open(path.toLatin1());
    if (!opened) {
        std::lock_guard lock(devicesLock);
        if (did < uint(devices.size())) {
            QString &recorded = event ? devices[did].path2 : devices[did].path;
            if (recorded == path)
                recorded.clear();
        }
        return nullptr;
    }
    backend->setNonblocking(opened, false);
    handle = opened;
    return opened;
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

bool Hid_Thread::dataFits(uint did, int length) const
{
    if (length == 0)
        return true;
    // A report length of 0 would never advance; a block larger than the buffer does not
    // exist. Refused before the command goes out, so the keyboard is never left waiting.
    return length > 0 && length <= payloadSize && reportLengthOf(did) > 0;
}

bool Hid_Thread::transfer(Command &command, bool query)
{
    const uint did = curDevice;
    const TransferGate gate = transferGate.load();
    if ((gate && !gate()) || !dataFits(did, command.length))
        return false;
    if (!takeKeyboard(did, command.report[keyloom::protocol::opcodeByte]))
        return false;
    // hidraw queues input reports per open file and drops them on close: the answer's
    // data reports must be read on the handle that sent the command.
    bool ok = false;
    if (HidHandle *handle = openCommandInterface(did)) {
        ok = query ? queryOn(handle, did, command) : sendOn(handle, did, command);
        closeCommandHandle();
    }
    if (!keepKeyboardLock)
        keyboardLock.release();
    return ok;
}

// Another program on the same keyboard (the window and keyloomctl, two windows) takes the
// same lock, so the keyboard never sees a report of one inside a transfer or an operation
// of the other: a data report would otherwise land on the other's command.
bool Hid_Thread::takeKeyboard(uint did, uchar opcode)
{
    if (keyboardLockRefused)
        return false;
    QString path;
    {
        std::lock_guard lock(devicesLock);
        if (did < uint(devices.size()))
            path = devices.at(did).path;
    }
    const keyloom::LockFile file = backend->lockFile(path.toLatin1());
    if (path.isEmpty() || file.path.isEmpty())
        return true; // nothing to share: no keyboard (the open fails), or one only we can reach
    switch (keyboardLock.take(file, keyboardLockWaitMs)) {
    case keyloom::CrossProcessLock::Result::Taken:
        return true;
    case keyloom::CrossProcessLock::Result::Unavailable:
        // A node that cannot be opened has gone, and the transfer's own open fails. A lock
        // file that cannot be made must not make the keyboard unusable: go on unguarded.
        if (file.create && !keyboardLockWarned) {
            keyboardLockWarned = true;
            qWarning("Cannot lock %s: other programs using the keyboard are not kept out",
                     qUtf8Printable(file.path));
        }
        return true;
    case keyloom::CrossProcessLock::Result::Busy:
        break;
    }
    ++busyTransfers;
    keyboardLockRefused = keepKeyboardLock;
    qWarning("Keyboard busy: another program has been using it for %d ms; command %02X not sent",
             keyboardLockWaitMs, unsigned(opcode));
    return false;
}

void Hid_Thread::finishKeyboard()
{
    keepKeyboardLock = false;
    keyboardLockRefused = false;
    keyboardLock.release();
}

bool Hid_Thread::sendOn(HidHandle *handle, uint did, const Command &command)
{
    if (backend->sendFeatureReport(handle, command.report, commandLength) < 0)
        return false;
    const int length = command.length;
    if (length == 0)
        return true;
    const int reportLength = int(reportLengthOf(did));
    const int chunk = std::min(length, reportLength);
    QByteArray buffer(reportLength + reportIdLength, '\0');
    auto *out = reinterpret_cast<uchar *>(buffer.data());
    for (int offset = 0; offset < length; offset += chunk) {
        const int count = std::min(chunk, length - offset);
        buffer.fill('\0');
        std::memcpy(out + reportIdLength, command.data + offset, size_t(count));
        if (backend->write(handle, out, size_t(buffer.size())) < 0)
            return false;
        QThread::msleep(outputPauseMs);
    }
    return true;
}

bool Hid_Thread::queryOn(HidHandle *handle, uint did, Command &command)
{
    if (backend->sendFeatureReport(handle, command.report, commandLength) < 0
        || backend->getFeatureReport(handle, command.answer, commandLength) < 0)
        return false;
    const int length = command.length;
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
        const int got = backend->readTimeout(handle, in, size_t(buffer.size()),
                                             int(std::max<qint64>(deadline.remainingTime(), 0)));
        // A time-out or a report shorter than its chunk is a failed read, not data.
        if (got < count)
            return false;
        std::memcpy(command.data + offset, in, size_t(count));
    }
    return true;
}

void Hid_Thread::startSend(QList<Command> commands)
{
    sendTasks.started();
    keyloom::runOnPool([this, commands = std::move(commands)]() mutable {
        for (Command &command : commands)
            transfer(command, false);
        finishKeyboard();
        releaseLink();
        sendTasks.finished();
    });
}

void Hid_Thread::waitForSend()
{
    sendTasks.waitIdle();
}

// ---- Operations ----------------------------------------------------------------------

Hid_Thread::Operation::Operation(Hid_Thread *link)
    : m_link(link)
{
    if (m_link)
        m_link->beginOperation();
}

Hid_Thread::Operation::~Operation()
{
    if (m_link)
        m_link->endOperation();
}

bool Hid_Thread::inOperation() const
{
    return operationThread.load() == QThread::currentThreadId();
}

void Hid_Thread::beginOperation()
{
    if (inOperation()) {
        ++operationDepth;
        return;
    }
    // Commands issued from the events processed while this waits go before the operation;
    // once it holds the channel nothing waits inside it, so nothing gets in between.
    const bool taken = acquireLink();
    if (taken) {
        keepKeyboardLock = true;
        keyboardLockRefused = false;
    }
    operationDepth = 1;
    operationHasLink = taken;
    operationSends.clear();
    operationThread = QThread::currentThreadId();
}

void Hid_Thread::endOperation()
{
    if (--operationDepth > 0)
        return;
    operationThread = nullptr;
    QList<Command> sends = std::move(operationSends);
    operationSends.clear();
    if (!operationHasLink)
        return;
    if (sends.isEmpty()) {
        finishKeyboard();
        releaseLink();
    } else
        startSend(std::move(sends));
}
