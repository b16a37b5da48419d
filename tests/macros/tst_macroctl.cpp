// keyloomctl's macro commands as a user runs them: a separate process on a private modules
// folder, talking to a virtual keyboard whose state file is read back here.
#include "device/VirtualKeyboardState.h"
#include "support/CtlRun.h"
#include "support/TestModules.h"

#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {
using Run = CtlRun;

const QStringList example{"A    [Down]", "100   [Delay]", "A      [Up]"};

// The 128-byte slot image expected for the example: the encode output 00 01 01 04 7F 00 00 0A 81
// 04 00 00 with each pair of bytes swapped, then zero-filled from byte 12 through byte 127.
QByteArray exampleBlock()
{
    QByteArray block = QByteArray::fromHex("01000401007F0A0004810000");
    block.append(QByteArray(128 - block.size(), '\0'));
    return block;
}

// Copies one slot of the virtual keyboard's macro table, whatever its block size, into a
// QByteArray so it can be compared with exampleBlock().
QByteArray slotBytes(const VirtualKeyboardState &state, int slot)
{
    const VirtualProfile::Block &block = state.macros.at(size_t(slot));
    return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()));
}

// Alternates B presses and releases, starting with a press. n lines encode to 2 + 2n + 2 bytes, so
// 62 lines fill a 128-byte slot and 63 need 130.
QStringList keyLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << (i % 2 ? "B      [Up]" : "B    [Down]");
    return lines;
}
} // namespace

class tst_MacroCtl : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts with its own modules copy and no
    // keyboard state file yet.
    void init();
    void uploadLeavesExactlyTheEncodedBlock();
    void saveResendsAMacroOwningALowSlot();
    void tooLongIsNotSent();
    void listShowAndInit();
    void refusals_data();
    void refusals();

private:
    // Starts the built keyloomctl binary against this test's modules copy, with input fed on
    // standard input. The result gives the exit code and both output streams.
    Run run(const QStringList &arguments, const QByteArray &input = {});
    // With no state file yet it returns the factory state, so a comparison with factory() means no
    // slot or setting was changed.
    VirtualKeyboardState keyboard() const;
    // Passed to the tool with --virtual-keyboard. Runs without that flag have no keyboard at all.
    QString stateFile() const { return modules->base() + "/keyboard.json"; }

    std::unique_ptr<TestModules> modules;
};

void tst_MacroCtl::init()
{
    modules = std::make_unique<TestModules>();
    QVERIFY(modules->isValid());
}

Run tst_MacroCtl::run(const QStringList &arguments, const QByteArray &input)
{
    return CtlRun::start(QStringLiteral(KEYLOOMCTL_PATH), *modules, arguments, input);
}

VirtualKeyboardState tst_MacroCtl::keyboard() const
{
    QFile file(stateFile());
    if (!file.open(QIODevice::ReadOnly))
        return VirtualKeyboardState::factory();
    return VirtualKeyboardState::fromJson(QJsonDocument::fromJson(file.readAll()).object());
}

void tst_MacroCtl::uploadLeavesExactlyTheEncodedBlock()
{
    // Saved without a keyboard, the macro of slot 29 reaches only its file; the upload then
    // puts it in slot 7 and nowhere else.
    const QString name = "Macro. 030";
    const Run saved = run({"macro", "save", name}, example.join('\n').toUtf8() + "\n");
    // A missing keyboard exits with 1, like the other runtime refusals in refusals_data. Usage
    // errors exit with 2.
    QCOMPARE(saved.exitCode, 1);
    QCOMPARE(run({"macro", "show", name}).out, example.join('\n') + "\n");
    QCOMPARE(keyboard(), VirtualKeyboardState::factory());

    const Run encoded = run({"macro", "encode", name});
    // encode prints the bytes in file order, unswapped, the same as the first row of the encoder
    // test. The upload below stores them swapped in pairs.
    QCOMPARE(encoded.out, QString("00 01 01 04 7F 00 00 0A 81 04 00 00\n"));

    // The slot is given explicitly and differs from the file's own index of 29.
    const Run uploaded = run({"--virtual-keyboard=" + stateFile(), "macro", "upload", name, "7"});
    QCOMPARE(uploaded.err, QString());
    QCOMPARE(uploaded.exitCode, 0);
    VirtualKeyboardState expected = VirtualKeyboardState::factory();
    // Only slot 7 of the factory state is replaced, so the whole-state comparison also proves that
    // no other slot or setting moved.
    std::copy_n(exampleBlock().constData(), 128, expected.macros[7].begin());
    QCOMPARE(slotBytes(keyboard(), 7), exampleBlock());
    QCOMPARE(keyboard(), expected);
    // The upload leaves the macro's own slot number alone.
    QCOMPARE(QSettings(modules->path("macro/" + name + ".bin"), QSettings::IniFormat).value("config/index").toInt(), 29);
}

