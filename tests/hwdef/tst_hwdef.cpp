/*
 * Drives HardwareDefinition against a ControllerState over a fresh TestModules copy, with
 * hand-written or damaged HWDef.bin and KeyCodeDef.bin files. loadHWDef is checked for its flat
 * list: two counts, then six values per row from the section named by the layout type. The name
 * and code lists and rebuildKeyNameMap are checked for how names pair with codes. Damaged files
 * must give bounded, well-shaped answers within five seconds. syncFW, over a LinkFixture's virtual
 * keyboard, is checked for the profile it adopts, the layout type it leaves and the command
 * reports it sends.
 */
#include "controller/ControllerState.h"
#include "controller/HardwareDefinition.h"
#include "controller/StringsVerified.h"
#include "device/LinkFixture.h"
#include "support/TestModules.h"

#include <QRandomGenerator>
#include <QRectF>
#include <QSettings>
#include <QtTest>

// The hardware definition and key-code files as the interface and the macro encoder see
// them: the flattening of key rows, the key-name map, and files that are damaged.
class tst_HwDef : public QObject
{
    Q_OBJECT
private slots:
    void loadHWDef_data();
    void loadHWDef();
    void keyNameMap_data();
    void keyNameMap();
    void damagedFiles_data();
    void damagedFiles();
    void syncFW_data();
    void syncFW();
};

using Rows = QVariantList;

void tst_HwDef::loadHWDef_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("layoutType");
    QTest::addColumn<QVariantList>("expected");

    // Each row holds six comma-separated values: three numbers, a label and two numbers. The last
    // value comes back unsigned, so 41 is expected as 41u.
    const QByteArray twoRows = "[0]\ntotal_HW=2\ntotal_FW=128\n"
                               "1=10, 20, 1, Esc, 0, 41\n"
                               "2=40, 20, 3, Tab, 97, 43\n";
    // Two rows give 2 + 6 × 2 = 14 values.
    QTest::newRow("two rows give 14 values")
        << twoRows << 0
        << Rows{2, 128, 10, 20, 1, "Esc", 0, 41u, 40, 20, 3, "Tab", 97, 43u};
    // Row 1 has only two values, so the defaults 0, "", 0, 0u fill it; the empty row 3 gives all
    // six defaults.
    QTest::newRow("short rows fill in 0 and empty labels")
        << QByteArray("[0]\ntotal_HW=3\ntotal_FW=4\n1=5, 6\n2=7, 8, 2, Alt\n3=\n") << 0
        << Rows{3, 4, 5, 6, 0, "", 0, 0u, 7, 8, 2, "Alt", 0, 0u, 0, 0, 0, "", 0, 0u};
    QTest::newRow("UTF-8 labels come back unchanged")
        << QByteArray("[0]\ntotal_HW=2\ntotal_FW=128\n1=0, 0, 1, \xe2\x86\x91, 75, 82\n"
                      "2=30, 0, 1, \"\xc3\x84\xc3\xb6 \xe4\xb8\xad\", 76, 89\n")
        << 0 << Rows{2, 128, 0, 0, 1, QStringLiteral("\u2191"), 75, 82u,
                     30, 0, 1, QStringLiteral("\u00c4\u00f6 \u4e2d"), 76, 89u};
    // Quoting stops "," from splitting the row, and the two backslashes written in the file read
    // as one.
    QTest::newRow("quoted labels keep commas and backslashes")
        << QByteArray("[0]\ntotal_HW=2\ntotal_FW=128\n1=0, 0, 1, \",\", 71, 54\n2=0, 0, 1, \"\\\\\", 44, 50\n")
        << 0 << Rows{2, 128, 0, 0, 1, ",", 71, 54u, 0, 0, 1, "\\", 44, 50u};
    // total_HW=1, so row 2 is ignored although the file has it.
    QTest::newRow("rows beyond total_HW are not read")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=2\n1=1, 2, 3, A, 1, 4\n2=9, 9, 9, B, 0, 5\n") << 0
        << Rows{1, 2, 1, 2, 3, "A", 1, 4u};
    // total_HW=1 with no row 1 still gives one row of defaults, 2 + 6 = 8 values.
    QTest::newRow("missing rows read as zeros")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=2\n") << 0 << Rows{1, 2, 0, 0, 0, "", 0, 0u};
    // Layout type 1 reads section [1], whose counts are 1 and 8.
    QTest::newRow("layout type selects the section")
        << (twoRows + "[1]\ntotal_HW=1\ntotal_FW=8\n1=1, 2, 10, \"Enter\", 7, 88\n") << 1
        << Rows{1, 8, 1, 2, 10, "Enter", 7, 88u};
    // A missing section or file answers {0, 0}: no rows, and both counts zero.
    QTest::newRow("missing section") << twoRows << 1 << Rows{0, 0};
    QTest::newRow("missing file") << QByteArray() << 0 << Rows{0, 0};
}

