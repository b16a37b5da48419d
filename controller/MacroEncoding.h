#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace keyloom {

// One keyboard macro slot: 64 little-endian words, start word first, end word last.
constexpr int macroBlockSize = 128;
using MacroBlock = std::array<uchar, macroBlockSize>;

// Turns action lines into the keyboard's macro units, each unit high byte first: start
// 00 01, key press 01 usage, key release 81 usage, pause 7F 00 and the 10 ms count (high,
// low), end 00 00. Lines without a known tag, key names without a code and empty or
// non-numeric delays add nothing.
QList<uchar> macroIncode(const QStringList &lines, const QMap<QString, quint8> &keyNameMap);

// The slot contents for an encoded macro of at most macroBlockSize bytes: the units as
// little-endian words, zeros behind. Longer input is cut at the block's end; callers
// refuse it before.
MacroBlock macroBlock(const QList<uchar> &encoded);

} // namespace keyloom