void tst_MacroCtl::saveResendsAMacroOwningALowSlot()
{
    // Every slot of the keyboard counts, not only the first ones.
    const Run high = run({"--virtual-keyboard=" + stateFile(), "macro", "save", "Macro. 064"}, example.join('\n').toUtf8());
    // With a keyboard, save also uploads into the slot the file owns. Macro. 064 owns slot 63, its
    // number minus one.
    QCOMPARE(high.exitCode, 0);
    QCOMPARE(slotBytes(keyboard(), 63), exampleBlock());

    // CRLF endings and a blank line are fed here. Getting the same block and the same shown text
    // as the plain example proves both are dropped before saving.
    const Run saved = run({"--virtual-keyboard=" + stateFile(), "macro", "save", "Macro. 003"},
                          "A    [Down]\r\n100   [Delay]\r\n\r\nA      [Up]\r\n");
    QCOMPARE(saved.err, QString());
    QCOMPARE(saved.exitCode, 0);
    QCOMPARE(slotBytes(keyboard(), 2), exampleBlock());
    QCOMPARE(run({"macro", "show", "Macro. 003"}).out, example.join('\n') + "\n");

    // Without a keyboard the file is saved all the same, and the tool says so.
    const Run offline = run({"macro", "save", "Macro. 003"}, "B    [Down]\n");
    QCOMPARE(offline.exitCode, 1);
    QVERIFY2(offline.err.contains("no keyboard connected"), qPrintable(offline.err));
    // show reads back the new single line, so the file was replaced even though nothing could be
    // sent.
    QCOMPARE(run({"macro", "show", "Macro. 003"}).out, QString("B    [Down]\n"));
}

void tst_MacroCtl::tooLongIsNotSent()
{
    // 63 events encode to 2 + 126 + 2 = 130 bytes, two more than a slot holds.
    const QByteArray lines = keyLines(63).join('\n').toUtf8();
    const Run saved = run({"--virtual-keyboard=" + stateFile(), "macro", "save", "Macro. 001"}, lines);
    // Sending is refused with exit code 1 and a message naming the size, yet the show below proves
    // the file itself was written.
    QCOMPARE(saved.exitCode, 1);
    QVERIFY2(saved.err.contains("130 bytes"), qPrintable(saved.err));
    QCOMPARE(run({"macro", "show", "Macro. 001"}).out, keyLines(63).join('\n') + "\n");

    const Run uploaded = run({"--virtual-keyboard=" + stateFile(), "macro", "upload", "Macro. 001", "5"});
    // An upload of the same oversize file fails too, and the keyboard keeps its factory state.
    QCOMPARE(uploaded.exitCode, 1);
    QCOMPARE(keyboard(), VirtualKeyboardState::factory());

    // 62 events fill a slot exactly and are sent.
    const Run full = run({"--virtual-keyboard=" + stateFile(), "macro", "save", "Macro. 001"}, keyLines(62).join('\n').toUtf8());
    QCOMPARE(full.err, QString());
    QCOMPARE(full.exitCode, 0);
    // Slot 0 is Macro. 001's slot. It starts with the swapped header 01 00 and the swapped first
    // press of B, 05 01. It ends with the last release 05 81 and the swapped trailer 00 00,
    // exactly at byte 128.
    const QByteArray slot0 = slotBytes(keyboard(), 0);
    QCOMPARE(slot0.left(4), QByteArray::fromHex("01000501"));
    QCOMPARE(slot0.right(4), QByteArray::fromHex("05810000"));
}

