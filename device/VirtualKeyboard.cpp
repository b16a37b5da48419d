#include "device/VirtualKeyboard.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstring>

struct HidHandle
{
    QByteArray path;
    quint64 generation = 0;
    bool command = true;
};

const QByteArray VirtualKeyboard::commandPath = QByteArrayLiteral("virtual-keyboard:command");
const QByteArray VirtualKeyboard::eventPath = QByteArrayLiteral("virtual-keyboard:event");

namespace {

constexpr int featureLength = 9;
constexpr int blockChunk = 64;

// The data block, if any, that a write command brings along.
int dataLengthOf(uchar opcode)
{
    switch (opcode) {
    case 0x0C:
    case 0x0D:
    case 0x10:
    case 0x12:
        return 128;
    case 0x30:
        return 64;
    default:
        return 0;
    }
}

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
    if (!m_stateFile.isEmpty()) {
        QFile file(m_stateFile);
        if (file.open(QIODevice::ReadOnly))
            m_state = VirtualKeyboardState::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    }
}

VirtualKeyboard::~VirtualKeyboard() = default;

QList<HidDeviceInfo> VirtualKeyboard::defaultInterfaces()
{
    return {{commandPath, vendorId, productId, 0xFF01, 0x0001}, {eventPath, vendorId, productId, 0xFF02, 0x0001}};
}

void VirtualKeyboard::setInterfaces(const QList<HidDeviceInfo> &interfaces)
{
    std::unique_lock lock(m_lock);
    m_interfaces = interfaces;
}

VirtualKeyboard::Role VirtualKeyboard::roleOf(const QByteArray &path) const
{
    for (const HidDeviceInfo &info : m_interfaces) {
        if (info.path != path)
            continue;
        if (info.usagePage == 0xFF01)
            return Role::Command;
        if (info.usagePage == 0xFF02)
            return Role::Event;
    }
    return Role::None;
}

QList<HidDeviceInfo> VirtualKeyboard::enumerate(quint16 vendor, quint16 product)
{
    std::unique_lock lock(m_lock);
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
    if (m_failOpens != 0) {
        if (m_failOpens > 0)
            --m_failOpens;
        return nullptr;
    }
    if (role == Role::Event)
        m_maxOpenEventHandles = std::max(m_maxOpenEventHandles, ++m_openEventHandles);
    return new HidHandle{path, m_plugGeneration, role == Role::Command};
}

void VirtualKeyboard::close(HidHandle *handle)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (handle && !handle->command)
        --m_openEventHandles;
    delete handle;
}

int VirtualKeyboard::setNonblocking(HidHandle *handle, bool)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    return usable(handle) ? 0 : -1;
}

bool VirtualKeyboard::usable(const HidHandle *handle) const
{
    return handle && !m_unplugged && handle->generation == m_plugGeneration;
}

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
    m_pending = Pending();
    m_dataQueue.clear();
    m_eventQueue.clear();
    m_arrived.notify_all();
}

int VirtualKeyboard::sendFeatureReport(HidHandle *handle, const uchar *data, size_t length)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (!usable(handle) || !handle->command || !reportCrossing() || length < size_t(featureLength))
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
    std::memcpy(data, m_answer.data(), featureLength);
    m_log.record(WireLog::Kind::FeatureIn, data, featureLength);
    return featureLength;
}

int VirtualKeyboard::write(HidHandle *handle, const uchar *data, size_t length)
{
    std::unique_lock lock(m_lock);
    ++m_calls;
    if (!usable(handle) || !handle->command || !reportCrossing() || length < 1)
        return -1;
    m_log.record(WireLog::Kind::Output, data, length);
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
    QList<QByteArray> &queue = handle->command ? m_dataQueue : m_eventQueue;
    const auto ready = [&] { return !queue.isEmpty() && !(handle->command && m_stalled); };
    const auto settled = [&] { return ready() || m_unplugged || generation != m_plugGeneration; };
    if (timeoutMs < 0)
        m_arrived.wait(lock, settled);
    else
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), settled);
    if (m_unplugged || generation != m_plugGeneration)
        return -1;
    if (!ready())
        return 0; // time-out
    if (!reportCrossing())
        return -1;
    QByteArray report = queue.takeFirst();
    if (handle->command && m_shortRead >= 0) {
        report.truncate(m_shortRead);
        m_shortRead = -1;
    }
    const int delivered = qMin(int(report.size()), int(length));
    std::memcpy(data, report.constData(), size_t(delivered));
    m_log.record(handle->command ? WireLog::Kind::Input : WireLog::Kind::Event, data, size_t(delivered));
    return delivered;
}

