// Macro upload against the virtual keyboard: what reaches its wire and its macro slots.
#include "controller/myQQuickView.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"
#include "device/VirtualKeyboard.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so the spaced byte strings in the
// tables parse as written.
QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Alternating presses and releases of A, starting with a press; each line encodes as two bytes, so
// 62 lines plus the two-byte start and end make exactly 128 bytes, and 63 lines make 130.
QStringList keyLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << (i % 2 ? "A      [Up]" : "A    [Down]");
    return lines;
}

// A block the keyboard held before, recognisable in every byte.
VirtualProfile::Block earlierBlock()
{
    VirtualProfile::Block block;
    // Bytes cycle from A0 to AF, so any byte an upload left untouched differs from the zero
    // padding it would write.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uchar(0xA0 + i % 16);
    return block;
}

QByteArray toBytes(const VirtualProfile::Block &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()));
}
} // namespace

// A controller wired to a fresh virtual keyboard, every slot holding earlierBlock(), with
// an empty macro folder, known key names and known warning texts.
struct UploadFixture
{
    TestModules modules;
    std::shared_ptr<VirtualKeyboard> keyboard = std::make_shared<VirtualKeyboard>();
    std::unique_ptr<Hid_Thread> hid;
    std::unique_ptr<myQQuickView> view;
    ScriptedPrompts::Log prompts;

    // Order matters: the keyboard's state is set before the backend is installed and the link
    // searches for devices, and the wire log is cleared last so that only what a test triggers is
    // recorded.
    UploadFixture()
    {
        // Emptied and recreated so that macros from an earlier run cannot be found.
        QDir(modules.path("macro")).removeRecursively();
        QDir().mkpath(modules.path("macro"));
        VirtualKeyboardState state = VirtualKeyboardState::factory();
        state.macros.fill(earlierBlock());
        keyboard->setState(state);
        keyloom::setDeviceBackend(keyboard);
        hid = std::make_unique<Hid_Thread>();
        hid->findDevices(DevInfo::read());
        view = std::make_unique<myQQuickView>();
        // Scripted prompts with no answers; each warning shown is recorded in prompts as a title
        // and text pair.
        view->setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{}, &prompts));
        view->state().deviceLink = hid.get();
        view->state().keyNameMap = {{"A", 0x04}, {"B", 0x05}};
        view->state().messageStrings = {"Macro too long", "A macro holds at most 62 key events."};
        keyboard->wireLog().clear();
    }
    // The view holds a raw pointer to hid as its device link, so the view goes first, and the
    // backend is unset only after both are gone.
    ~UploadFixture()
    {
        view.reset();
        hid.reset();
        keyloom::setDeviceBackend(nullptr);
    }

    // Writes the macro file in INI format: its slot in config/index (-1 for none), the line count
    // and the repeat, then one line per macro/<i> key.
    void addMacro(const QString &name, int index, const QStringList &lines) const
    {
        QSettings file(modules.path("macro/" + name + ".bin"), QSettings::IniFormat);
        file.setValue("config/index", index);
        file.setValue("config/total", int(lines.size()));
        file.setValue("config/repeat", 1);
        for (int i = 0; i < lines.size(); ++i)
            file.setValue("macro/" + QString::number(i), lines.at(i));
    }

    // The feature reports that went out, after every send has finished.
    QList<QByteArray> commands() const
    {
        // Sends may still be in flight; waiting first makes the log complete.
        hid->waitForSend();
        QList<QByteArray> sent;
        for (const WireLog::Entry &e : keyboard->wireLog().entries())
            if (e.kind == WireLog::Kind::FeatureOut)
                sent << e.data;
        return sent;
    }
    QByteArray slot(int index) const
    {
        hid->waitForSend();
        return toBytes(keyboard->state().macros.at(size_t(index)));
    }
};

class tst_MacroUpload : public QObject
{
    Q_OBJECT
private slots:
    void upload_data();
    void upload();
    void tooLongWarnsAndKeepsSlot();
    void saveResendsEveryKeyboardSlot_data();
    void saveResendsEveryKeyboardSlot();
    void unsafeNameSendsNothing();
};

void tst_MacroUpload::upload_data()
{
    QTest::addColumn<QVariant>("macroId");
    QTest::addColumn<QStringList>("lines"); // the file is missing when this holds "missing"
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("head"); // the block's leading bytes; zeros after them

    QTest::newRow("press, 100 ms, release")
        << QVariant(3) << QStringList{"A    [Down]", "100   [Delay]", "A      [Up]"}
        << hexBytes("00 10 00 03 00 00 55 AA 00") << hexBytes("01 00 04 01 00 7F 0A 00 04 81 00 00");
    // Start bytes 01 00, then 62 events of key 0x04 with 0x01 for a press or 0x81 for a release,
    // then end bytes 00 00: 2 + 124 + 2 = 128 bytes, so no zero padding follows.
    QByteArray full = hexBytes("01 00");
    for (int i = 0; i < 62; ++i)
        full += QByteArray(1, 0x04) + QByteArray(1, char(i % 2 ? 0x81 : 0x01));
    full += hexBytes("00 00");
    // Slot 16 shows in byte 3 of the command as 0x10.
    QTest::newRow("exactly 128 bytes fill the slot")
        << QVariant(16) << keyLines(62) << hexBytes("00 10 00 10 00 00 55 AA 00") << full;
    // With no file the block holds only the start and end bytes, padded with zeros.
    QTest::newRow("missing file sends start and end")
        << QVariant(1) << QStringList{"missing"} << hexBytes("00 10 00 01 00 00 55 AA 00") << hexBytes("01 00 00 00");
    QTest::newRow("slot as text from the page")
        << QVariant("7") << QStringList{"B    [Down]"} << hexBytes("00 10 00 07 00 00 55 AA 00")
        << hexBytes("01 00 05 01 00 00");
    // -1 wraps to 0xFF in the command; upload() masks the id the same way before it looks at the
    // slot.
    QTest::newRow("slot -1 is 255")
        << QVariant(-1) << QStringList{"B    [Down]"} << hexBytes("00 10 00 FF 00 00 55 AA 00")
        << hexBytes("01 00 05 01 00 00");
}

