#pragma once

#include "device/HidBackend.h"

#include <QHash>

#include <memory>
#include <mutex>

class WireLog;

// The real keyboard, through hidapi's hidraw backend. With a wire log, every report is
// recorded; input reports read on an interface that enumerated with eventUsagePage are
// logged as events, the others as input.
//
// Input reports are read from a descriptor of our own on the same hidraw node, opened with
// hidapi's, polled together with an eventfd: wake() then ends a read at once, which hidapi's
// own read cannot do. hidraw gives each open descriptor its own copy of every report.
class HidapiBackend : public HidBackend
{
public:
    explicit HidapiBackend(std::shared_ptr<WireLog> log = nullptr, quint16 eventUsagePage = 0);
    ~HidapiBackend() override;

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    HidHandle *open(const QByteArray &path) override;
    void close(HidHandle *handle) override;
    int setNonblocking(HidHandle *handle, bool nonblocking) override;
    int sendFeatureReport(HidHandle *handle, const uchar *data, size_t length) override;
    int getFeatureReport(HidHandle *handle, uchar *data, size_t length) override;
    int write(HidHandle *handle, const uchar *data, size_t length) override;
    int readTimeout(HidHandle *handle, uchar *data, size_t length, int timeoutMs) override;
    void wake(HidHandle *handle) override;
    // The hidraw node itself: every process of every user that may open the keyboard can
    // lock it, where a lock file in one user's runtime folder would keep out only that user.
    keyloom::LockFile lockFile(const QByteArray &path) const override;

private:
    std::shared_ptr<WireLog> m_log;
    quint16 m_eventUsagePage;
    std::mutex m_lock;
    QHash<QByteArray, quint16> m_usagePages; // path -> usage page, from the last enumeration
};
