/*
 * Loads a macro's action lines through MacroLibrary, encodes them with the program's key names and
 * hands the encoded block to the device link for one keyboard slot. A macro that encodes too long
 * raises a warning built from the language's message list instead of being sent.
 */
#include "controller/MacroUploader.h"

#include "controller/ControllerState.h"
#include "controller/MacroEncoding.h"
#include "controller/MacroLibrary.h"
#include "device/Hid_Thread.h"

#include <QCoreApplication>

namespace {
// Entries of the language's "msg" list: the too-long warning's title and text.
constexpr int tooLongTitle = 0;
constexpr int tooLongText = 1;
} // namespace

MacroUploader::MacroUploader(ControllerState &state)
    : m_state(state)
{
}

bool MacroUploader::upload(int macroId, const QString &name)
{
    if (!MacroLibrary::isSafeName(name))
        return false;
    // A temporary library on the same state is enough here because load is const; a missing file
    // gives no lines, which still encode and upload.
    const QStringList lines = MacroLibrary(m_state).load(name);
    const QList<uchar> encoded = keyloom::macroIncode(lines, m_state.keyNameMap);
    // Checked before the device link, so the too-long warning appears even with no device
    // connected.
    if (encoded.size() > keyloom::macroBlockSize) {
        const QString format = QCoreApplication::translate("MacroUploader", "%1");
        m_state.prompts->warning(format.arg(m_state.messageStrings.value(tooLongTitle)),
                                 format.arg(m_state.messageStrings.value(tooLongText)));
        return false;
    }
    if (!m_state.deviceLink)
        return false;
    keyloom::MacroBlock block = keyloom::macroBlock(encoded);
    m_state.deviceLink->hid_10H_SetMacroKey(uchar(macroId & 0xFF), block.data());
    return true;
}
