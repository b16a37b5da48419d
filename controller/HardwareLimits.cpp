/*
 * Reads the three [common] limits from the hardware definition file and narrows each into a byte,
 * capping profiles and macros.
 */
#include "controller/HardwareLimits.h"

#include <QSettings>

namespace {
uint readUnsigned(const QSettings &settings, const QString &key)
{
    bool ok = false;
    // The value is read as text and trimmed, so " 5 " gives 5, while "abc" or a negative number
    // fails toUInt and gives 0.
    const uint value = settings.value(key, 0).toString().trimmed().toUInt(&ok);
    return ok ? value : 0;
}
} // namespace

HardwareLimits HardwareLimits::read(const QString &hwDefPath)
{
    const QSettings hwDef(hwDefPath, QSettings::IniFormat);
    HardwareLimits limits;
    limits.kbLayoutType = quint8(readUnsigned(hwDef, QStringLiteral("common/kbLayoutType")) & 0xFF);
    limits.maxMacro = quint8(qMin(readUnsigned(hwDef, QStringLiteral("common/maxMacro")), maxMacroCap));
    limits.maxProfile = quint8(qMin(readUnsigned(hwDef, QStringLiteral("common/maxProfile")), maxProfileCap));
    return limits;
}
