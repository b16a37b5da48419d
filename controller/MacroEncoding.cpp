#include "controller/MacroEncoding.h"

#include "controller/MacroLibrary.h"

namespace keyloom {

namespace {
constexpr uchar unitStart = 0x00;
constexpr uchar unitPress = 0x01;
constexpr uchar unitRelease = 0x81;
constexpr uchar unitPause = 0x7F;
// The keyboard counts pauses in 10 ms steps, as a 16-bit number.
constexpr int pauseStepMs = 10;
constexpr int maxPauseCount = 0xFFFF;
} // namespace

QList<uchar> macroIncode(const QStringList &lines, const QMap<QString, quint8> &keyNameMap)
{
    QList<uchar> encoded{unitStart, 0x01};
    for (const QString &line : lines) {
        if (line.size() < MacroLibrary::tagLength)
            continue;
        const QString tag = line.right(MacroLibrary::tagLength);
        const QString value = line.left(line.size() - MacroLibrary::tagLength);
        if (tag == MacroLibrary::downTag || tag == MacroLibrary::upTag) {
            const quint8 usage = keyNameMap.value(value, 0);
            if (usage != 0)
                encoded << (tag == MacroLibrary::downTag ? unitPress : unitRelease) << usage;
        } else if (tag == MacroLibrary::delayTag) {
            bool ok = false;
            const qlonglong ms = value.toLongLong(&ok, 10);
            // A negative pause means nothing; one beyond the counter's range waits as long
            // as the keyboard can rather than wrapping to a short pause.
            if (!ok || ms <= 0)
                continue;
            const int count = int(qMin<qlonglong>(ms / pauseStepMs, maxPauseCount));
            encoded << unitPause << 0x00 << uchar(count >> 8) << uchar(count & 0xFF);
        }
    }
    encoded << unitStart << 0x00;
    return encoded;
}

MacroBlock macroBlock(const QList<uchar> &encoded)
{
    MacroBlock block{};
    const int units = int(qMin<qsizetype>(encoded.size(), macroBlockSize)) / 2;
    for (int u = 0; u < units; ++u) {
        block[2 * u] = encoded.at(2 * u + 1);
        block[2 * u + 1] = encoded.at(2 * u);
    }
    return block;
}

} // namespace keyloom
