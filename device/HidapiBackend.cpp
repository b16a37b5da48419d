#include "device/HidapiBackend.h"

#include "device/WireLog.h"


#include <hidapi.h>

// Our handle wraps hidapi's with what the wire log needs to know about the interface.
struct HidHandle
{
    hid_device *device = nullptr;
    bool eventInterface = false;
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
    std::unique_lock lock(m_lock);
    handle->eventInterface = m_eventUsagePage != 0 && m_usagePages.value(path) == m_eventUsagePage;
    return handle;
}

void HidapiBackend::close(HidHandle *handle)
{
    if (!handle)
        return;
    hid_close(handle->device);
    delete handle;
}

int HidapiBackend::setNonblocking(HidHandle *handle, bool nonblocking)
{
    return hid_set_nonblocking(handle->device, nonblocking ? 1 : 0);
}

int HidapiBackend::sendFeatureReport(HidHandle *handle, const uchar *data, size_t length)
{
    const int result = hid_send_feature_report(handle->device, data, length);
    if (m_log && result >= 0)
        m_log->record(WireLog::Kind::FeatureOut, data, length);
    return result;
}

int HidapiBackend::getFeatureReport(HidHandle *handle, uchar *data, size_t length)
{
    const int result = hid_get_feature_report(handle->device, data, length);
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
    const int result = hid_read_timeout(handle->device, data, length, timeoutMs);
    if (m_log && result > 0)
        m_log->record(handle->eventInterface ? WireLog::Kind::Event : WireLog::Kind::Input, data, size_t(result));
    return result;
}
