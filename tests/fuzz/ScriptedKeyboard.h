#pragma once

#include "device/HidBackend.h"

#include <QByteArray>
#include <QList>

#include <mutex>

// A keyboard whose every answer comes from the fuzz input, behind the same seam as the
// real one. Each backend call takes its outcome from the input in order:
//   open                 1 byte: 0xFF fails, anything else opens
//   send feature, write  1 byte: 0xFF fails, anything else sends
//   get feature, read    1 byte n: 0xFF fails, 0xFE times out (reads only), else the next
//                        min(n, length) bytes of the input are the report
// Once the input is used up every call fails, as on an unplugged keyboard, so each run
// ends. Enumeration lists both interfaces and takes nothing.
class ScriptedKeyboard : public HidBackend
{
public:
    static constexpr uchar fails = 0xFF;
    static constexpr uchar timesOut = 0xFE;

    explicit ScriptedKeyboard(QByteArray script);

    // Takes one byte for the driver's own choices; -1 when the input is used up.
    int takeByte();
    bool usedUp() const;
    // The reports delivered on the event interface so far, in order.
    QList<QByteArray> eventReports() const;

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    HidHandle *open(const QByteArray &path) override;
    void close(HidHandle *handle) override;
    int setNonblocking(HidHandle *handle, bool nonblocking) override;
    int sendFeatureReport(HidHandle *handle, const uchar *data, size_t length) override;
    int getFeatureReport(HidHandle *handle, uchar *data, size_t length) override;
    int write(HidHandle *handle, const uchar *data, size_t length) override;
    int readTimeout(HidHandle *handle, uchar *data, size_t length, int timeoutMs) override;
    // Reads never wait here, so a wake only makes the next read a time-out.
    void wake(HidHandle *handle) override;

private:
    int takeLocked();
    int deliverLocked(uchar *data, size_t length, bool mayTimeOut);
    static bool isEvent(const HidHandle *handle);

    mutable std::mutex m_lock;
    QByteArray m_script;
    qsizetype m_next = 0;
    QList<QByteArray> m_eventReports;
};
