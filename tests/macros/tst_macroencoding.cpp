/*
 * Checks the macro encoder through both of its entry points against fixed byte lists written as
 * spaced hex and read by bytes(). encode drives myQQuickView::macroIncode with a small key-name
 * map and compares the QVariantList of ints it returns. blockSwapsEachUnit calls
 * keyloom::macroIncode directly, then keyloom::macroBlock. It expects every pair of encoded bytes
 * swapped and the rest of the macroBlockSize block zero.
 */
#include "controller/MacroEncoding.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QtTest>

namespace {
// Only these four names have codes here. Dead maps to 0, which covers a known name that has no
// code.
const QMap<QString, quint8> keyNames{{"A", 0x04}, {"B", 0x05}, {"Enter", 0x28}, {"Dead", 0x00}};

// Parses space-separated hex pairs. Empty pieces from doubled spaces are skipped.
QList<uchar> bytes(const char *hex)
{
    QList<uchar> list;
    for (const QByteArray &pair : QByteArray(hex).split(' '))
        if (!pair.isEmpty())
            list.append(uchar(pair.toUInt(nullptr, 16)));
    return list;
}

// n press/release lines: 2 bytes each once encoded.
QStringList keyLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << (i % 2 ? "A      [Up]" : "A    [Down]");
    return lines;
}
} // namespace

class tst_MacroEncoding : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void blockSwapsEachUnit_data();
    void blockSwapsEachUnit();
};

void tst_MacroEncoding::encode_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<uchar>>("encoded");

    // The header is 00 01 and A's press is 01 04. The delay is 7F 00 plus a two-byte count, 00 0A.
    // A's release is 81 04, and the trailer is 00 00.
    QTest::newRow("press, 100 ms, release")
        << QStringList{"A    [Down]", "100   [Delay]", "A      [Up]"}
        << bytes("00 01 01 04 7F 00 00 0A 81 04 00 00");
    QTest::newRow("no lines") << QStringList{} << bytes("00 01 00 00");
    // Delays are counted in tens of milliseconds, high byte first. 1000 ms gives 100 = 0x0064, 15
    // gives 1 and 65535 gives 6553 = 0x1999.
    QTest::newRow("delay 1000") << QStringList{"1000   [Delay]"} << bytes("00 01 7F 00 00 64 00 00");
    QTest::newRow("delay 15 drops the remainder") << QStringList{"15   [Delay]"} << bytes("00 01 7F 00 00 01 00 00");
    // 5 ms rounds down to a count of 0, yet the delay event is still written. 0 ms below writes
    // none.
    QTest::newRow("delay 5 still pauses") << QStringList{"5   [Delay]"} << bytes("00 01 7F 00 00 00 00 00");
    QTest::newRow("delay 65535 high byte first")
        << QStringList{"65535   [Delay]"} << bytes("00 01 7F 00 19 99 00 00");
    QTest::newRow("delay 0") << QStringList{"0   [Delay]"} << bytes("00 01 00 00");
    // Only plain non-negative integers count. Words, exponent notation and negatives produce no
    // event.
    QTest::newRow("non-numeric delay") << QStringList{"soon   [Delay]", "1e3   [Delay]"} << bytes("00 01 00 00");
    QTest::newRow("negative delay") << QStringList{"-50   [Delay]"} << bytes("00 01 00 00");
    // 700000 ms would be 70000 tens, above 65535, so the count is clamped to FF FF.
    QTest::newRow("delay beyond the counter waits longest")
        << QStringList{"700000   [Delay]"} << bytes("00 01 7F 00 FF FF 00 00");
    // Every good line ends in a 10-character tag field: [Down] after four spaces, [Up] after six,
    // [Delay] after three. These lines are 6, 8, 0 and 7 characters long, and none yields an
    // event.
    QTest::newRow("lines shorter than a tag")
        << QStringList{"[Down]", "A [Down]", "", "A  [Up]"} << bytes("00 01 00 00");
    QTest::newRow("exactly a tag, no value") << QStringList{"    [Down]"} << bytes("00 01 00 00");
    // Nope is not in keyNames, Dead has code 0 and lower-case a matches nothing. Only B's release,
    // 81 05, is encoded.
    QTest::newRow("unknown and code-less names")
        << QStringList{"Nope    [Down]", "Dead    [Down]", "a    [Down]", "B      [Up]"}
        << bytes("00 01 81 05 00 00");
    // A trailing space, a lower-case tag and an unknown tag each drop their line. Only Enter's
    // press, 01 28, remains.
    QTest::newRow("tags compare exactly")
        << QStringList{"A   [Down] ", "A     [down]", "A     [Hold]", "Enter    [Down]"}
        << bytes("00 01 01 28 00 00");
    QTest::newRow("mouse button names have no key code")
        << QStringList{"MS-L    [Down]", "MS-L      [Up]"} << bytes("00 01 00 00");
}

void tst_MacroEncoding::encode()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<uchar>, encoded);
    TestModules modules;
    myQQuickView view;
    // Replacing the map makes codes come only from keyNames.
    view.state().keyNameMap = keyNames;
    QVariantList numbers;
    for (uchar b : encoded)
        numbers.append(int(b));
    QCOMPARE(view.macroIncode(lines), numbers);
}

void tst_MacroEncoding::blockSwapsEachUnit_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<uchar>>("head"); // the block's first bytes; zeros after them

    QTest::newRow("press, 100 ms, release")
        << QStringList{"A    [Down]", "100   [Delay]", "A      [Up]"}
        << bytes("01 00 04 01 00 7F 0A 00 04 81 00 00");
    QTest::newRow("nothing usable") << QStringList{"x"} << bytes("01 00 00 00");
    // The swapped header 01 00, 62 swapped events of 04 01 or 04 81 (124 bytes) and the swapped
    // trailer 00 00 make exactly 128 bytes.
    QList<uchar> full{0x01, 0x00};
    for (int i = 0; i < 62; ++i)
        full << 0x04 << (i % 2 ? 0x81 : 0x01);
    full << 0x00 << 0x00;
    QTest::newRow("exactly 128 bytes fill the block") << keyLines(62) << full;
}

void tst_MacroEncoding::blockSwapsEachUnit()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<uchar>, head);
    const QList<uchar> encoded = keyloom::macroIncode(lines, keyNames);
    // The length is checked first, so a wrong encoding cannot hide behind the zero padding.
    QCOMPARE(encoded.size(), head.size());
    const keyloom::MacroBlock block = keyloom::macroBlock(encoded);
    QList<uchar> expected = head;
    // Every byte after the encoding, up to macroBlockSize, must be zero.
    expected.resize(keyloom::macroBlockSize, 0);
    QCOMPARE(QList<uchar>(block.begin(), block.end()), expected);
}

QTEST_MAIN(tst_MacroEncoding)
#include "tst_macroencoding.moc"
