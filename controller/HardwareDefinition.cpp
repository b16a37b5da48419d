/*
 * Reads the keyboard's geometry and key-name lists afresh through QSettings on each call, building
 * flat lists for the interface and the name-to-code map in the shared ControllerState. syncFW
 * queries the device link, then resets the layout type to 0 and rebuilds the map, so a later
 * loadHWDef reads section "0/". Every count taken from a file is clamped before it sizes a list.
 */
#include "controller/HardwareDefinition.h"

#include "controller/ControllerState.h"
#include "controller/ModulesDir.h"
#include "device/Hid_Thread.h"

#include <QFile>
#include <QSettings>

namespace {
int boundedCount(const QSettings &settings, const QString &key, int max)
{
    // A missing or non-numeric value gives 0 and a negative one is raised to 0, so a damaged file
    // yields an empty table instead of a negative loop bound.
    return qBound(0, settings.value(key).toInt(), max);
}
} // namespace

HardwareDefinition::HardwareDefinition(ControllerState &state)
    : m_state(state)
{
}

QString HardwareDefinition::hwDefPath()
{
    return keyloom::modulesPath(QStringLiteral("setting/HWDef.bin"));
}

QString HardwareDefinition::keyCodeDefPath()
{
    return keyloom::modulesPath(QStringLiteral("setting/KeyCodeDef.bin"));
}

QVariantList HardwareDefinition::loadHWDef() const
{
    const QSettings hwDef(hwDefPath(), QSettings::IniFormat);
    // Keys are grouped by layout type: with kbLayoutType 0 the row count comes from "0/total_HW"
    // and row 3 from "0/3".
    const QString layout = QString::number(m_state.kbLayoutType) + QLatin1Char('/');
    const int rows = boundedCount(hwDef, layout + QStringLiteral("total_HW"), maxKeyRows);
    const int positions = boundedCount(hwDef, layout + QStringLiteral("total_FW"), maxMatrixPositions);

    QVariantList result;
    result.reserve(2 + 6 * rows);
    result << rows << positions;
    for (int i = 1; i <= rows; ++i) {
        const QStringList row = hwDef.value(layout + QString::number(i)).toStringList();
        // Each row adds exactly six entries, with missing fields reading as 0 or an empty label,
        // so the list length is always 2 + 6 * rows.
        result << row.value(0).toInt() << row.value(1).toInt() << row.value(2).toInt() << row.value(3)
               << row.value(4).toInt() << row.value(5).toUInt();
    }
    return result;
}

QVariantList HardwareDefinition::keyCodeList(const QString &key) const
{
    const QSettings keyCodeDef(keyCodeDefPath(), QSettings::IniFormat);
    const QStringList texts = keyCodeDef.value(key).toStringList();
    QVariantList result;
    const int count = qMin(int(texts.size()), maxKeyNames);
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result << texts.at(i);
    return result;
}

QVariantList HardwareDefinition::loadUsbStr() const
{
    return keyCodeList(QStringLiteral("common/usbStr"));
}

QVariantList HardwareDefinition::loadUsbCode() const
{
    return keyCodeList(QStringLiteral("common/usbCode"));
}

void HardwareDefinition::rebuildKeyNameMap()
{
    m_state.keyNameMap.clear();
    const QVariantList names = loadUsbStr();
    const QVariantList codes = loadUsbCode();
    const qsizetype pairs = qMin(names.size(), codes.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        bool ok = false;
        const uint code = codes.at(i).toString().toUInt(&ok, 10);
        // A code that is not decimal maps to 0, and a larger one keeps only its low byte, so "300"
        // maps to 44.
        m_state.keyNameMap.insert(names.at(i).toString(), ok ? quint8(code & 0xFF) : quint8(0));
    }
}

bool HardwareDefinition::syncFW()
{
    bool changed = false;
    ushort version = 0;
    if (Hid_Thread *link = m_state.deviceLink) {
        Hid_Thread::Operation operation(link);
        // The keyboard reports a layout mode, but only section [0] of the definition is used.
        link->hid_80H_GetFWVersion(version, m_state.kbLayoutType);
        uchar reported = 0;
        // Any hot-plug runs this, also with no keyboard or another one: without an answer,
        // or with a profile this program does not have, the current profile stays, so the
        // pages never show one profile while setters write another.
        if (link->hid_A1H_GetCurrentProfile(reported) && reported < m_state.maxProfile
            && reported != m_state.currentProfile) {
            m_state.currentProfile = reported;
            changed = true;
        }
    }
    // The version query wrote into the layout type; resetting it afterwards means the keyboard's
    // reported mode never selects a definition section.
    m_state.kbLayoutType = 0;
    m_state.firmwareVersion = version;
    rebuildKeyNameMap();
    return changed;
}
