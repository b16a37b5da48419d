// The keyboard's command set: one slot per opcode, each building its command report (and
// the data block) and handing it to the transport.
#include "device/Hid_Thread.h"

#include <QDebug>

#include <cstring>

using namespace keyloom::protocol;

// Byte 0 is the report id, and the given bytes are copied in starting at opcodeByte; every other
// byte keeps Command's default contents.
Hid_Thread::Command Hid_Thread::command(std::initializer_list<uchar> bytes)
{
    Command c;
    c.report[0] = reportId;
    std::copy(bytes.begin(), bytes.end(), c.report + opcodeByte);
    return c;
}

// Every trailer command has one shape: the opcode, three arguments, a zero, the two trailer bytes
// and a final zero. Calls that pass fewer arguments use the declared defaults.
Hid_Thread::Command Hid_Thread::commandWithTrailer(uchar opcode, uchar b2, uchar b3, uchar b4)
{
    return command({opcode, b2, b3, b4, 0x00, trailer1, trailer2, 0x00});
}

// Turns a command into a read. The answer starts as a copy of the report, and the expected data
// length comes from the opcode.
Hid_Thread::Command Hid_Thread::query(Command c)
{
    std::memcpy(c.answer, c.report, commandLength);
    c.length = dataLengthOf(c.report[opcodeByte]);
    return c;
}

// Inside an operation, a write is queued when the operation holds the link and dropped otherwise.
// Outside one, the link is taken for this single send.
void Hid_Thread::submit(const Command &c)
{
    const unsigned opcode = c.report[opcodeByte];
    if (inOperation()) {
        if (operationHasLink)
            operationSends.append(c);
        else
            qDebug("cmd Failed %02X", opcode);
        return;
    }
    if (!acquireLink()) {
        qDebug("cmd Failed %02X", opcode);
        return;
    }
    startSend({c});
}

// Dropped means nothing was sent, so callers leave their outputs alone. Failed means the transfer
// ran without success, and each caller decides whether to keep the prefilled answer.
Hid_Thread::Outcome Hid_Thread::runRead(Command &c)
{
    if (inOperation()) {
        if (!operationHasLink) {
            qDebug("cmd Failed");
            return Outcome::Dropped;
        }
        // The operation's earlier writes go first, on this thread.
        QList<Command> sends = std::move(operationSends);
        // Queued writes go out first, in the order they were submitted, so the keyboard sees them
        // before the read; their results are ignored.
        operationSends.clear();
        for (Command &send : sends)
            transfer(send, false);
        return transfer(c, true) ? Outcome::Done : Outcome::Failed;
    }
    if (!acquireLink()) {
        qDebug("cmd Failed");
        return Outcome::Dropped;
    }
    const bool ok = transfer(c, true);
    // Outside an operation, the link is held for this one transfer only.
    releaseLink();
    return ok ? Outcome::Done : Outcome::Failed;
}

// ---- Write commands ------------------------------------------------------------------

namespace {
// Copies length bytes of src into the data block; src must hold at least that many.
Hid_Thread::Command withData(Hid_Thread::Command c, const uchar *src, int length)
{
    std::memcpy(c.data, src, size_t(length));
    c.length = length;
    return c;
}
} // namespace

void Hid_Thread::hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3)
{
    submit(commandWithTrailer(op::setKeyboardOption, byte1, byte2, byte3));
}

void Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1)
{
    submit(commandWithTrailer(op::setButtonSensitivity, sens1));
}

void Hid_Thread::hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                    uchar bl0, uchar bl1)
{
    submit(command({op::setLedType, type, brightness, speed, direction, color, bl0, bl1}));
}

void Hid_Thread::hid_09H_StopMacroSending()
{
    submit(commandWithTrailer(op::stopMacroSending, stopMacroPattern[0], stopMacroPattern[1], stopMacroPattern[2]));
}

void Hid_Thread::hid_0CH_SetKeyMatrix_1(uchar *src128)
{
    // A null block sends nothing and reports no error.
    if (src128)
        submit(withData(commandWithTrailer(op::setKeyMatrix1), src128, blockLength));
}

void Hid_Thread::hid_0DH_SetKeyMatrix_2(uchar *src128)
{
    if (src128)
        submit(withData(commandWithTrailer(op::setKeyMatrix2), src128, blockLength));
}

void Hid_Thread::hid_0FH_SetISPBootLoader()
{
    const auto &p = bootLoaderPattern;
    submit(command({op::setIspBootLoader, p[0], p[1], p[2], p[3], p[4], p[5], p[6]}));
}

void Hid_Thread::hid_10H_SetMacroKey(uchar macroId, uchar *src128)
{
    if (src128)
        submit(withData(commandWithTrailer(op::setMacroKey, 0x00, macroId), src128, blockLength));
}

void Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    if (src128)
        submit(withData(commandWithTrailer(op::setUserPicture, 0x00, index, colorIndex), src128, blockLength));
}

