#pragma once

#include <QtGlobal>

#include <array>

// The keyboard's protocol, named once: the device link builds its reports from these names
// and the virtual keyboard answers by them. Tests keep their literal bytes as the
// independent check.
namespace keyloom::protocol {

// ---- Interfaces ----------------------------------------------------------------------
// Commands travel on the command interface; the keyboard announces lighting changed with
// its own keys on the event interface.
constexpr quint16 commandUsagePage = 0xFF01;
constexpr quint16 eventUsagePage = 0xFF02;
constexpr quint16 interfaceUsage = 0x0001;

// ---- Reports -------------------------------------------------------------------------
// Byte 0 of every report the host sends is the report ID, always 0.
constexpr int reportIdLength = 1;
constexpr uchar reportId = 0x00;
// A command report: report ID, opcode, seven argument bytes. The answer to a read command
// is a feature report of the same shape; its values start at byte 2.
constexpr int commandLength = 9;
constexpr int opcodeByte = 1;
constexpr int firstArgumentByte = 2;
constexpr int firstAnswerByte = 2;
// Most commands end in this trailer: bytes 6 and 7, byte 8 zero.
constexpr uchar trailer1 = 0x55;
constexpr uchar trailer2 = 0xAA;
// Data blocks that follow a command (writes) or its answer (reads), in data reports of
// the device description's report length (64 bytes behind the report ID).
constexpr int blockLength = 128;       // key-matrix half, macro, user-picture block
constexpr int colorTableLength = 64;   // the seven-colour table
constexpr int maxBlockLength = blockLength;
constexpr int dataReportLength = 64;   // the embedded description's report length

// ---- Opcodes -------------------------------------------------------------------------
// Writes are below 0x80, reads from 0x80.
constexpr uchar firstReadOpcode = 0x80;
constexpr bool isRead(uchar opcode)
{
    return opcode >= firstReadOpcode;
}

namespace op {
constexpr uchar setKeyboardOption = 0x02;
constexpr uchar setButtonSensitivity = 0x04;
constexpr uchar setLedType = 0x08;
constexpr uchar stopMacroSending = 0x09;
constexpr uchar setKeyMatrix1 = 0x0C;
constexpr uchar setKeyMatrix2 = 0x0D;
constexpr uchar setIspBootLoader = 0x0F;
constexpr uchar setMacroKey = 0x10;
constexpr uchar setUserPicture = 0x12;
constexpr uchar setRecoveryData = 0x13;
constexpr uchar setCurrentProfile = 0x21;
constexpr uchar setSevenColor = 0x30;
constexpr uchar getFwVersion = 0x80;
constexpr uchar getKeyboardOption = 0x82;
constexpr uchar getButtonSensitivity = 0x84;
constexpr uchar getLedType = 0x88;
constexpr uchar getKeyMatrix1 = 0x8C;
constexpr uchar getKeyMatrix2 = 0x8D;
constexpr uchar getMacroKey = 0x90;
constexpr uchar getUserPicture = 0x92;
constexpr uchar getCurrentProfile = 0xA1;
constexpr uchar getSevenColor = 0xB0;
} // namespace op

// The data block a command brings (writes) or is answered with (reads); 0 for none.
constexpr int dataLengthOf(uchar opcode)
{
    switch (opcode) {
    case op::setKeyMatrix1:
    case op::setKeyMatrix2:
    case op::setMacroKey:
    case op::setUserPicture:
    case op::getKeyMatrix1:
    case op::getKeyMatrix2:
    case op::getMacroKey:
    case op::getUserPicture:
        return blockLength;
    case op::setSevenColor:
    case op::getSevenColor:
        return colorTableLength;
    default:
        return 0;
    }
}

// Fixed argument bytes 2..8 of the three fixed-pattern commands.
constexpr std::array<uchar, 3> stopMacroPattern{0xAA, 0xCC, 0xEE};
constexpr std::array<uchar, 7> bootLoaderPattern{0xAA, 0x55, 0xCC, 0x33, 0xBB, 0x99, 0xEE};
constexpr std::array<uchar, 2> recoveryPattern{0xFF, 0x1F};

// Blocks addressed by a command: a macro slot or a user picture go in byte 3, the block of a
// picture in byte 4.
constexpr int blockIdByte = 3;
constexpr int blockPartByte = 4;
constexpr int pictureCount = 5;
constexpr int pictureBlocks = 4;

// ---- Answers -------------------------------------------------------------------------
// 0x80: the firmware version big-endian in answer bytes 2-3, the layout mode in bits 1-2
// of byte 4.
constexpr int versionHighByte = 2;
constexpr int versionLowByte = 3;
constexpr int layoutModeByte = 4;
constexpr int layoutModeShift = 1;
constexpr uchar layoutModeMask = 3;

// ---- Lighting ------------------------------------------------------------------------
// Seven values in this order everywhere: type, brightness, speed, direction, color, bl0,
// bl1 (arguments of 0x08, answer of 0x88, the event report).
constexpr int lightingValues = 7;
// The event report as read (report ID removed): the seven values in bytes 4..10.
constexpr int lightingReportLength = 12;
constexpr int lightingReportFirstValue = 4;

// ---- Keyboard ------------------------------------------------------------------------
constexpr int profileCount = 10;
constexpr int macroSlots = 255;
constexpr int keyMatrixBytes = 2 * blockLength;

} // namespace keyloom::protocol
