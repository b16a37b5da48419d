#pragma once

#include <QString>
#include <QVariantList>

struct ControllerState;

// The keyboard's geometry ("setting/HWDef.bin") and key names ("setting/KeyCodeDef.bin")
// for the interface, the name-to-code map for macro encoding, and the firmware
// synchronisation that ends every device check. Nothing is cached: every call reads its
// file anew.
class HardwareDefinition
{
public:
    // The keyboard's key matrix has 128 positions; a picture never draws more than two
    // keys per position. Counts read from the file are bounded by these, so a damaged
    // file cannot make the interface build millions of items.
    static constexpr int maxMatrixPositions = 128;
    static constexpr int maxKeyRows = 2 * maxMatrixPositions;
    // Far more than the 256 usages a byte can name.
    static constexpr int maxKeyNames = 1024;

    explicit HardwareDefinition(ControllerState &state);

    // [total_HW, total_FW, then per key row: x, y, key type, label, matrix position,
    // factory code] of the current layout type; [0, 0] without file or section.
    QVariantList loadHWDef() const;
    // "common/usbStr" and "common/usbCode" of the key-code definition, as texts.
    QVariantList loadUsbStr() const;
    QVariantList loadUsbCode() const;

    // keyNameMap := name i -> low byte of code i, over the shorter of the two lists.
    void rebuildKeyNameMap();
    // Asks the keyboard for its version and current profile, sets the layout type to 0
    // and rebuilds the key-name map. The current profile follows the keyboard's only when
    // the keyboard answers with a profile that exists; true when it changed.
    bool syncFW();

    static QString hwDefPath();
    static QString keyCodeDefPath();

private:
    QVariantList keyCodeList(const QString &key) const;

    ControllerState &m_state;
};
