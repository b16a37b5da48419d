/*
 * Simulates the keyboard in memory behind the HID backend interface. Its command and event
 * interfaces answer feature reports, data writes and reads as the protocol describes, and every
 * report is logged. The state lives in m_state under m_lock. When a state file is given, other
 * processes share it through that JSON file: each transfer takes a cross-process lock and reloads
 * the file if its stat stamp changed, and each change is saved atomically. Commands with a data
 * block wait in m_pending until write() brings the bytes, and read commands queue 64-byte input
 * reports that readTimeout() hands out. Setters inject unplugs, failed opens and calls, stalls and
 * short reads, and counters report what happened.
 */
#include "device/VirtualKeyboard.h"

#include "device/Protocol.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QScopeGuard>

#include <sys/stat.h>

#include <atomic>
#include <cstring>

// Per-open state. generation is the plug generation at open, so an unplug makes the handle
// unusable for good, even after a replug. command tells the command interface from the event one.
struct HidHandle
{
    QByteArray path;
    quint64 generation = 0;
    bool command = true;
    QList<QByteArray> queue; // input reports that arrived while it was open, not yet read
    bool woken = false;      // wake() came: the next (or current) read returns at once
};

const QByteArray VirtualKeyboard::commandPath = QByteArrayLiteral("virtual-keyboard:command");
const QByteArray VirtualKeyboard::eventPath = QByteArrayLiteral("virtual-keyboard:event");

using namespace keyloom::protocol;

namespace {

// A feature report is one whole command report, and read blocks go out in pieces the size of a
// data report.
constexpr int featureLength = commandLength;
constexpr int blockChunk = dataReportLength;

// Flattens picture and block into one index into a profile's pictures. It returns -1 when either
// is out of range, and callers then use an empty block or drop the data. For example, if
// pictureBlocks is 4, picture 2, block 3 gives 2 * 4 + 3 = 11.
int pictureSlot(uchar picture, uchar block)
{
    if (picture >= VirtualProfile::pictureCount || block >= VirtualProfile::pictureBlocks)
        return -1;
    return picture * VirtualProfile::pictureBlocks + block;
}

} // namespace

VirtualKeyboard::VirtualKeyboard(const QString &stateFile)
    : m_state(VirtualKeyboardState::factory())
    , m_stateFile(stateFile)
    , m_interfaces(defaultInterfaces())
{
    const QString folder = keyloom::runtimeFolder();
    if (!m_stateFile.isEmpty()) {
        const QFileInfo info(m_stateFile);
        // An existing file is keyed by its canonical path, so links to it share one lock; a file
        // not yet created uses its absolute path.
        const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
        // The first 16 hex digits of the key's SHA-1 name the lock in the runtime folder. Every
        // instance, in any process, that uses the same state file therefore locks the same file.
        const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        m_linkLock.path = folder.isEmpty() ? m_stateFile + QStringLiteral(".link.lock")
                                           : folder + QStringLiteral("/virtual-") + QString::fromLatin1(name)
                                                 + QStringLiteral(".lock");
        // Loads any saved state at once, then lets go of the cross-process lock that
        // syncStateLocked leaves held.
        std::unique_lock lock(m_lock);
        syncStateLocked();
        releaseStateLocked();
    } else if (!folder.isEmpty()) {
        // Without a state file nothing is shared, so the name only has to be unique: the process
        // id plus a counter across instances. This instance owns the lock file and removes it when
        // destroyed.
        static std::atomic<int> instances{0};
        m_linkLock.path = folder
            + QStringLiteral("/virtual-%1-%2.lock").arg(QCoreApplication::applicationPid()).arg(++instances);
        m_ownsLinkLock = true;
    }
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (m_ownsLinkLock)
        QFile::remove(m_linkLock.path);
}

keyloom::LockFile VirtualKeyboard::lockFile(const QByteArray &path) const
{
    std::unique_lock lock(m_lock);
    // Paths that are neither interface get an empty lock.
    return roleOf(path) == Role::None ? keyloom::LockFile() : m_linkLock;
}

