/*
 * Wraps hidapi for one real keyboard and copies each successful transfer into an optional wire
 * log. enumerate() records every path's usage page, and open() reads that record to mark a handle
 * as the event interface, so a path should be enumerated before it is opened. Where the node can
 * also be opened directly, readTimeout() polls that descriptor together with an eventfd, and
 * wake() writes the eventfd to end a waiting read. Otherwise reads go through hidapi and cannot be
 * cut short. Every handle comes from open() and is freed by close().
 */
#include "device/HidapiBackend.h"

#include "device/WireLog.h"

#include <hidapi.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

// Our handle wraps hidapi's with what the wire log needs to know about the interface and
// the two descriptors of our reads.
struct HidHandle
{
    hid_device *device = nullptr;
    // Set once in open(); it makes reads log as Event rather than Input.
    bool eventInterface = false;
    int readFd = -1; // the same node, opened for reading; -1: hidapi reads
    int wakeFd = -1; // eventfd that wake() signals
};

HidapiBackend::HidapiBackend(std::shared_ptr<WireLog> log, quint16 eventUsagePage)
    : m_log(std::move(log))
    , m_eventUsagePage(eventUsagePage)
{
    hid_init();
}

HidapiBackend::~HidapiBackend() = default;

QList<HidDeviceInfo> HidapiBackend::enumerate(quint16 vendorId, quint16 productId)
{
    QList<HidDeviceInfo> found;
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *entry = list; entry; entry = entry->next) {
        HidDeviceInfo info;
        info.path = QByteArray(entry->path ? entry->path : "");
        info.vendorId = entry->vendor_id;
        info.productId = entry->product_id;
        info.usagePage = entry->usage_page;
        info.usage = entry->usage;
        found.append(info);
    }
    hid_free_enumeration(list);

    // The table is rebuilt from scratch, so a path missing from this enumeration no longer counts
    // as the event interface when it is opened later.
    std::unique_lock lock(m_lock);
    m_usagePages.clear();
    for (const HidDeviceInfo &info : found)
        m_usagePages.insert(info.path, info.usagePage);
    return found;
}

HidHandle *HidapiBackend::open(const QByteArray &path)
{
    hid_device *device = hid_open_path(path.constData());
    if (!device)
        return nullptr;
    auto *handle = new HidHandle;
    handle->device = device;
    // Nonblocking, so a poll wake that finds no report gives EAGAIN instead of blocking; CLOEXEC
    // keeps both descriptors out of child processes.
    handle->readFd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    handle->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The two descriptors only work as a pair: a read descriptor without the eventfd could not be
    // woken, so either failure falls back to hidapi's read.
    if (handle->readFd < 0 || handle->wakeFd < 0) {
        // Not a plain hidraw node: hidapi reads, and a stop waits out the read.
        if (handle->readFd >= 0)
            ::close(handle->readFd);
        if (handle->wakeFd >= 0)
            ::close(handle->wakeFd);
        handle->readFd = handle->wakeFd = -1;
    }
    std::unique_lock lock(m_lock);
    // A path absent from the last enumeration reads as usage page 0; the nonzero test stops that
    // from matching when no event page was given.
    handle->eventInterface = m_eventUsagePage != 0 && m_usagePages.value(path) == m_eventUsagePage;
    return handle;
}

void HidapiBackend::close(HidHandle *handle)
{
    if (!handle)
        return;
    hid_close(handle->device);
    if (handle->readFd >= 0)
        ::close(handle->readFd);
    if (handle->wakeFd >= 0)
        ::close(handle->wakeFd);
    delete handle;
}

int HidapiBackend::setNonblocking(HidHandle *handle, bool nonblocking)
{
    return hid_set_nonblocking(handle->device, nonblocking ? 1 : 0);
}

int HidapiBackend::sendFeatureReport(HidHandle *handle, const uchar *data, size_t length)
{
    const int result = hid_send_feature_report(handle->device, data, length);
    // Logs the full length asked for, and only when hidapi reports success.
    if (m_log && result >= 0)
        m_log->record(WireLog::Kind::FeatureOut, data, length);
    return result;
}

int HidapiBackend::getFeatureReport(HidHandle *handle, uchar *data, size_t length)
{
    const int result = hid_get_feature_report(handle->device, data, length);
    // Logs only the bytes hidapi says it returned; 0 or -1 logs nothing.
    if (m_log && result > 0)
        m_log->record(WireLog::Kind::FeatureIn, data, size_t(result));
    return result;
}

int HidapiBackend::write(HidHandle *handle, const uchar *data, size_t length)
{
    const int result = hid_write(handle->device, data, length);
    if (m_log && result >= 0)
        m_log->record(WireLog::Kind::Output, data, length);
    return result;
}

int HidapiBackend::readTimeout(HidHandle *handle, uchar *data, size_t length, int timeoutMs)
{
    int result = 0;
    if (handle->readFd < 0) {
        result = hid_read_timeout(handle->device, data, length, timeoutMs);
    } else {
        // Slot 0 is the report node and slot 1 the wake eventfd; a negative timeoutMs makes poll
        // wait without limit.
        pollfd fds[2] = {{handle->readFd, POLLIN, 0}, {handle->wakeFd, POLLIN, 0}};
        int ready = 0;
        // A signal that interrupts poll restarts it with the full timeout, so repeated signals can
        // stretch the wait.
        do
            ready = ::poll(fds, 2, timeoutMs);
        while (ready < 0 && errno == EINTR);
        // A time-out (ready == 0) falls through every branch below and leaves result at 0. The
        // wake is checked before data, so a pending wake wins even when a report is ready, and
        // that report stays for the next read.
        if (ready < 0) {
            result = -1;
        } else if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading an eventfd returns its counter and resets it to zero, so one read consumes
            // several wakes.
            if (::read(handle->wakeFd, &count, sizeof count) < 0) {
                // Already drained by an earlier read: nothing to undo.
            }
            result = 0;
        } else if (fds[0].revents & POLLIN) {
            const ssize_t got = ::read(handle->readFd, data, length);
            // EAGAIN means no report was there after all, and it is reported like a time-out (0).
            result = got < 0 ? (errno == EAGAIN ? 0 : -1) : int(got);
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            result = -1; // the keyboard is gone
        }
    }
    // Logs only the delivered bytes: as Event on the enumerated event interface, otherwise as
    // Input.
    if (m_log && result > 0)
        m_log->record(handle->eventInterface ? WireLog::Kind::Event : WireLog::Kind::Input, data, size_t(result));
    return result;
}

void HidapiBackend::wake(HidHandle *handle)
{
    if (!handle || handle->wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    // Adds 1 to the eventfd counter. The poll in readTimeout sees it at once, or on the next read
    // if no read is waiting.
    if (::write(handle->wakeFd, &one, sizeof one) < 0) {
        // The counter is full: a wake is pending anyway.
    }
}

keyloom::LockFile HidapiBackend::lockFile(const QByteArray &path) const
{
    // The path bytes are decoded with the local 8-bit encoding.
    return {QString::fromLocal8Bit(path), false};
}
