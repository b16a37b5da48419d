#pragma once

#include <QString>
#include <QtGlobal>

// The [common] limits of the hardware definition, clamped to what the program and the
// keyboard can hold. A missing file, key or non-numeric value gives 0.
struct HardwareLimits
{
    static constexpr uint maxProfileCap = 10;
    static constexpr uint maxMacroCap = 255;

    quint8 kbLayoutType = 0;
    quint8 maxMacro = 0;
    quint8 maxProfile = 0;

    static HardwareLimits read(const QString &hwDefPath);
};