namespace {

// Inode, size and both change times to the nanosecond. A file replaced by rename shows a new inode
// even when its size and times match. A failed stat gives all zeros.
std::array<qint64, 6> stampOf(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec),
            qint64(info.st_ctim.tv_sec), qint64(info.st_ctim.tv_nsec)};
}

} // namespace

// Caller holds m_lock. Returns false only when another process holds the state lock past
// stateLockWaitMs. On every other path the lock, if it was taken, stays held until
// releaseStateLocked, which callers run from a scope guard.
bool VirtualKeyboard::syncStateLocked() const
{
    if (m_stateFile.isEmpty())
        return true;
    // A lock file that cannot be made (a read-only folder) leaves the file unguarded, as
    // before; only another process's save in progress makes the caller fail.
    if (m_stateLock.take({m_stateFile + QStringLiteral(".lock"), true}, stateLockWaitMs)
        == keyloom::CrossProcessLock::Result::Busy)
        return false;
    const std::array<qint64, 6> stamp = stampOf(m_stateFile);
    // An unchanged stamp means the file is what this instance last loaded or saved, so it is not
    // read again.
    if (stamp == m_stateStamp)
        return true;
    QFile file(m_stateFile);
    // The stamp is left as it was, so the file is read again once it reappears.
    if (!file.open(QIODevice::ReadOnly))
        return true; // gone: what is in memory is the keyboard; the next save brings it back
    m_state = VirtualKeyboardState::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    m_stateStamp = stamp;
    return true;
}

void VirtualKeyboard::releaseStateLocked() const
{
    m_stateLock.release();
}

QList<HidDeviceInfo> VirtualKeyboard::defaultInterfaces()
{
    return {{commandPath, vendorId, productId, commandUsagePage, interfaceUsage},
            {eventPath, vendorId, productId, eventUsagePage, interfaceUsage}};
}

// Handles already open keep the role they got at open; only later opens, enumerations and lockFile
// calls see the new list.
void VirtualKeyboard::setInterfaces(const QList<HidDeviceInfo> &interfaces)
{
    std::unique_lock lock(m_lock);
    m_interfaces = interfaces;
}

// Caller holds m_lock. The first entry with this path and a known usage page decides; entries with
// the path but another page are skipped.
VirtualKeyboard::Role VirtualKeyboard::roleOf(const QByteArray &path) const
{
    for (const HidDeviceInfo &info : m_interfaces) {
        if (info.path != path)
            continue;
        if (info.usagePage == commandUsagePage)
            return Role::Command;
        if (info.usagePage == eventUsagePage)
            return Role::Event;
    }
    return Role::None;
}

QList<HidDeviceInfo> VirtualKeyboard::enumerate(quint16 vendor, quint16 product)
{
    std::unique_lock lock(m_lock);
    // Counted even while unplugged, when the list stays empty.
    ++m_enumerates;
    QList<HidDeviceInfo> found;
    if (m_unplugged)
        return found;
    for (const HidDeviceInfo &info : m_interfaces)
        if ((vendor == 0 || info.vendorId == vendor) && (product == 0 || info.productId == product))
            found.append(info);
    return found;
}

HidHandle *VirtualKeyboard::open(const QByteArray &path)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    ++m_opens;
    const Role role = roleOf(path);
    if (m_unplugged || role == Role::None)
        return nullptr;
    // A positive count fails that many opens. A negative count fails every open until failOpens is
    // called again.
    if (m_failOpens != 0) {
        if (m_failOpens > 0)
            --m_failOpens;
        return nullptr;
    }
    if (role == Role::Event) {
        ++m_eventOpens;
        // Tracks the peak number of event handles open at once.
        m_maxOpenEventHandles = std::max(m_maxOpenEventHandles, ++m_openEventHandles);
    }
    auto *handle = new HidHandle{path, m_plugGeneration, role == Role::Command, {}, false};
    m_open.append(handle);
    return handle;
}

void VirtualKeyboard::close(HidHandle *handle)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    // A null handle is only counted: removeOne finds nothing and deleting null does nothing.
    if (handle && !handle->command)
        --m_openEventHandles;
    m_open.removeOne(handle);
    delete handle;
}

