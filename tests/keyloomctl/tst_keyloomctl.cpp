// keyloomctl as a user runs it: a separate process on a private modules folder, talking to
// a virtual keyboard whose state file is read back here.
#include "controller/ProfileKeys.h"
#include "device/VirtualKeyboardState.h"
#include "support/CtlRun.h"
#include "support/TestModules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>

using namespace keyloom;

namespace {

using Run = CtlRun;

// Turns a stored profile value into plain ints: profileKeys::listValue yields the value's
// elements, and each is converted with toInt, so a stored pair such as {3, 0x40} reads back as {3,
// 64}.
QList<int> numbers(const QVariant &stored)
{
    QList<int> values;
    for (const QVariant &v : profileKeys::listValue(stored))
        values << v.toInt();
    return values;
}

} // namespace

class tst_Keyloomctl : public QObject
{
    Q_OBJECT
private slots:
    void applySendsWhatTheProfileStores();
    void keymapSetWritesProfileAndSendsWholeMatrix();
    void stateFileCarriesAcrossRuns();
    void settersWithoutKeyboardStillWriteProfile();
    void badArguments_data();
    void badArguments();
    void languages();
    void help();

private:
    // Starts the built tool as its own process on the current private modules copy. It
    // dereferences modules, so every test assigns a fresh TestModules before its first call.
    Run run(const QStringList &arguments);

    std::unique_ptr<TestModules> modules;
};

Run tst_Keyloomctl::run(const QStringList &arguments)
{
    return CtlRun::start(QStringLiteral(KEYLOOMCTL_PATH), *modules, arguments);
}

