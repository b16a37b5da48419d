#pragma once

#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"
#include "device/VirtualKeyboard.h"
#include "device/WireLog.h"

#include <QByteArray>
#include <QList>

#include <memory>

// A device link wired to a fresh VirtualKeyboard, with the device list already found.
struct LinkFixture
{
    std::shared_ptr<VirtualKeyboard> keyboard = std::make_shared<VirtualKeyboard>();
    std::unique_ptr<Hid_Thread> hid;

    explicit LinkFixture(bool discover = true)
    {
        keyloom::setDeviceBackend(keyboard);
        hid = std::make_unique<Hid_Thread>();
        if (discover)
            hid->findDevices(DevInfo::read());
    }
    ~LinkFixture()
    {
        hid.reset();
        keyloom::setDeviceBackend(nullptr);
    }

    // The reports of the given kinds, in wire order.
    QList<WireLog::Entry> reports(std::initializer_list<WireLog::Kind> kinds) const
    {
        QList<WireLog::Entry> picked;
        for (const WireLog::Entry &e : keyboard->wireLog().entries())
            if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end())
                picked.append(e);
        return picked;
    }
    QList<WireLog::Entry> all() const { return keyboard->wireLog().entries(); }
};

inline QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A recognisable 128-byte block: every byte differs from its neighbours and from 0.
inline QByteArray patternBlock(int seed, int length = 128)
{
    QByteArray block(length, '\0');
    for (int i = 0; i < length; ++i)
        block[i] = char((i * 7 + seed * 31 + 1) & 0xFF);
    return block;
}

inline uchar *bytes(QByteArray &array)
{
    return reinterpret_cast<uchar *>(array.data());
}
