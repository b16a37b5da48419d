/*
 * Reads the device descriptions from an INI file, one numbered group per device, parsing the
 * identifiers and usage values as hexadecimal into 16-bit fields.
 */
#include "device/DevInfo.h"

#include <QSettings>

QList<DevInfo> DevInfo::read(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    const auto hexKey = [&](const QString &key) {
        bool ok = false;
        // A missing key gives an empty string, which fails to parse and yields 0; a value above
        // 0xFFFF keeps only its low 16 bits, so "12345" becomes 0x2345.
        const qulonglong value = ini.value(key).toString().toULongLong(&ok, 16);
        return quint16(ok ? value : 0);
    };
    QList<DevInfo> list;
    // A missing or non-numeric total reads as 0 and gives an empty list.
    const int total = ini.value(QStringLiteral("common/total")).toInt();
    for (int i = 0; i < total; ++i) {
        const QString g = QString::number(i);
        DevInfo info;
        info.vid = hexKey(g + "/vid");
        info.pid = hexKey(g + "/pid");
        info.usagePage = hexKey(g + "/usagePage");
        info.usage = hexKey(g + "/usage");
        info.usagePage2 = hexKey(g + "/usagePage2");
        info.usage2 = hexKey(g + "/usage2");
        info.reportLength = ini.value(g + "/reportLength").toUInt();
        list.append(info);
    }
    return list;
}