int VirtualKeyboard::setNonblocking(HidHandle *handle, bool)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    // The blocking mode has no effect here; the result only says whether the handle still works.
    return usable(handle) ? 0 : -1;
}

bool VirtualKeyboard::usable(const HidHandle *handle) const
{
    return handle && !m_unplugged && handle->generation == m_plugGeneration;
}

// Called once for each report that would reach the device; false fails it. With
// unplugAfterReports(2), two reports pass (2 to 1, then 1 to 0), and the third unplugs and fails,
// after which -1 disarms the count. With failCall(3), the third crossing fails once and the count
// then stays at 0.
bool VirtualKeyboard::reportCrossing()
{
    if (m_unplugAfter == 0) {
        m_unplugAfter = -1;
        unplugLocked();
        return false;
    }
    if (m_unplugAfter > 0)
        --m_unplugAfter;
    if (m_failCall > 0 && --m_failCall == 0)
        return false;
    return true;
}

void VirtualKeyboard::unplugLocked()
{
    m_unplugged = true;
    ++m_plugGeneration;
    // Drops any half-received data block and every queued report, then wakes blocked readers so
    // they return -1.
    m_pending = Pending();
    for (HidHandle *handle : std::as_const(m_open))
        handle->queue.clear();
    m_arrived.notify_all();
}

int VirtualKeyboard::sendFeatureReport(HidHandle *handle, const uchar *data, size_t length)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (!usable(handle) || !handle->command)
        return -1;
    // The guard releases the cross-process lock on every return below.
    const auto release = qScopeGuard([this] { releaseStateLocked(); });
    // The state is reloaded first, so the command acts on what another process saved. The length
    // is checked last, so a short report still uses up a crossing.
    if (!syncStateLocked() || !reportCrossing() || length < size_t(featureLength))
        return -1;
    m_log.record(WireLog::Kind::FeatureOut, data, length);
    commandLocked(data);
    return int(length);
}

int VirtualKeyboard::getFeatureReport(HidHandle *handle, uchar *data, size_t length)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (!usable(handle) || !handle->command || !reportCrossing() || length < size_t(featureLength))
        return -1;
    // The answer is whatever the last command left in m_answer; the state file is not read again.
    std::memcpy(data, m_answer.data(), featureLength);
    m_log.record(WireLog::Kind::FeatureIn, data, featureLength);
    // Always 9 bytes, however large the buffer.
    return featureLength;
}

int VirtualKeyboard::write(HidHandle *handle, const uchar *data, size_t length)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (!usable(handle) || !handle->command)
        return -1;
    const auto release = qScopeGuard([this] { releaseStateLocked(); });
    if (!syncStateLocked() || !reportCrossing() || length < 1)
        return -1;
    m_log.record(WireLog::Kind::Output, data, length);
    // Byte 0 of each data report is the report ID and is skipped; the rest fills the pending
    // block, and any extra is dropped. A 128-byte block sent as 65-byte reports takes 64 bytes
    // twice and is applied on the second write. With no block pending, the report is logged and
    // ignored.
    if (m_pending.expected > 0) {
        const int wanted = m_pending.expected - int(m_pending.data.size());
        const int take = qMin(wanted, int(length) - 1);
        m_pending.data.append(reinterpret_cast<const char *>(data + 1), take);
        if (m_pending.data.size() >= m_pending.expected)
            applyDataLocked();
    }
    return int(length);
}