void tst_Keyloomctl::applySendsWhatTheProfileStores()
{
    modules = std::make_unique<TestModules>();
    QVERIFY(modules->isValid());
    // The factory profile, showing user picture 2, with one macro key and an odd palette.
    QVERIFY(modules->write("setting/p1.bin", modules->read("setting/pD.bin")));
    {
        // The braces matter: QSettings writes its changes back when it is destroyed, so the
        // profile is on disk before the tool is started below.
        QSettings p1(modules->path("setting/p1.bin"), QSettings::IniFormat);
        p1.setValue(profileKeys::ledType, QVariantList{0x35, 40, 3, 1, 2, 0xE1, 0x3C});
        // Key position 100 gets the pair {3, 0x40}; with two bytes per position it lands at bytes
        // 200 and 201 of the sent matrix.
        p1.setValue(profileKeys::keydefine(0, 100), QVariantList{3, 0x40});
        QVariantList palette;
        // Palette values 0, 12, ..., 240, each a multiple of 4, so the division by 4 checked below
        // gives exact numbers such as 240 / 4 = 60.
        for (int i = 0; i < 21; ++i)
            palette << i * 12;
        p1.setValue(profileKeys::color, palette);
    }
    const QString stateFile = modules->base() + "/keyboard.json";
    // Profile 0 is stored in p1.bin, the file prepared above; the virtual keyboard writes its
    // state to stateFile, which is read back after the run.
    const Run applied = run({"--virtual-keyboard=" + stateFile, "apply", "0"});
    QCOMPARE(applied.err, QString());
    QCOMPARE(applied.exitCode, 0);
    QCOMPARE(applied.out, QString("profile 0: sent profile, key matrix, palette, picture 2, lighting\n"));

    QFile file(stateFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const VirtualKeyboardState keyboard =
        VirtualKeyboardState::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    QCOMPARE(keyboard.currentProfile, uchar(0));
    const VirtualProfile &sent = keyboard.profiles[0];

    const QSettings p1(modules->path("setting/p1.bin"), QSettings::IniFormat);
    // Every one of the 128 positions is sent as its stored pair, position p filling bytes 2p and
    // 2p+1 of the 256-byte matrix.
    for (int p = 0; p < 128; ++p) {
        const QList<int> pair = numbers(p1.value(profileKeys::keydefine(0, p)));
        QCOMPARE(pair.size(), 2);
        QCOMPARE(int(sent.keyMatrix[size_t(2 * p)]), pair[0]);
        QCOMPARE(int(sent.keyMatrix[size_t(2 * p + 1)]), pair[1]);
    }
    QCOMPARE(int(sent.keyMatrix[200]), 3);
    QCOMPARE(int(sent.keyMatrix[201]), 0x40);
    const QList<int> palette = numbers(p1.value(profileKeys::color));
    for (int i = 0; i < 21; ++i)
        QCOMPARE(int(sent.palette[size_t(i)]), palette[i] / 4);
    // A user picture is stored as 512 values, four per key for 128 keys. In the sent blocks,
    // picture 2 occupies blocks 8 to 11: block 8 takes the first value of each group unchanged,
    // and blocks 9 to 11 take the other three divided by 4.
    const QList<int> picture = numbers(p1.value(profileKeys::userPicture(2)));
    QCOMPARE(picture.size(), 512);
    for (int k = 0; k < 128; ++k) {
        QCOMPARE(int(sent.pictures[2 * 4 + 0][size_t(k)]), picture[4 * k]);
        for (int c = 1; c < 4; ++c)
            QCOMPARE(int(sent.pictures[2 * 4 + c][size_t(k)]), picture[4 * k + c] / 4);
    }
    // Only the picture on show travels.
    QCOMPARE(sent.pictures[0], VirtualProfile::Block{});
    QCOMPARE(sent.lighting, (std::array<uchar, 7>{0x35, 40, 3, 1, 2, 0xE1, 0x3C}));

    // Read back through the tool itself: the keyboard's lighting lands in the profile.
    const Run synced = run({"--virtual-keyboard=" + stateFile, "sync-led"});
    QCOMPARE(synced.exitCode, 0);
    // sync-led prints the lighting and the palette as the profile now holds them, in decimal; the
    // palette line shows the stored values, not the values divided by 4 that the keyboard
    // received.
    QVERIFY2(synced.out.startsWith("led 53 40 3 1 2 225 60\ncolors 0 12 24 36 48 60 72 84 96 108 120 132 144 "
                                   "156 168 180 192 204 216 228 240\n"),
             qPrintable(synced.out));
}

void tst_Keyloomctl::keymapSetWritesProfileAndSendsWholeMatrix()
{
    modules = std::make_unique<TestModules>();
    const QString stateFile = modules->base() + "/keyboard.json";
    const QString wireLog = modules->base() + "/wire.log";
    // The code 0x4003 is stored low byte first, as the pair {0x03, 0x40}; --wire-log records every
    // report the tool sends, one JSON object per line.
    const Run set = run({"--virtual-keyboard=" + stateFile, "--wire-log", wireLog, "keymap", "set", "5", "0x4003"});
    QCOMPARE(set.err, QString());
    QCOMPARE(set.exitCode, 0);

    // The profile holds the new code, and the factory code for every other position.
    const QSettings p1(modules->path("setting/p1.bin"), QSettings::IniFormat);
    const QSettings pD(modules->path("setting/pD.bin"), QSettings::IniFormat);
    QCOMPARE(numbers(p1.value(profileKeys::keydefine(0, 5))), QList<int>({3, 0x40}));
    QCOMPARE(numbers(p1.value(profileKeys::keydefine(0, 6))), numbers(pD.value(profileKeys::keydefine(0, 6))));
    // Position 0 keeps its factory pair {0x29, 0}, which also appears as the first pair of the
    // data report checked below.
    QCOMPARE(numbers(p1.value(profileKeys::keydefine(0, 0))), QList<int>({0x29, 0}));

    QFile log(wireLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList sentReports;
    // Only outgoing reports count; other kinds of log entry are skipped, and lines that do not
    // parse give an empty object that matches neither kind.
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value("kind") == "feature-out" || entry.value("kind") == "output")
            sentReports << entry.value("data").toString();
    }
    // Version and current profile (the device check), then both halves of the matrix.
    QCOMPARE(sentReports.size(), 2 + 3 + 3);
    QCOMPARE(sentReports.at(2), QString("00 0C 00 00 00 00 55 AA 00"));
    // After the leading 00, each position takes two bytes: position 0 is 29 00, positions 1 to 4
    // are 3A 00 to 3D 00, position 5 carries the new 03 40 and position 6 is 3F 00.
    QVERIFY(sentReports.at(3).startsWith("00 29 00 3A 00 3B 00 3C 00 3D 00 03 40 3F 00"));
    QCOMPARE(sentReports.at(5), QString("00 0D 00 00 00 00 55 AA 00"));

    const Run get = run({"--virtual-keyboard=" + stateFile, "keymap", "get"});
    QCOMPARE(get.exitCode, 0);
    // keymap get prints one line per position, so its 128 lines can be indexed directly by
    // position.
    const QStringList lines = get.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 128);
    QCOMPARE(lines.at(5), QString("5 0x4003 macro slot 3, mode 0"));
}

