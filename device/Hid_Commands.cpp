// The keyboard's command set: one slot per opcode, each filling the command report (and the
// data block) and handing it to the transfers.
#include "device/Hid_Thread.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr uchar trailer1 = 0x55;
constexpr uchar trailer2 = 0xAA;
constexpr int blockLength = 128;
constexpr int colorTableLength = 64;

} // namespace

void Hid_Thread::setCommand(std::initializer_list<uchar> bytes)
{
    cmdReport[0] = 0x00; // report ID
    std::fill(cmdReport + 1, cmdReport + commandLength, uchar(0));
    std::copy(bytes.begin(), bytes.end(), cmdReport + 1);
}

void Hid_Thread::setCommandTrailer(uchar opcode, uchar b2, uchar b3, uchar b4)
{
    setCommand({opcode, b2, b3, b4, 0x00, trailer1, trailer2, 0x00});
}

void Hid_Thread::prefillAnswer()
{
    std::memcpy(answerReport, cmdReport, commandLength);
}

bool Hid_Thread::takeLinkFor(uchar writeOpcode)
{
    if (acquireLink())
        return true;
    qDebug("cmd Failed %02X", unsigned(writeOpcode));
    return false;
}

bool Hid_Thread::takeLinkForRead()
{
    if (acquireLink())
        return true;
    qDebug("cmd Failed");
    return false;
}

// ---- Write commands ------------------------------------------------------------------

void Hid_Thread::hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3)
{
    if (!takeLinkFor(0x02))
        return;
    setCommandTrailer(0x02, byte1, byte2, byte3);
    startSend(0);
}

void Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1)
{
    if (!takeLinkFor(0x04))
        return;
    setCommandTrailer(0x04, sens1);
    startSend(0);
}

void Hid_Thread::hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                    uchar bl0, uchar bl1)
{
    if (!takeLinkFor(0x08))
        return;
    setCommand({0x08, type, brightness, speed, direction, color, bl0, bl1});
    startSend(0);
}

void Hid_Thread::hid_09H_StopMacroSending()
{
    if (!takeLinkFor(0x09))
        return;
    setCommandTrailer(0x09, 0xAA, 0xCC, 0xEE);
    startSend(0);
}

void Hid_Thread::hid_0CH_SetKeyMatrix_1(uchar *src128)
{
    if (!src128 || !takeLinkFor(0x0C))
        return;
    setCommandTrailer(0x0C);
    std::memcpy(payload, src128, blockLength);
    startSend(blockLength);
}

void Hid_Thread::hid_0DH_SetKeyMatrix_2(uchar *src128)
{
    if (!src128 || !takeLinkFor(0x0D))
        return;
    setCommandTrailer(0x0D);
    std::memcpy(payload, src128, blockLength);
    startSend(blockLength);
}

void Hid_Thread::hid_0FH_SetISPBootLoader()
{
    if (!takeLinkFor(0x0F))
        return;
    setCommand({0x0F, 0xAA, 0x55, 0xCC, 0x33, 0xBB, 0x99, 0xEE});
    startSend(0);
}

void Hid_Thread::hid_10H_SetMacroKey(uchar macroId, uchar *src128)
{
    if (!src128 || !takeLinkFor(0x10))
        return;
    setCommandTrailer(0x10, 0x00, macroId);
    std::memcpy(payload, src128, blockLength);
    startSend(blockLength);
}

void Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    if (!src128 || !takeLinkFor(0x12))
        return;
    setCommandTrailer(0x12, 0x00, index, colorIndex);
    std::memcpy(payload, src128, blockLength);
    startSend(blockLength);
}

void Hid_Thread::hid_13H_SetRecoveryData()
{
    if (!takeLinkFor(0x13))
        return;
    setCommandTrailer(0x13, 0xFF, 0x1F);
    startSend(0);
}