void tst_HwDef::loadHWDef()
{
    QFETCH(QByteArray, file);
    QFETCH(int, layoutType);
    QFETCH(QVariantList, expected);

    TestModules modules;
    QVERIFY(modules.isValid());
    // An empty file column means the file is deleted rather than written empty.
    if (file.isEmpty())
        QVERIFY(QFile::remove(modules.path("setting/HWDef.bin")));
    else
        QVERIFY(modules.write("setting/HWDef.bin", file));

    ControllerState state;
    // Set before the call, since loadHWDef reads the section named by kbLayoutType.
    state.kbLayoutType = quint8(layoutType);
    const QVariantList result = HardwareDefinition(state).loadHWDef();
    QCOMPARE(result, expected);
    // The interface indexes the list by position: the types must be the documented ones.
    for (int i = 2; i < result.size(); ++i)
        QCOMPARE(result.at(i).typeId(), expected.at(i).typeId());
}

void tst_HwDef::keyNameMap_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QMap<QString, quint8>>("expected");

    using Map = QMap<QString, quint8>;
    // Names pair with codes by position up to the shorter list, so C gets no entry.
    QTest::newRow("three names, two codes")
        << QByteArray("[common]\nusbStr=A, B, C\nusbCode=4, 5\n") << QStringList{"A", "B", "C"}
        << QStringList{"4", "5"} << Map{{"A", 4}, {"B", 5}};
    QTest::newRow("two names, three codes")
        << QByteArray("[common]\nusbStr=A, B\nusbCode=4, 5, 6\n") << QStringList{"A", "B"}
        << QStringList{"4", "5", "6"} << Map{{"A", 4}, {"B", 5}};
    // 260 = 256 + 4, and quint8 keeps only the 4.
    QTest::newRow("code 260 keeps its low byte")
        << QByteArray("[common]\nusbStr=A\nusbCode=260\n") << QStringList{"A"} << QStringList{"260"}
        << Map{{"A", 4}};
    // Hex, negative, non-numeric values and 4294967296, which needs more than 32 bits, all map to
    // 0 rather than being dropped.
    QTest::newRow("codes that are not decimal give 0")
        << QByteArray("[common]\nusbStr=A, B, C, D\nusbCode=0x04, -1, x, 4294967296\n")
        << QStringList{"A", "B", "C", "D"} << QStringList{"0x04", "-1", "x", "4294967296"}
        << Map{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}};
    // Later pairs overwrite earlier ones, so A ends with 30.
    QTest::newRow("a repeated name keeps its last code")
        << QByteArray("[common]\nusbStr=A, B, A\nusbCode=4, 5, 30\n") << QStringList{"A", "B", "A"}
        << QStringList{"4", "5", "30"} << Map{{"A", 30}, {"B", 5}};
    QTest::newRow("quoted names with commas")
        << QByteArray("[common]\nusbStr=\",\", \"NUM ,\", \";\"\nusbCode=54, 133, 51\n")
        << QStringList{",", "NUM ,", ";"} << QStringList{"54", "133", "51"}
        << Map{{",", 54}, {"NUM ,", 133}, {";", 51}};
    // Without a comma the value is still read as a list of one.
    QTest::newRow("a single name is a list of one")
        << QByteArray("[common]\nusbStr=ESC\nusbCode=41\n") << QStringList{"ESC"} << QStringList{"41"}
        << Map{{"ESC", 41}};
    QTest::newRow("missing lists") << QByteArray("[common]\n") << QStringList() << QStringList() << Map();
    QTest::newRow("missing file") << QByteArray() << QStringList() << QStringList() << Map();
}

void tst_HwDef::keyNameMap()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, codes);
    using Map = QMap<QString, quint8>;
    QFETCH(Map, expected);

    TestModules modules;
    if (file.isEmpty())
        QVERIFY(QFile::remove(modules.path("setting/KeyCodeDef.bin")));
    else
        QVERIFY(modules.write("setting/KeyCodeDef.bin", file));

    ControllerState state;
    // Absent from every expected map, so rebuildKeyNameMap must clear the map before filling it.
    state.keyNameMap.insert("stale", 1);
    HardwareDefinition hwDef(state);
    // QVariant(names).toList() turns the QStringList into a list of string variants, the form the
    // slots return.
    QCOMPARE(hwDef.loadUsbStr(), QVariant(names).toList());
    QCOMPARE(hwDef.loadUsbCode(), QVariant(codes).toList());
    hwDef.rebuildKeyNameMap();
    QCOMPARE(state.keyNameMap, expected);
}