void tst_Keyloomctl::stateFileCarriesAcrossRuns()
{
    modules = std::make_unique<TestModules>();
    const QString stateFile = modules->base() + "/keyboard.json";
    // Each run is a new process, so anything that survives here (the current profile and the
    // lighting) was carried by the state file.
    QCOMPARE(run({"--virtual-keyboard=" + stateFile, "profile", "4"}).exitCode, 0);
    QCOMPARE(run({"--virtual-keyboard=" + stateFile, "profile"}).out, QString("4\n"));
    const Run led = run({"--virtual-keyboard=" + stateFile, "led", "2", "63", "4", "0", "7", "0xE0", "60"});
    QCOMPARE(led.exitCode, 0);
    // Profile 4 is p5.bin.
    const QSettings p5(modules->path("setting/p5.bin"), QSettings::IniFormat);
    // led writes the lighting into the profile file of the current profile, in decimal, so 0xE0
    // reads back as 224.
    QCOMPARE(numbers(p5.value(profileKeys::ledType)), QList<int>({2, 63, 4, 0, 7, 224, 60}));
    QCOMPARE(run({"--virtual-keyboard=" + stateFile, "led"}).out, QString("2 63 4 0 7 224 60\n"));
    QCOMPARE(run({"--virtual-keyboard=" + stateFile, "fw"}).out, QString("01.05\n"));
}

void tst_Keyloomctl::settersWithoutKeyboardStillWriteProfile()
{
    modules = std::make_unique<TestModules>();
    // --virtual-keyboard given with no file name still provides a keyboard, so colors succeeds and
    // reading back yields 21 values separated by spaces.
    const Run colors = run({"--virtual-keyboard", "colors", "255", "0", "0", "0", "255", "0", "0", "0", "255",
                            "255", "255", "0", "0", "255", "255", "255", "0", "255", "255", "255", "255"});
    QCOMPARE(colors.exitCode, 0);
    QCOMPARE(run({"--virtual-keyboard", "colors"}).out.split(' ').size(), 21);

    // Without --virtual-keyboard the tool looks for the real keyboard, which test machines lack.
    const Run fw = run({"fw"});
    // The rest of the test needs no keyboard present; on a machine that has one the test is
    // skipped rather than failed.
    if (fw.exitCode == 0)
        QSKIP("a keyboard is connected to this machine");
    QCOMPARE(fw.exitCode, 1);
    const Run led = run({"led", "1", "2", "3", "4", "5", "6", "7"});
    QCOMPARE(led.exitCode, 1);
    // A setter with no keyboard exits with 1 but still writes the profile, and stderr says so on
    // one line.
    QCOMPARE(led.err, QString("keyloomctl: no keyboard connected: the lighting stored in profile 0 only\n"));
    const QSettings p1(modules->path("setting/p1.bin"), QSettings::IniFormat);
    QCOMPARE(numbers(p1.value(profileKeys::ledType)), QList<int>({1, 2, 3, 4, 5, 6, 7}));
}