void VirtualKeyboard::commandLocked(const uchar *report)
{
    const uchar opcode = report[1];
    std::memcpy(m_answer.data(), report, featureLength);
    m_answer[0] = 0;
    m_pending = Pending();
    m_dataQueue.clear();
    VirtualProfile &profile = m_state.profiles[m_state.currentProfile];

    if (const int length = dataLengthOf(opcode)) {
        m_pending.opcode = opcode;
        m_pending.arg3 = report[3];
        m_pending.arg4 = report[4];
        m_pending.expected = length;
        return;
    }

    bool changed = true;
    switch (opcode) {
    case 0x02:
        std::memcpy(profile.options.data(), report + 2, 3);
        break;
    case 0x04:
        profile.sensitivity = report[2];
        break;
    case 0x08:
        std::memcpy(profile.lighting.data(), report + 2, 7);
        break;
    case 0x0F:
        m_state.bootLoader = true;
        break;
    case 0x13: {
        const VirtualKeyboardState factory = VirtualKeyboardState::factory();
        m_state.profiles = factory.profiles;
        m_state.macros = factory.macros;
        m_state.currentProfile = 0;
        break;
    }
    case 0x21:
        if (report[2] < VirtualKeyboardState::profileCount)
            m_state.currentProfile = report[2];
        break;
    case 0x80:
        m_answer[2] = uchar(m_state.firmwareVersion >> 8);
        m_answer[3] = uchar(m_state.firmwareVersion & 0xFF);
        m_answer[4] = uchar((m_state.layoutMode & 3) << 1);
        changed = false;
        break;
    case 0x82:
        std::memcpy(m_answer.data() + 2, profile.options.data(), 3);
        changed = false;
        break;
    case 0x84:
        m_answer[2] = profile.sensitivity;
        changed = false;
        break;
    case 0x88:
        std::memcpy(m_answer.data() + 2, profile.lighting.data(), 7);
        changed = false;
        break;
    case 0x8C:
        queueBlocksLocked(profile.keyMatrix.data(), 128);
        changed = false;
        break;
    case 0x8D:
        queueBlocksLocked(profile.keyMatrix.data() + 128, 128);
        changed = false;
        break;
    case 0x90: {
        static const VirtualProfile::Block empty{};
        queueBlocksLocked(report[3] < VirtualKeyboardState::macroSlots ? m_state.macros[report[3]].data()
                                                                         : empty.data(),
                          128);
        changed = false;
        break;
    }
    case 0x92: {
        static const VirtualProfile::Block empty{};
        const int slot = pictureSlot(report[3], report[4]);
        queueBlocksLocked(slot >= 0 ? profile.pictures[size_t(slot)].data() : empty.data(), 128);
        changed = false;
        break;
    }
    case 0xA1:
        m_answer[2] = m_state.currentProfile;
        changed = false;
        break;
    case 0xB0:
        queueBlocksLocked(profile.palette.data(), 64);
        changed = false;
        break;
    default: // 0x09 stops a macro being played; nothing to model. Unknown opcodes are ignored.
        changed = false;
        break;
    }
    if (changed)
        saveLocked();
}

void VirtualKeyboard::applyDataLocked()
{
    const auto *bytes = reinterpret_cast<const uchar *>(m_pending.data.constData());
    VirtualProfile &profile = m_state.profiles[m_state.currentProfile];
    switch (m_pending.opcode) {
    case 0x0C:
        std::memcpy(profile.keyMatrix.data(), bytes, 128);
        break;
    case 0x0D:
        std::memcpy(profile.keyMatrix.data() + 128, bytes, 128);
        break;
    case 0x10:
        if (m_pending.arg3 < VirtualKeyboardState::macroSlots)
            std::memcpy(m_state.macros[m_pending.arg3].data(), bytes, 128);
        break;
    case 0x12:
        if (const int slot = pictureSlot(m_pending.arg3, m_pending.arg4); slot >= 0)
            std::memcpy(profile.pictures[size_t(slot)].data(), bytes, 128);
        break;
    case 0x30:
        std::memcpy(profile.palette.data(), bytes, 64);
        break;
    }
    m_pending = Pending();
    saveLocked();
}

void VirtualKeyboard::queueBlocksLocked(const uchar *bytes, int length)
{
    for (int offset = 0; offset < length; offset += blockChunk)
        m_dataQueue.append(QByteArray(reinterpret_cast<const char *>(bytes + offset), blockChunk));
    m_arrived.notify_all();
}

void VirtualKeyboard::saveLocked()
{
    if (m_stateFile.isEmpty())
        return;
    QSaveFile file(m_stateFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(m_state.toJson()).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

VirtualKeyboardState VirtualKeyboard::state() const
{
    std::unique_lock lock(m_lock);
    return m_state;
}

void VirtualKeyboard::setState(const VirtualKeyboardState &state)
{
    std::unique_lock lock(m_lock);
    m_state = state;
    if (m_state.currentProfile >= VirtualKeyboardState::profileCount)
        m_state.currentProfile = 0;
    saveLocked();
}

void VirtualKeyboard::changeLightingOnKeyboard(const std::array<uchar, 7> &lighting)
{
    QByteArray report(12, '\0');
    {
        std::unique_lock lock(m_lock);
        m_state.profiles[m_state.currentProfile].lighting = lighting;
        saveLocked();
    }
    std::memcpy(report.data() + 4, lighting.data(), 7);
    sendEventReport(report);
}

void VirtualKeyboard::sendEventReport(const QByteArray &report)
{
    std::unique_lock lock(m_lock);
    if (m_unplugged)
        return;
    m_eventQueue.append(report);
    m_arrived.notify_all();
}

void VirtualKeyboard::setUnplugged(bool unplugged)
{
    std::unique_lock lock(m_lock);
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
    m_shortRead = bytes;
}

int VirtualKeyboard::callCount() const
{
    std::unique_lock lock(m_lock);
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
    return m_maxOpenEventHandles;
}