void Hid_Thread::hid_21H_SetCurrentProfile(uchar profileId)
{
    if (!takeLinkFor(0x21))
        return;
    setCommandTrailer(0x21, profileId);
    startSend(0);
}

void Hid_Thread::hid_30H_SetSevenColor(uchar *src64)
{
    if (!src64 || !takeLinkFor(0x30))
        return;
    setCommandTrailer(0x30);
    std::memcpy(payload, src64, colorTableLength);
    startSend(colorTableLength);
}

// ---- Read commands -------------------------------------------------------------------
// Each prefills the answer (and the data block) so that whatever the keyboard does not
// deliver reads back as the prefilled value.

void Hid_Thread::hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk)
{
    if (!takeLinkForRead())
        return;
    setCommandTrailer(0x80);
    prefillAnswer();
    if (queryTransfer(0)) {
        version = ushort(answerReport[2] * 256 + answerReport[3]); // big-endian
        mode_UsUk = uchar((answerReport[4] >> 1) & 3);
    }
    releaseLink();
}

void Hid_Thread::hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3)
{
    if (!takeLinkForRead())
        return;
    setCommandTrailer(0x82);
    prefillAnswer();
    answerReport[2] = byte1;
    answerReport[3] = byte2;
    answerReport[4] = byte3;
    queryTransfer(0);
    byte1 = answerReport[2];
    byte2 = answerReport[3];
    byte3 = answerReport[4];
    releaseLink();
}

void Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1)
{
    if (!takeLinkForRead())
        return;
    setCommandTrailer(0x84);
    prefillAnswer();
    answerReport[2] = sens1;
    queryTransfer(0);
    sens1 = answerReport[2];
    releaseLink();
}

bool Hid_Thread::hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction, uchar &color,
                                    uchar &bl0, uchar &bl1)
{
    if (!takeLinkForRead())
        return false;
    setCommandTrailer(0x88);
    answerReport[0] = 0x00;
    answerReport[1] = 0x88;
    uchar *values[7] = {&type, &brightness, &speed, &direction, &color, &bl0, &bl1};
    for (int i = 0; i < 7; ++i)
        answerReport[2 + i] = *values[i];
    const bool ok = queryTransfer(0);
    for (int i = 0; i < 7; ++i)
        *values[i] = answerReport[2 + i];
    releaseLink();
    return ok;
}

void Hid_Thread::query128(uchar opcode, uchar b3, uchar b4, uchar *src128)
{
    if (!src128 || !takeLinkForRead())
        return;
    setCommandTrailer(opcode, 0x00, b3, b4);
    prefillAnswer();
    std::memcpy(payload, src128, blockLength);
    queryTransfer(blockLength);
    std::memcpy(src128, payload, blockLength);
    releaseLink();
}

void Hid_Thread::hid_8CH_GetKeyMatrix_1(uchar *src128)
{
    query128(0x8C, 0x00, 0x00, src128);
}

void Hid_Thread::hid_8DH_GetKeyMatrix_2(uchar *src128)
{
    query128(0x8D, 0x00, 0x00, src128);
}

void Hid_Thread::hid_90H_GetMacroKey(uchar macroId, uchar *src128)
{
    query128(0x90, macroId, 0x00, src128);
}

void Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    query128(0x92, index, colorIndex, src128);
}

void Hid_Thread::hid_A1H_GetCurrentProfile(uchar &profileId)
{
    if (!takeLinkForRead())
        return;
    setCommandTrailer(0xA1);
    prefillAnswer();
    queryTransfer(0);
    profileId = answerReport[2];
    releaseLink();
}

bool Hid_Thread::hid_B0H_GetSevenColor(uchar *src64)
{
    if (!src64 || !takeLinkForRead())
        return false;
    setCommandTrailer(0xB0);
    prefillAnswer();
    std::memcpy(payload, src64, colorTableLength);
    const bool ok = queryTransfer(colorTableLength);
    std::memcpy(src64, payload, colorTableLength);
    releaseLink();
    return ok;
}
