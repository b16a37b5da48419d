#pragma once

#include "device/CrossProcessLock.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// One interface of a USB HID device as the enumeration reports it.
struct HidDeviceInfo
{
    QByteArray path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
};

// An open interface. Each backend defines what stands behind it.
struct HidHandle;

// The seam between the device link and the HID library: the calls the link makes, with
// the library's conventions (negative results are errors, reads return the number of
// bytes delivered, 0 on a time-out). HidapiBackend talks to the real keyboard,
// VirtualKeyboard models it. All methods may be called from any thread.
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    virtual QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) = 0;
    // nullptr when the path cannot be opened.
    virtual HidHandle *open(const QByteArray &path) = 0;
    virtual void close(HidHandle *handle) = 0;
    virtual int setNonblocking(HidHandle *handle, bool nonblocking) = 0;
    virtual int sendFeatureReport(HidHandle *handle, const uchar *data, size_t length) = 0;
    virtual int getFeatureReport(HidHandle *handle, uchar *data, size_t length) = 0;
    virtual int write(HidHandle *handle, const uchar *data, size_t length) = 0;
    // Waits at most timeoutMs for an input report; -1 waits without limit.
    virtual int readTimeout(HidHandle *handle, uchar *data, size_t length, int timeoutMs) = 0;
    // From another thread: the read waiting on handle returns 0 at once; when none waits,
    // the next one does. Lets the reader stop without waiting out its read.
    virtual void wake(HidHandle *handle) = 0;
    // The file whose lock every process shares while it talks to the interface at path, so
    // that two programs never interleave their reports; empty when the backend cannot be
    // reached from another process.
    virtual keyloom::LockFile lockFile(const QByteArray &path) const
    {
        Q_UNUSED(path);
        return {};
    }
};