// Each damaged file must give a well-formed, bounded answer quickly.
void tst_HwDef::damagedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");

    // Throwaway copies supply the shipped files for damaging.
    const QByteArray hwDef = TestModules().read("setting/HWDef.bin");
    const QByteArray keyCodes = TestModules().read("setting/KeyCodeDef.bin");
    QVERIFY(hwDef.size() > 1000 && keyCodes.size() > 500);

    QByteArray garbled = hwDef;
    // A fixed seed keeps the garbled and random inputs the same on every run.
    QRandomGenerator random(4);
    // Every seventh byte of the shipped geometry is replaced.
    for (int i = 0; i < garbled.size(); i += 7)
        garbled[i] = char(random.bounded(256));
    QByteArray noise(20000, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));

    const QString hw = "setting/HWDef.bin";
    const QString kc = "setting/KeyCodeDef.bin";
    // Keeps "\n40=" and the next five bytes, so the file ends partway through row 40.
    QTest::newRow("HWDef truncated mid-row") << hw << hwDef.left(hwDef.indexOf("\n40=") + 9);
    // Stops after "[0", inside the section header.
    QTest::newRow("HWDef truncated in the header") << hw << hwDef.left(hwDef.indexOf("[0]") + 2);
    QTest::newRow("HWDef garbled") << hw << garbled;
    QTest::newRow("HWDef random bytes") << hw << noise;
    // Counts far above the caps check that the answer stays within maxKeyRows and
    // maxMatrixPositions.
    QTest::newRow("HWDef huge counts") << hw << QByteArray("[0]\ntotal_HW=2147483647\ntotal_FW=99999999\n");
    QTest::newRow("HWDef negative counts") << hw << QByteArray("[0]\ntotal_HW=-5\ntotal_FW=-1\n1=1,2,3,A,4,5\n");
    QTest::newRow("HWDef rows too long")
        << hw << QByteArray("[0]\ntotal_HW=1\ntotal_FW=8\n1=1, 2, 3, A, 4, 5, 6, 7, 8, 9\n");
    // A serialized QVariant and an unclosed quote stand where the row lists belong.
    QTest::newRow("HWDef rows not lists")
        << hw << QByteArray("[0]\ntotal_HW=2\ntotal_FW=8\n1=@Variant(\\0\\0\\0\\x7f)\n2=\"\n");
    QTest::newRow("KeyCodeDef truncated") << kc << keyCodes.left(keyCodes.size() / 3);
    QTest::newRow("KeyCodeDef random bytes") << kc << noise;
    // 200001 names and 300001 codes test the maxKeyNames cap and the time limit.
    QTest::newRow("KeyCodeDef huge lists")
        << kc << "[common]\nusbStr=" + QByteArray("A, ").repeated(200000) + "B\nusbCode="
            + QByteArray("4, ").repeated(300000) + "5\n";
    QTest::newRow("KeyCodeDef lists of different length")
        << kc << QByteArray("[common]\nusbStr=A, B, C, D\nusbCode=4\n");
}

void tst_HwDef::damagedFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);

    TestModules modules;
    QVERIFY(modules.write(file, content));
    ControllerState state;
    HardwareDefinition hwDef(state);

    QElapsedTimer timer;
    timer.start();
    // Both layout sections are read from the same damaged file.
    for (quint8 layout : {quint8(0), quint8(1)}) {
        state.kbLayoutType = layout;
        const QVariantList keys = hwDef.loadHWDef();
        QVERIFY(keys.size() >= 2);
        const int rows = keys.at(0).toInt();
        QVERIFY(rows >= 0 && rows <= HardwareDefinition::maxKeyRows);
        QVERIFY(keys.at(1).toInt() >= 0 && keys.at(1).toInt() <= HardwareDefinition::maxMatrixPositions);
        // Whatever the file claims, the list length must match the row count it reports.
        QCOMPARE(keys.size(), 2 + 6 * rows);
    }
    const QVariantList names = hwDef.loadUsbStr();
    const QVariantList codes = hwDef.loadUsbCode();
    QVERIFY(names.size() <= HardwareDefinition::maxKeyNames);
    QVERIFY(codes.size() <= HardwareDefinition::maxKeyNames);
    hwDef.rebuildKeyNameMap();
    // The map can hold no more names than the shorter list has.
    QVERIFY(state.keyNameMap.size() <= qMin(names.size(), codes.size()));
    // On failure the message shows the elapsed milliseconds.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

