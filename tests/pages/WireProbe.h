#pragma once

#include "device/VirtualKeyboard.h"
#include "device/WireLog.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Hid_Thread;

// What the page suites see of the virtual keyboard: its wire log as hex lines, and the
// settings it holds. Published to the suites as "wire".
class WireProbe : public QObject
{
    Q_OBJECT
public:
    WireProbe(std::shared_ptr<VirtualKeyboard> keyboard, Hid_Thread *link, QObject *parent = nullptr);

    // Waits until every write command has reached the keyboard.
    Q_INVOKABLE void settle();
    Q_INVOKABLE void clear();
    // Reports sent to the keyboard, "00 08 01 ..." each: the 9-byte command reports
    // ("command") and the data blocks after them ("output", without the report ID).
    Q_INVOKABLE QStringList commands();
    Q_INVOKABLE QStringList outputs();
    // Every report sent, in wire order, each prefixed with its kind: "C 00 08 ..." for a
    // command report, "O 12 34 ..." for a data report.
    Q_INVOKABLE QStringList sent();
    // Back to the keyboard's factory settings, with an empty wire log.
    Q_INVOKABLE void resetKeyboard();
    // The lighting bytes of the keyboard's current profile (type ... bl1).
    Q_INVOKABLE QVariantList keyboardLedType() const;
    // Changes them as the keyboard's own keys would, without a report on the wire.
    Q_INVOKABLE void setKeyboardLedType(const QVariantList &bytes);
    // The keyboard found again, as a device check finds it: its node refusing every open
    // (found but not accessible) or not. ui_View.syncFW() then tells the interface.
    Q_INVOKABLE void findKeyboard(bool accessible);

private:
    QStringList hexOf(WireLog::Kind kind, int skip) const;

    std::shared_ptr<VirtualKeyboard> m_keyboard;
    Hid_Thread *m_link;
};