int VirtualKeyboard::readTimeout(HidHandle *handle, uchar *data, size_t length, int timeoutMs)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (!usable(handle))
        return -1;
    const quint64 generation = handle->generation;
    QList<QByteArray> &queue = handle->queue;
    // Command-interface reports are held back while stalled; event reports still flow.
    const auto ready = [&] { return !queue.isEmpty() && !(handle->command && m_stalled); };
    const auto settled = [&] {
        return ready() || handle->woken || m_unplugged || generation != m_plugGeneration;
    };
    // A negative timeout waits without limit.
    if (timeoutMs < 0)
        m_arrived.wait(lock, settled);
    else
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), settled);
    // An unplug before or during the wait ends the read with -1.
    if (m_unplugged || generation != m_plugGeneration)
        return -1;
    if (!ready()) {
        // The wake flag is cleared only on this path. When a report is ready it stays set and ends
        // the next read at once.
        handle->woken = false;
        return 0; // time-out or woken
    }
    // A crossing is used only when a report is actually delivered.
    if (!reportCrossing())
        return -1;
    QByteArray report = queue.takeFirst();
    // shortenNextRead applies once, to the next command-interface report.
    if (handle->command && m_shortRead >= 0) {
        report.truncate(m_shortRead);
        m_shortRead = -1;
    }
    // A buffer smaller than the report gets only its front part, and the rest is lost, not kept
    // for the next read.
    const int delivered = qMin(int(report.size()), int(length));
    std::memcpy(data, report.constData(), size_t(delivered));
    m_log.record(handle->command ? WireLog::Kind::Input : WireLog::Kind::Event, data, size_t(delivered));
    return delivered;
}

void VirtualKeyboard::wake(HidHandle *handle)
{
    std::unique_lock lock(m_lock);
    if (!handle)
        return;
    // Set even when no read is waiting, so the next read returns 0 at once.
    handle->woken = true;
    m_arrived.notify_all();
}

void VirtualKeyboard::deliverLocked(bool commandInterface, const QByteArray &report)
{
    // Every open handle of the current generation on that interface gets its own copy, so two
    // readers each see every report.
    for (HidHandle *handle : std::as_const(m_open))
        if (handle->command == commandInterface && handle->generation == m_plugGeneration)
            handle->queue.append(report);
    m_arrived.notify_all();
}

void VirtualKeyboard::commandLocked(const uchar *report)
{
    // m_answer starts as the command echoed back with report ID 0, and read opcodes overwrite its
    // answer bytes. A new command abandons any half-received data block.
    const uchar opcode = report[1];
    std::memcpy(m_answer.data(), report, featureLength);
    m_answer[0] = 0;
    m_pending = Pending();
    VirtualProfile &profile = m_state.profiles[m_state.currentProfile];

    // Only writes carry a block here. They store the opcode and bytes 3 and 4 (slot, picture
    // block) and wait for write() to bring the data. Read opcodes go on to the switch, which
    // queues their block.
    if (const int length = isRead(opcode) ? 0 : dataLengthOf(opcode)) {
        m_pending.opcode = opcode;
        m_pending.arg3 = report[3];
        m_pending.arg4 = report[4];
        m_pending.expected = length;
        return;
    }

    bool changed = true;
    switch (opcode) {
    case op::setKeyboardOption:
        std::memcpy(profile.options.data(), report + 2, 3);
        break;
    case op::setButtonSensitivity:
        profile.sensitivity = report[2];
        break;
    case op::setLedType:
        std::memcpy(profile.lighting.data(), report + 2, 7);
        break;
    case op::setIspBootLoader:
        m_state.bootLoader = true;
        break;
    // Recovery restores the factory profiles and macros and selects profile 0. It keeps the
    // firmware version, the layout and the boot-loader flag.
    case op::setRecoveryData: {
        const VirtualKeyboardState factory = VirtualKeyboardState::factory();
        m_state.profiles = factory.profiles;
        m_state.macros = factory.macros;
        m_state.currentProfile = 0;
        break;
    }
    case op::setCurrentProfile:
        // An out-of-range profile is ignored but still counts as a change and is saved.
        if (report[2] < VirtualKeyboardState::profileCount)
            m_state.currentProfile = report[2];
        break;
    case op::getFwVersion:
        // For example, version 0x0123 answers 0x01 and 0x23, and layout mode 2 becomes (2 & 3) <<
        // 1 = 4 in byte 4.
        m_answer[versionHighByte] = uchar(m_state.firmwareVersion >> 8);
        m_answer[versionLowByte] = uchar(m_state.firmwareVersion & 0xFF);
        m_answer[layoutModeByte] = uchar((m_state.layoutMode & layoutModeMask) << layoutModeShift);
        changed = false;
        break;
    case op::getKeyboardOption:
        std::memcpy(m_answer.data() + 2, profile.options.data(), 3);
        changed = false;
        break;
    case op::getButtonSensitivity:
        m_answer[2] = profile.sensitivity;
        changed = false;
        break;
    case op::getLedType:
        std::memcpy(m_answer.data() + 2, profile.lighting.data(), 7);
        changed = false;
        break;
    case op::getKeyMatrix1:
        // Each 128-byte half goes out as two 64-byte input reports on the command interface.
        queueBlocksLocked(profile.keyMatrix.data(), 128);
        changed = false;
        break;
    case op::getKeyMatrix2:
        queueBlocksLocked(profile.keyMatrix.data() + 128, 128);
        changed = false;
        break;
    case op::getMacroKey: {
        static const VirtualProfile::Block empty{};
        // A slot beyond the macro table is answered with a zeroed block rather than a failure.
        queueBlocksLocked(report[3] < VirtualKeyboardState::macroSlots ? m_state.macros[report[3]].data()
                                                                         : empty.data(),
                          128);
        changed = false;
        break;
    }
    case op::getUserPicture: {
        static const VirtualProfile::Block empty{};
        const int slot = pictureSlot(report[3], report[4]);
        queueBlocksLocked(slot >= 0 ? profile.pictures[size_t(slot)].data() : empty.data(), 128);
        changed = false;
        break;
    }
    case op::getCurrentProfile:
        m_answer[2] = m_state.currentProfile;
        changed = false;
        break;
    case op::getSevenColor:
        queueBlocksLocked(profile.palette.data(), 64);
        changed = false;
        break;
    default: // 0x09 stops a macro being played; nothing to model. Unknown opcodes are ignored.
        changed = false;
        break;
    }
    // Only changes are saved; reads and ignored opcodes never touch the file.
    if (changed)
        saveLocked();
}

