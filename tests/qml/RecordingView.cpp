/*
 * Fakes the view object for the QML suites: every slot first appends its name and arguments to
 * m_calls through record, then answers with a fixed value or one a test set through a property.
 * Reads of stored data answer empty, so pages keep their own values, while writes are only logged,
 * with lists logged by their length. Tests read the ordered calls property and empty it with
 * clearCalls.
 */
#include "RecordingView.h"

void RecordingView::record(const QString &call)
{
    // Emitted on every entry, so QML bindings on calls see each new call.
    m_calls << call;
    emit callsChanged();
}

void RecordingView::clearCalls()
{
    // Emits even when the list was already empty, so a binding is refreshed after each clear.
    m_calls.clear();
    emit callsChanged();
}

void RecordingView::setEnabled(bool enabled)
{
    // The call is logged even when the value does not change; enabledChanged fires only on a real
    // change.
    record(QStringLiteral("setEnabled(%1)").arg(enabled ? "true" : "false"));
    if (m_enabled != enabled) {
        m_enabled = enabled;
        emit enabledChanged();
    }
}

void RecordingView::playMedia_Index(uchar index)
{
    record(QStringLiteral("playMedia_Index(%1)").arg(index));
}

QVariantList RecordingView::loadApConfig()
{
    record(QStringLiteral("loadApConfig()"));
    return {};
}

bool RecordingView::getIsSkinShow()
{
    record(QStringLiteral("getIsSkinShow()"));
    return true;
}

QVariantList RecordingView::loadHWDef()
{
    record(QStringLiteral("loadHWDef()"));
    // Answers whatever a test put into the hwDef property, empty by default.
    return m_hwDef;
}

QStringList RecordingView::loadUsbStr()
{
    record(QStringLiteral("loadUsbStr()"));
    return m_usbStr;
}

QStringList RecordingView::loadUsbCode()
{
    record(QStringLiteral("loadUsbCode()"));
    return m_usbCode;
}

quint8 RecordingView::getMaxProfile()
{
    record(QStringLiteral("getMaxProfile()"));
    // The int property is handed out as the one-byte type the callers use.
    return quint8(m_maxProfile);
}

quint8 RecordingView::ui_A1H_GetCurrentProfile()
{
    record(QStringLiteral("ui_A1H_GetCurrentProfile()"));
    return quint8(m_currentProfile);
}

void RecordingView::ui_21H_SetCurrentProfile(quint8 index)
{
    record(QStringLiteral("ui_21H_SetCurrentProfile(%1)").arg(index));
    // Stored so that a later ui_A1H_GetCurrentProfile answers the profile just set.
    m_currentProfile = index;
}

void RecordingView::syncLed()
{
    record(QStringLiteral("syncLed()"));
}

void RecordingView::loadProfile(quint8 index)
{
    record(QStringLiteral("loadProfile(%1)").arg(index));
}

void RecordingView::saveProfile(quint8 index)
{
    record(QStringLiteral("saveProfile(%1)").arg(index));
}

void RecordingView::resetProfile(quint8 index)
{
    record(QStringLiteral("resetProfile(%1)").arg(index));
}

QVariantList RecordingView::getKeydefine(QVariant matrixId)
{
    // Logged through toString, so an id of any variant type shows in the entry.
    record(QStringLiteral("getKeydefine(%1)").arg(matrixId.toString()));
    return {};
}

QStringList RecordingView::getMacroIniNames()
{
    record(QStringLiteral("getMacroIniNames()"));
    return {};
}

QVariantList RecordingView::loadMacroIniConfig(QVariant name)
{
    record(QStringLiteral("loadMacroIniConfig(%1)").arg(name.toString()));
    return {};
}

QVariant RecordingView::ui_82H_GetKeyboardMode()
{
    record(QStringLiteral("ui_82H_GetKeyboardMode()"));
    // Answers mode 0 as a QVariant.
    return 0;
}

void RecordingView::ui_02H_SetKeyboardMode(uchar mode)
{
    record(QStringLiteral("ui_02H_SetKeyboardMode(%1)").arg(mode));
}

void RecordingView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    // Only the list's size goes into the entry, keeping it short and easy to compare.
    record(QStringLiteral("ui_0C0DH_SetKeyMatrix(%1 values)").arg(src256.size()));
}

void RecordingView::onMinimize()
{
    record(QStringLiteral("onMinimize()"));
}

void RecordingView::onXChanged(int x)
{
    record(QStringLiteral("onXChanged(%1)").arg(x));
}

void RecordingView::onYChanged(int y)
{
    record(QStringLiteral("onYChanged(%1)").arg(y));
}

QString RecordingView::logoLink(const QString &configured)
{
    record(QStringLiteral("logoLink(%1)").arg(configured));
    // An empty logoTarget passes the configured address through unchanged; a test sets one to
    // redirect the link.
    return m_logoTarget.isEmpty() ? configured : m_logoTarget;
}

void RecordingView::openUrl(const QUrl &url)
{
    // Only logged; the setup installs this slot as the handler for http, https and file URLs.
    record(QStringLiteral("openUrl(%1)").arg(url.toString()));
}

QVariantList RecordingView::ui_B0H_GetColor()
{
    record(QStringLiteral("ui_B0H_GetColor()"));
    return {};
}

QVariantList RecordingView::ui_92H_GetUserPicture(uchar index)
{
    record(QStringLiteral("ui_92H_GetUserPicture(%1)").arg(index));
    return {};
}

QVariantList RecordingView::ui_88H_GetLEDType()
{
    record(QStringLiteral("ui_88H_GetLEDType()"));
    return {};
}

QVariant RecordingView::loadDefaultProfile(const QString &key)
{
    record(QStringLiteral("loadDefaultProfile(%1)").arg(key));
    return {};
}

void RecordingView::ui_30H_SetColor(const QVariantList &colors)
{
    record(QStringLiteral("ui_30H_SetColor(%1 values)").arg(colors.size()));
}

void RecordingView::ui_12H_SetUserPicture(uchar index, uchar option, const QVariantList &picture)
{
    // The three arg calls fill %1, %2 and %3 in turn.
    record(QStringLiteral("ui_12H_SetUserPicture(%1, %2, %3 values)").arg(index).arg(option).arg(picture.size()));
}

void RecordingView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                      uchar bl0, uchar bl1)
{
    // The seven arg calls fill the placeholders in order, one per parameter.
    record(QStringLiteral("ui_08H_SetLEDType(%1, %2, %3, %4, %5, %6, %7)")
               .arg(type).arg(brightness).arg(speed).arg(direction).arg(color).arg(bl0).arg(bl1));
}