void tst_Keyloomctl::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Every row is run after a leading --virtual-keyboard, so the failures come from argument
    // checking, not from a missing device; the "state file name empty" row adds its own empty
    // option.
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"blink"};
    QTest::newRow("unknown option") << QStringList{"--fast", "fw"};
    QTest::newRow("modules without folder") << QStringList{"--modules"};
    QTest::newRow("missing modules folder") << QStringList{"--modules", "/nonexistent/modules", "fw"};
    QTest::newRow("state file name empty") << QStringList{"--virtual-keyboard=", "fw"};
    QTest::newRow("wire log without file") << QStringList{"fw", "--wire-log"};
    QTest::newRow("fw with argument") << QStringList{"fw", "1"};
    QTest::newRow("profile out of range") << QStringList{"profile", "10"};
    QTest::newRow("profile negative") << QStringList{"profile", "-1"};
    QTest::newRow("profile not a number") << QStringList{"profile", "two"};
    QTest::newRow("led too few") << QStringList{"led", "1", "2"};
    QTest::newRow("led above a byte") << QStringList{"led", "1", "2", "3", "4", "5", "6", "256"};
    QTest::newRow("colors too few") << QStringList{"colors", "1"};
    QTest::newRow("keymap without verb") << QStringList{"keymap"};
    QTest::newRow("keymap position 128") << QStringList{"keymap", "set", "128", "4"};
    QTest::newRow("keymap code above 16 bits") << QStringList{"keymap", "set", "5", "0x10000"};
    QTest::newRow("keymap bad hex") << QStringList{"keymap", "set", "5", "0xZZ"};
    QTest::newRow("picture 5") << QStringList{"picture", "5"};
    QTest::newRow("picture bad verb") << QStringList{"picture", "1", "show"};
    QTest::newRow("apply without number") << QStringList{"apply"};
    QTest::newRow("apply out of range") << QStringList{"apply", "10"};
    QTest::newRow("lang without verb") << QStringList{"lang"};
}

void tst_Keyloomctl::badArguments()
{
    QFETCH(QStringList, arguments);
    modules = std::make_unique<TestModules>();
    const auto before = modules->read("setting/p1.bin");
    const Run bad = run(QStringList{"--virtual-keyboard"} + arguments);
    // Every bad call exits with 2, prints nothing to stdout and one line to stderr prefixed with
    // the tool's name, and leaves the profile file byte for byte as it was.
    QCOMPARE(bad.exitCode, 2);
    QCOMPARE(bad.out, QString());
    QCOMPARE(bad.err.count('\n'), 1);
    QVERIFY(bad.err.startsWith("keyloomctl: "));
    QCOMPARE(modules->read("setting/p1.bin"), before);
}

void tst_Keyloomctl::languages()
{
    modules = std::make_unique<TestModules>();
    const Run list = run({"lang", "list"});
    QCOMPARE(list.exitCode, 0);
    // The list shows each language file's code and name; a file whose check code does not match
    // its strings is marked "(check code wrong)".
    QVERIFY(list.out.contains("031000  ENGLISH\n"));
    QVERIFY(!list.out.contains("check code wrong"));

    const QString english = modules->path("i18n/lang_031000.ini");
    const QSettings file(english, QSettings::IniFormat);
    const Run check = run({"lang", "check", english});
    QCOMPARE(check.exitCode, 0);
    // lang check prints the check code computed from the file's strings; for the shipped English
    // file it equals the stored font/cs value.
    QCOMPARE(check.out, file.value("font/cs").toString() + "\n");

    // A changed string needs another code; the tool names the one the file holds.
    QByteArray content = modules->read("i18n/lang_031000.ini");
    // Changing one string changes the computed code. The check still exits with 0, but stderr
    // names the code the file holds, and the list marks the file as wrong.
    QVERIFY(modules->write("i18n/lang_031000.ini", content.replace("\"LOOP\"", "\"LOOPS\"")));
    const Run changed = run({"lang", "check", english});
    QCOMPARE(changed.exitCode, 0);
    QVERIFY(changed.out != check.out);
    QVERIFY(changed.err.contains("font/cs=" + file.value("font/cs").toString()));
    QVERIFY(run({"lang", "list"}).out.contains("031000  ENGLISH  (check code wrong)\n"));
    // A file that does not exist makes lang check exit with 1.
    QCOMPARE(run({"lang", "check", modules->base() + "/none.ini"}).exitCode, 1);
}

void tst_Keyloomctl::help()
{
    modules = std::make_unique<TestModules>();
    const Run help = run({"--help"});
    QCOMPARE(help.exitCode, 0);
    // Only substrings are checked, so the help text's layout and wording around each command can
    // change freely.
    for (const char *command : {"devices", "fw", "profile [N]", "led [", "sync-led", "colors [", "keymap get",
                                "keymap set POSITION CODE", "picture N [send]", "apply N", "lang list",
                                "lang check FILE", "--modules DIR", "--virtual-keyboard", "--wire-log FILE"})
        QVERIFY2(help.out.contains(command), command);
}

QTEST_GUILESS_MAIN(tst_Keyloomctl)
#include "tst_keyloomctl.moc"