void VirtualKeyboard::applyDataLocked()
{
    const auto *bytes = reinterpret_cast<const uchar *>(m_pending.data.constData());
    VirtualProfile &profile = m_state.profiles[m_state.currentProfile];
    // commandLocked stored the opcode. pending is cleared afterwards, so further writes are
    // ignored until the next command. An out-of-range macro slot or picture drops the data but is
    // still saved.
    switch (m_pending.opcode) {
    case op::setKeyMatrix1:
        std::memcpy(profile.keyMatrix.data(), bytes, 128);
        break;
    case op::setKeyMatrix2:
        std::memcpy(profile.keyMatrix.data() + 128, bytes, 128);
        break;
    case op::setMacroKey:
        if (m_pending.arg3 < VirtualKeyboardState::macroSlots)
            std::memcpy(m_state.macros[m_pending.arg3].data(), bytes, 128);
        break;
    case op::setUserPicture:
        if (const int slot = pictureSlot(m_pending.arg3, m_pending.arg4); slot >= 0)
            std::memcpy(profile.pictures[size_t(slot)].data(), bytes, 128);
        break;
    case op::setSevenColor:
        std::memcpy(profile.palette.data(), bytes, 64);
        break;
    }
    m_pending = Pending();
    saveLocked();
}

void VirtualKeyboard::queueBlocksLocked(const uchar *bytes, int length)
{
    // Each step sends a full 64-byte chunk, so length must be a multiple of 64: 128 gives two
    // reports, 64 gives one.
    for (int offset = 0; offset < length; offset += blockChunk)
        deliverLocked(true, QByteArray(reinterpret_cast<const char *>(bytes + offset), blockChunk));
}

void VirtualKeyboard::saveLocked()
{
    if (m_stateFile.isEmpty())
        return;
    // QSaveFile writes a temporary file and renames it over the target on commit, so other
    // processes see either the old state or the new one, never a half-written file.
    QSaveFile file(m_stateFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(m_state.toJson()).toJson(QJsonDocument::Compact));
        // Taking the stamp after this instance's own save keeps the next sync from reloading what
        // it just wrote.
        if (file.commit())
            m_stateStamp = stampOf(m_stateFile);
    }
}

