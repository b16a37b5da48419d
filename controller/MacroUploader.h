#pragma once

#include <QString>

struct ControllerState;

// Sends a macro file's lines to one of the keyboard's macro slots.
class MacroUploader
{
public:
    explicit MacroUploader(ControllerState &state);

    // Encodes the macro's lines (a missing file has none) and stores the block in slot
    // macroId & 0xFF. A macro too long for a slot raises the warning and is not sent: the
    // slot keeps its previous macro rather than one without its end word. Refused names
    // and a missing device link send nothing. Returns whether the block was handed to
    // the device link.
    bool upload(int macroId, const QString &name);

private:
    ControllerState &m_state;
};
