#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One device description of the embedded "DevInfo.ini": which keyboard to look for and
// the usage pairs of its command and event interfaces.
struct DevInfo
{
    quint16 vid = 0;
    quint16 pid = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    quint16 usagePage2 = 0;
    quint16 usage2 = 0;
    quint32 reportLength = 0;

    static constexpr const char *resourcePath = ":/DevInfo.ini";

    // Groups 0 .. common/total - 1, in order. Hex values that do not parse give 0.
    static QList<DevInfo> read(const QString &path = QString::fromLatin1(resourcePath));
};

// What discovery found for one DevInfo. Empty paths: the interface is absent.
struct DevRecord
{
    qint32 did = 0;
    QString path;  // command interface
    QString path2; // event interface
    quint32 reportLength = 0;
};