VirtualKeyboardState VirtualKeyboard::state() const
{
    std::unique_lock lock(m_lock);
    // Another process may have changed the keyboard: what it saved is the state now.
    const auto release = qScopeGuard([this] { releaseStateLocked(); });
    // If the lock stays busy, the state in memory is returned.
    syncStateLocked();
    return m_state;
}

void VirtualKeyboard::setState(const VirtualKeyboardState &state)
{
    std::unique_lock lock(m_lock);
    const auto release = qScopeGuard([this] { releaseStateLocked(); });
    // Called for the cross-process lock it holds across the save; the state it loads is then
    // replaced.
    syncStateLocked();
    m_state = state;
    // The current profile indexes profiles, so a value out of range is reset to 0.
    if (m_state.currentProfile >= VirtualKeyboardState::profileCount)
        m_state.currentProfile = 0;
    saveLocked();
}

void VirtualKeyboard::changeLightingOnKeyboard(const std::array<uchar, 7> &lighting)
{
    // The event report is 12 bytes with the seven lighting values at 4..10, as read from the event
    // interface.
    QByteArray report(12, '\0');
    {
        std::unique_lock lock(m_lock);
        const auto release = qScopeGuard([this] { releaseStateLocked(); });
        syncStateLocked();
        m_state.profiles[m_state.currentProfile].lighting = lighting;
        saveLocked();
    }
    // m_lock is let go first because sendEventReport takes it again.
    std::memcpy(report.data() + 4, lighting.data(), 7);
    sendEventReport(report);
}

void VirtualKeyboard::sendEventReport(const QByteArray &report)
{
    std::unique_lock lock(m_lock);
    // An unplugged keyboard sends nothing, though the lighting change was still saved.
    if (m_unplugged)
        return;
    deliverLocked(false, report);
}

void VirtualKeyboard::setUnplugged(bool unplugged)
{
    std::unique_lock lock(m_lock);
    // Only a change from plugged to unplugged bumps the generation, and replugging does not revive
    // old handles.
    if (unplugged && !m_unplugged)
        unplugLocked();
    m_unplugged = unplugged;
}

bool VirtualKeyboard::isUnplugged() const
{
    std::unique_lock lock(m_lock);
    return m_unplugged;
}

void VirtualKeyboard::unplugAfterReports(int n)
{
    std::unique_lock lock(m_lock);
    m_unplugAfter = n;
}

void VirtualKeyboard::failOpens(int count)
{
    std::unique_lock lock(m_lock);
    m_failOpens = count;
}

void VirtualKeyboard::stallDataReports(bool stalled)
{
    std::unique_lock lock(m_lock);
    m_stalled = stalled;
    // Wakes readers so that held-back reports flow as soon as the stall ends.
    m_arrived.notify_all();
}

void VirtualKeyboard::failCall(int n)
{
    std::unique_lock lock(m_lock);
    m_failCall = n;
}

void VirtualKeyboard::shortenNextRead(int bytes)
{
    std::unique_lock lock(m_lock);
    // Takes effect on the next delivered command-interface report; a negative value turns it off.
    m_shortRead = bytes;
}

int VirtualKeyboard::callCount() const
{
    std::unique_lock lock(m_lock);
    // Counts every open, close and transfer, failed ones included; enumerate, wake and lockFile
    // are not counted.
    return m_calls;
}

int VirtualKeyboard::openCount() const
{
    std::unique_lock lock(m_lock);
    return m_opens;
}

int VirtualKeyboard::enumerateCount() const
{
    std::unique_lock lock(m_lock);
    return m_enumerates;
}

int VirtualKeyboard::maxOpenEventHandles() const
{
    std::unique_lock lock(m_lock);
    // The peak since construction; it is never lowered.
    return m_maxOpenEventHandles;
}

int VirtualKeyboard::openEventHandles() const
{
    std::unique_lock lock(m_lock);
    return m_openEventHandles;
}

int VirtualKeyboard::eventOpenCount() const
{
    std::unique_lock lock(m_lock);
    return m_eventOpens;
}