void tst_MacroCtl::listShowAndInit()
{
    // The slot count is read from the shipped hardware definition, so the expected list length
    // follows whatever it holds.
    const int maxMacro = QSettings(modules->path("setting/HWDef.bin"), QSettings::IniFormat).value("common/maxMacro").toInt();
    // Stray owns no slot and Macro. 002, slot 1's file, is removed. The list then holds maxMacro -
    // 1 default files plus Stray, which is still maxMacro lines.
    QVERIFY(modules->write("macro/Stray.bin", "[config]\nindex=-1\n"));
    QVERIFY(QFile::remove(modules->path("macro/Macro. 002.bin")));
    const QStringList listed = run({"macro", "list"}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(listed.size(), maxMacro);
    // Each list line is the slot number, or - for none, then two spaces and the name without .bin.
    QCOMPARE(listed.first(), QString("0  Macro. 001"));
    QVERIFY(listed.contains("-  Stray"));
    QVERIFY(!listed.contains("1  Macro. 002"));

    // init deletes the slot-less Stray and gives slot 1 a file again, named Macro. 002, as the
    // second listing shows.
    const Run reconciled = run({"macro", "init"});
    QCOMPARE(reconciled.exitCode, 0);
    QCOMPARE(reconciled.out, QString("%1 macro files for %1 slots\n").arg(maxMacro));
    QVERIFY(!QFile::exists(modules->path("macro/Stray.bin")));
    const QStringList after = run({"macro", "list"}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(after.size(), maxMacro);
    QVERIFY(after.contains("1  Macro. 002"));
}

void tst_MacroCtl::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Names holding a path separator or .. are refused. pD.bin, the file the ../setting/pD rows
    // point at, is checked unchanged in refusals().
    QTest::newRow("traversal show") << QStringList{"macro", "show", "../setting/pD"} << 1 << "not a macro name";
    QTest::newRow("traversal save") << QStringList{"macro", "save", "../setting/pD"} << 1 << "not a macro name";
    QTest::newRow("traversal encode") << QStringList{"macro", "encode", "a/b"} << 1 << "not a macro name";
    QTest::newRow("traversal upload") << QStringList{"macro", "upload", "..", "1"} << 1 << "not a macro name";
    QTest::newRow("missing macro") << QStringList{"macro", "show", "Nobody"} << 1 << "no macro named";
    // 255 lies outside the slots and two is not a number. Both are argument errors, so the exit
    // code is 2, not 1.
    QTest::newRow("slot out of range") << QStringList{"macro", "upload", "Macro. 001", "255"} << 2 << "not a macro slot";
    QTest::newRow("slot not a number") << QStringList{"macro", "upload", "Macro. 001", "two"} << 2 << "not a macro slot";
    QTest::newRow("no keyboard") << QStringList{"macro", "upload", "Macro. 001", "1"} << 1 << "no keyboard connected";
    // Malformed commands exit with 2 and print usage text containing macro list.
    QTest::newRow("unknown sub-command") << QStringList{"macro", "play"} << 2 << "macro list";
    QTest::newRow("missing name") << QStringList{"macro", "show"} << 2 << "macro list";
}

void tst_MacroCtl::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Every row, whatever its exit code, must leave this settings file byte for byte as it was.
    const QByteArray before = modules->read("setting/pD.bin");
    // Every row gets one line on standard input, so the save rows have content they could write.
    const Run result = run(arguments, "A    [Down]\n");
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(modules->read("setting/pD.bin"), before);
}

QTEST_MAIN(tst_MacroCtl)
#include "tst_macroctl.moc"