// How the state reaches the keyboard: a live link, an unplugged keyboard, transfers stopped by
// clearing stringsVerified, or no device link.
enum class Link { Keyboard, Unplugged, TransfersStopped, None };
Q_DECLARE_METATYPE(Link)

void tst_HwDef::syncFW_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<int>("keyboardProfile");
    QTest::addColumn<int>("maxProfile");
    QTest::addColumn<int>("currentProfile"); // after the synchronisation; it starts at 2
    QTest::addColumn<QStringList>("opcodes"); // command reports on the wire, in order

    // The command reports sent when the keyboard answers, named by their second byte in upper-case
    // hex.
    const QStringList both{"80", "A1"};
    QTest::newRow("keyboard answers") << Link::Keyboard << 3 << 10 << 3 << both;
    QTest::newRow("keyboard on the same profile") << Link::Keyboard << 2 << 10 << 2 << both;
    // Any hot-plug synchronises: without an answer the profile the pages show stays the
    // one the setters write.
    QTest::newRow("keyboard on a profile this program lacks") << Link::Keyboard << 6 << 4 << 2 << both;
    QTest::newRow("keyboard unplugged") << Link::Unplugged << 3 << 10 << 2 << QStringList();
    QTest::newRow("transfers stopped by the language check") << Link::TransfersStopped << 3 << 10 << 2
                                                             << QStringList();
    QTest::newRow("no device link") << Link::None << 3 << 10 << 2 << QStringList();
}

void tst_HwDef::syncFW()
{
    QFETCH(Link, link);
    QFETCH(int, keyboardProfile);
    QFETCH(int, maxProfile);
    QFETCH(int, currentProfile);
    QFETCH(QStringList, opcodes);

    TestModules modules;
    // The file asks for layout 1; the synchronisation always leaves 0.
    QByteArray hwDefFile = modules.read("setting/HWDef.bin");
    // The shipped file holds kbLayoutType=0 and maxProfile=10, so these replacements set both; the
    // checks after ControllerState is built confirm it.
    hwDefFile.replace("kbLayoutType=0", "kbLayoutType=1");
    hwDefFile.replace("maxProfile=10", "maxProfile=" + QByteArray::number(maxProfile));
    QVERIFY(modules.write("setting/HWDef.bin", hwDefFile));
    // Two names, so the expected map after the sync is exactly {A: 4, ENTER: 40}.
    QVERIFY(modules.write("setting/KeyCodeDef.bin", "[common]\nusbStr=A, ENTER\nusbCode=4, 40\n"));

    LinkFixture fixture;
    VirtualKeyboardState keyboard = fixture.keyboard->state();
    keyboard.currentProfile = uchar(keyboardProfile);
    // A layout mode on the keyboard still leaves kbLayoutType at 0 after the sync.
    keyboard.layoutMode = 3;
    fixture.keyboard->setState(keyboard);
    fixture.keyboard->setUnplugged(link == Link::Unplugged);
    // Cleared only for the stopped-transfer row, and set back right after syncFW since the flag is
    // process-wide.
    keyloom::stringsVerified = link != Link::TransfersStopped;
    // Emptied so only the reports syncFW sends are counted.
    fixture.keyboard->wireLog().clear();

    ControllerState state;
    // The state took layout type 1 from the edited file; the sync must bring it to 0.
    QCOMPARE(int(state.kbLayoutType), 1);
    state.deviceLink = link == Link::None ? nullptr : fixture.hid.get();
    QCOMPARE(int(state.maxProfile), maxProfile);
    // 2 is the baseline the rows compare currentProfile against.
    state.currentProfile = 2;
    HardwareDefinition hwDef(state);
    const bool changed = hwDef.syncFW();
    keyloom::stringsVerified = true;

    QCOMPARE(int(state.kbLayoutType), 0);
    QCOMPARE(int(state.currentProfile), currentProfile);
    // syncFW reports a change only on rows that end on a profile other than 2.
    QCOMPARE(changed, currentProfile != 2);
    QCOMPARE(state.keyNameMap, (QMap<QString, quint8>{{"A", 4}, {"ENTER", 40}}));
    QStringList sent;
    // Only outgoing feature reports count; byte 1 is printed in upper-case hex to match the
    // opcodes column, so 0xA1 gives "A1".
    for (const WireLog::Entry &e : fixture.reports({WireLog::Kind::FeatureOut}))
        sent << QString::number(uchar(e.data.at(1)), 16).toUpper();
    QCOMPARE(sent, opcodes);
    // The interface then reads section [0].
    QCOMPARE(hwDef.loadHWDef().value(0).toInt(), 104);
}

QTEST_MAIN(tst_HwDef)
#include "tst_hwdef.moc"