void tst_MacroUpload::upload()
{
    QFETCH(QVariant, macroId);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, head);

    UploadFixture f;
    if (lines != QStringList{"missing"})
        f.addMacro("Mine", -1, lines);
    f.view->ui_10H_SetMacroKey(macroId, "Mine");

    QCOMPARE(f.commands(), QList<QByteArray>{command});
    QByteArray block = head;
    block.append(QByteArray(128 - head.size(), '\0'));
    // The two data reports carry the block as it is: report ID, then 64 bytes each.
    QList<QByteArray> data;
    for (const WireLog::Entry &e : f.keyboard->wireLog().entries())
        if (e.kind == WireLog::Kind::Output)
            data << e.data;
    // Each data report is a zero report ID followed by 64 bytes, so the 128-byte block splits into
    // bytes 0-63 and 64-127.
    QCOMPARE(data, QList<QByteArray>({'\0' + block.left(64), '\0' + block.mid(64)}));
    const int slot = macroId.toInt() & 0xFF;
    // Slot 255 lies outside the keyboard's slots, so only the wire is checked for it.
    if (slot < VirtualKeyboardState::macroSlots)
        QCOMPARE(f.slot(slot), block);
    QCOMPARE(f.prompts.warnings.size(), 0);
}

void tst_MacroUpload::tooLongWarnsAndKeepsSlot()
{
    UploadFixture f;
    // 63 lines give 2 + 63 x 2 + 2 = 130 bytes, two more than the 128-byte block.
    f.addMacro("Long", 2, keyLines(63)); // 130 bytes encoded
    QCOMPARE(f.view->macroIncode(keyLines(63)).size(), 130);

    f.view->ui_10H_SetMacroKey(2, "Long");
    QCOMPARE(f.prompts.warnings, (QList<QPair<QString, QString>>{
                                     {"Macro too long", "A macro holds at most 62 key events."}}));
    QCOMPARE(f.commands(), QList<QByteArray>());
    QCOMPARE(f.slot(2), toBytes(earlierBlock()));

    // Saving it (it owns slot 2) warns again and still sends nothing.
    QCOMPARE(f.view->saveMacroIni("Long", keyLines(64)).toBool(), true);
    QCOMPARE(f.prompts.warnings.size(), 2);
    QCOMPARE(f.commands(), QList<QByteArray>());
    QCOMPARE(f.view->loadMacroIni("Long"), keyLines(64));
}

// The shipped keyboard has 64 macro slots: a saved macro that owns any of them reaches the
// keyboard again, so an assigned key never plays an older version.
void tst_MacroUpload::saveResendsEveryKeyboardSlot_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("sent");
    QTest::newRow("slot 0") << 0 << true;
    QTest::newRow("slot 5") << 5 << true;
    QTest::newRow("slot 16") << 16 << true;
    QTest::newRow("slot 20") << 20 << true;
    QTest::newRow("slot 63, the last") << 63 << true;
    // 64 is one past the last of maxMacro's 64 slots, so nothing is sent.
    QTest::newRow("slot 64, beyond the keyboard") << 64 << false;
    QTest::newRow("no slot") << -1 << false;
}

void tst_MacroUpload::saveResendsEveryKeyboardSlot()
{
    QFETCH(int, index);
    QFETCH(bool, sent);
    UploadFixture f;
    QCOMPARE(int(f.view->state().maxMacro), 64); // read from the shipped hardware definition
    f.addMacro("Mine", index, {"B    [Down]"});
    QCOMPARE(f.view->saveMacroIni("Mine", {"A    [Down]", "A      [Up]"}).toBool(), true);

    if (!sent) {
        QCOMPARE(f.commands(), QList<QByteArray>());
        return;
    }
    // The expected command is the shared one with byte 3 set to the slot index, for example 05 for
    // slot 5.
    QCOMPARE(f.commands(), QList<QByteArray>{hexBytes("00 10 00 00 00 00 55 AA 00").replace(3, 1, QByteArray(1, char(index)))});
    // The upload reads the lines just saved, not the ones before.
    QByteArray block = hexBytes("01 00 04 01 04 81 00 00");
    block.append(QByteArray(120, '\0'));
    QCOMPARE(f.slot(index), block);
}

void tst_MacroUpload::unsafeNameSendsNothing()
{
    UploadFixture f;
    // A macro file named victim.bin in the modules copy, the name that "../victim" points to from
    // the macro folder.
    QVERIFY(f.modules.write("victim.bin", "[config]\ntotal=1\n[macro]\n0=A    [Down]\n"));
    // Counting every backend call, not only logged reports, shows that no name led to any contact
    // with the keyboard.
    const int callsBefore = f.keyboard->callCount();
    // Names with a parent step, an empty name, a path separator and a control character.
    for (const QString &name : {QString("../victim"), QString(), QString("a/b"), QString("x\x01")})
        f.view->ui_10H_SetMacroKey(0, name);
    f.hid->waitForSend();
    QCOMPARE(f.keyboard->callCount(), callsBefore);
    QCOMPARE(f.slot(0), toBytes(earlierBlock()));
}

QTEST_MAIN(tst_MacroUpload)
#include "tst_macroupload.moc"
