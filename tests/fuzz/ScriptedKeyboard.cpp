/*
 * Implements a HidBackend whose results are read in order from one byte script. The read position
 * m_next only moves under m_lock, so calls from the link and from the background reader take their
 * bytes in one shared sequence. takeLocked takes the single outcome bytes, and deliverLocked
 * copies report bodies out of the same script. Handles are heap HidHandle objects that carry their
 * path, which tells the event interface from the command one, and a wake flag. Reports read on the
 * event interface are kept for later comparison.
 */
#include "ScriptedKeyboard.h"

#include "device/DevInfo.h"

#include <cstring>
#include <utility>

// woken is set by wake and cleared by the next readTimeout on this handle.
struct HidHandle
{
    QByteArray path;
    bool woken = false;
};

namespace {
const QByteArray commandPath = QByteArrayLiteral("scripted:command");
const QByteArray eventPath = QByteArrayLiteral("scripted:event");
} // namespace

ScriptedKeyboard::ScriptedKeyboard(QByteArray script)
    : m_script(std::move(script))
{
}

int ScriptedKeyboard::takeLocked()
{
    // The uchar cast keeps 0xFF at 255 rather than negative, so -1 only means the script is used
    // up.
    return m_next < m_script.size() ? uchar(m_script.at(m_next++)) : -1;
}

int ScriptedKeyboard::takeByte()
{
    std::lock_guard lock(m_lock);
    return takeLocked();
}

bool ScriptedKeyboard::usedUp() const
{
    std::lock_guard lock(m_lock);
    return m_next >= m_script.size();
}

QList<HidDeviceInfo> ScriptedKeyboard::enumerate(quint16 vendorId, quint16 productId)
{
    // Only the first entry's usage pages are used; with no entries nothing is listed.
    const QList<DevInfo> infos = DevInfo::read();
    if (infos.isEmpty())
        return {};
    const DevInfo &info = infos.first();
    return {{commandPath, vendorId, productId, info.usagePage, info.usage},
            {eventPath, vendorId, productId, info.usagePage2, info.usage2}};
}

HidHandle *ScriptedKeyboard::open(const QByteArray &path)
{
    std::lock_guard lock(m_lock);
    const int outcome = takeLocked();
    if (outcome < 0 || outcome == fails)
        return nullptr;
    return new HidHandle{path};
}

void ScriptedKeyboard::close(HidHandle *handle)
{
    delete handle;
}

int ScriptedKeyboard::setNonblocking(HidHandle *handle, bool)
{
    return handle ? 0 : -1;
}

int ScriptedKeyboard::sendFeatureReport(HidHandle *handle, const uchar *, size_t length)
{
    std::lock_guard lock(m_lock);
    const int outcome = takeLocked();
    return !handle || outcome < 0 || outcome == fails ? -1 : int(length);
}

int ScriptedKeyboard::write(HidHandle *handle, const uchar *, size_t length)
{
    std::lock_guard lock(m_lock);
    const int outcome = takeLocked();
    return !handle || outcome < 0 || outcome == fails ? -1 : int(length);
}

int ScriptedKeyboard::deliverLocked(uchar *data, size_t length, bool mayTimeOut)
{
    const int outcome = takeLocked();
    if (outcome < 0 || outcome == fails)
        return -1;
    if (mayTimeOut && outcome == timesOut)
        return 0;
    // Copies the smallest of the outcome byte, the caller's length and the bytes left. With
    // outcome 10, length 64 and 4 bytes left, it copies 4 and uses up the script. For a feature
    // report 0xFE is no time-out and asks for 254 bytes.
    const qsizetype count = qMin<qsizetype>(qMin<qsizetype>(outcome, qsizetype(length)), m_script.size() - m_next);
    std::memcpy(data, m_script.constData() + m_next, size_t(count));
    m_next += count;
    return int(count);
}

int ScriptedKeyboard::getFeatureReport(HidHandle *handle, uchar *data, size_t length)
{
    std::lock_guard lock(m_lock);
    return handle ? deliverLocked(data, length, false) : -1;
}

int ScriptedKeyboard::readTimeout(HidHandle *handle, uchar *data, size_t length, int)
{
    std::lock_guard lock(m_lock);
    if (!handle)
        return -1;
    // A pending wake gives 0 without taking any byte from the script.
    if (std::exchange(handle->woken, false))
        return 0;
    const int got = deliverLocked(data, length, true);
    // Only positive reads on the event handle are recorded.
    if (got > 0 && isEvent(handle))
        m_eventReports.append(QByteArray(reinterpret_cast<const char *>(data), got));
    return got;
}

void ScriptedKeyboard::wake(HidHandle *handle)
{
    std::lock_guard lock(m_lock);
    if (handle)
        handle->woken = true;
}

bool ScriptedKeyboard::isEvent(const HidHandle *handle)
{
    return handle->path == eventPath;
}

QList<QByteArray> ScriptedKeyboard::eventReports() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy taken under the lock, so it can be read while the reader thread still runs.
    return m_eventReports;
}