void Hid_Thread::hid_13H_SetRecoveryData()
{
    submit(commandWithTrailer(op::setRecoveryData, recoveryPattern[0], recoveryPattern[1]));
}

void Hid_Thread::hid_21H_SetCurrentProfile(uchar profileId)
{
    submit(commandWithTrailer(op::setCurrentProfile, profileId));
}

void Hid_Thread::hid_30H_SetSevenColor(uchar *src64)
{
    if (src64)
        submit(withData(commandWithTrailer(op::setSevenColor), src64, colorTableLength));
}

// ---- Read commands -------------------------------------------------------------------
// Each prefills the answer (and the data block) so that whatever the keyboard does not
// deliver reads back as the prefilled value; a command dropped on a busy channel leaves
// every output as it was.

void Hid_Thread::hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk)
{
    Command c = query(commandWithTrailer(op::getFwVersion));
    if (runRead(c) != Outcome::Done)
        return;
    // The version spans two answer bytes, high byte first, so 0x01 and 0x23 give 0x0123. Both
    // outputs change only after a completed read.
    version = ushort(c.answer[versionHighByte] * 256 + c.answer[versionLowByte]);
    mode_UsUk = uchar((c.answer[layoutModeByte] >> layoutModeShift) & layoutModeMask);
}

void Hid_Thread::hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3)
{
    Command c = query(commandWithTrailer(op::getKeyboardOption));
    uchar *answer = c.answer + firstAnswerByte;
    answer[0] = byte1;
    answer[1] = byte2;
    answer[2] = byte3;
    // Unlike the firmware version, a failed transfer still copies back here, so undelivered bytes
    // return as the values passed in; only a drop leaves them untouched.
    if (runRead(c) == Outcome::Dropped)
        return;
    byte1 = answer[0];
    byte2 = answer[1];
    byte3 = answer[2];
}

void Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1)
{
    Command c = query(commandWithTrailer(op::getButtonSensitivity));
    c.answer[firstAnswerByte] = sens1;
    if (runRead(c) != Outcome::Dropped)
        sens1 = c.answer[firstAnswerByte];
}

bool Hid_Thread::hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction, uchar &color,
                                    uchar &bl0, uchar &bl1)
{
    Command c = query(commandWithTrailer(op::getLedType));
    // The seven lighting values map in this order onto the answer bytes from firstAnswerByte, both
    // for prefilling and for reading back.
    uchar *values[lightingValues] = {&type, &brightness, &speed, &direction, &color, &bl0, &bl1};
    for (int i = 0; i < lightingValues; ++i)
        c.answer[firstAnswerByte + i] = *values[i];
    const Outcome outcome = runRead(c);
    if (outcome == Outcome::Dropped)
        return false;
    for (int i = 0; i < lightingValues; ++i)
        *values[i] = c.answer[firstAnswerByte + i];
    // True only for a completed read. After a failed transfer, the outputs were still rewritten
    // from the prefilled answer.
    return outcome == Outcome::Done;
}

void Hid_Thread::query128(uchar opcode, uchar b3, uchar b4, uchar *src128)
{
    if (!src128)
        return;
    Command c = query(commandWithTrailer(opcode, 0x00, b3, b4));
    // The data block is prefilled with the caller's buffer, so bytes the keyboard does not deliver
    // come back unchanged.
    std::memcpy(c.data, src128, blockLength);
    if (runRead(c) != Outcome::Dropped)
        std::memcpy(src128, c.data, blockLength);
}

void Hid_Thread::hid_8CH_GetKeyMatrix_1(uchar *src128)
{
    query128(op::getKeyMatrix1, 0x00, 0x00, src128);
}

void Hid_Thread::hid_8DH_GetKeyMatrix_2(uchar *src128)
{
    query128(op::getKeyMatrix2, 0x00, 0x00, src128);
}

void Hid_Thread::hid_90H_GetMacroKey(uchar macroId, uchar *src128)
{
    query128(op::getMacroKey, macroId, 0x00, src128);
}

void Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    query128(op::getUserPicture, index, colorIndex, src128);
}

bool Hid_Thread::hid_A1H_GetCurrentProfile(uchar &profileId)
{
    Command c = query(commandWithTrailer(op::getCurrentProfile));
    const Outcome outcome = runRead(c);
    if (outcome == Outcome::Dropped)
        return false;
    // 0 unless the answer was read: callers that must tell look at the result.
    profileId = outcome == Outcome::Done ? c.answer[firstAnswerByte] : 0;
    return outcome == Outcome::Done;
}

bool Hid_Thread::hid_B0H_GetSevenColor(uchar *src64)
{
    if (!src64)
        return false;
    Command c = query(commandWithTrailer(op::getSevenColor));
    // This uses the same prefill and copy-back as the 128-byte reads, over colorTableLength bytes,
    // but the result tells whether the answer was actually read.
    std::memcpy(c.data, src64, colorTableLength);
    const Outcome outcome = runRead(c);
    if (outcome == Outcome::Dropped)
        return false;
    std::memcpy(src64, c.data, colorTableLength);
    return outcome == Outcome::Done;
}
