// Report transport and discovery against the virtual keyboard: pacing, the busy channel,
// chunking, and the keyboard misbehaving or going away.
#include "LinkFixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>

using Kind = WireLog::Kind;

// Each private slot is one test case, and the _data slot declared just before a test fills the
// rows it runs once per row. The tests fall into groups: discovery from the description, pacing
// and channel ownership, failures and removal, chunking by report length, and handle-level
// behaviour of the virtual keyboard.
class tst_HidTransport : public QObject
{
    Q_OBJECT
private slots:
    void embeddedDescription();
    void devInfoReading_data();
    void devInfoReading();
    void discoveryFindsBothInterfaces();
    void discoveryNeedsBothInterfaces_data();
    void discoveryNeedsBothInterfaces();
    void laterEntryWins();
    void secondGroupIsNeverSearched();

    void pacing();
    void secondWriteWaitsForFirst();
    void busyChannelDropsCommand_data();
    void busyChannelDropsCommand();

    void unplugDuringSend_data();
    void unplugDuringSend();
    void unplugDuringQuery_data();
    void unplugDuringQuery();
    void badDataReports_data();
    void badDataReports();
    void errorOnNthCall();
    void failingOpenEmptiesPath();

    void reportLengthZeroIsRefused();
    void shortLastChunkStaysInPayload();

    void inputReportsQueuePerHandle();
    void transferUsesOneHandle_data();
    void transferUsesOneHandle();
};

// Shared payload that the tests treat as 128 bytes. In pacing it goes out as two 64-byte output
// reports, shortLastChunkStaysInPayload splits it 48 + 48 + 32, and transferUsesOneHandle_data
// copies exactly 128 bytes of it. Tests that expect their buffer back unchanged compare against a
// copy of it.
static QByteArray block = patternBlock(5);

void tst_HidTransport::embeddedDescription()
{
    // With no path argument, read takes the built-in description, which must hold exactly one
    // entry. The six identifiers are compared as one list so that a mismatch prints all of them
    // together.
    const QList<DevInfo> infos = DevInfo::read();
    QCOMPARE(infos.size(), 1);
    const DevInfo &info = infos.at(0);
    QCOMPARE(QList<int>({info.vid, info.pid, info.usagePage, info.usage, info.usagePage2, info.usage2}),
             QList<int>({0x04D9, 0xC3B7, 0xFF01, 0x0001, 0xFF02, 0x0001}));
    QCOMPARE(info.reportLength, 64u);
}

// The rows pin the parsing rules. The entry count follows the common group's total, not the groups
// present. A bad hex value reads as 0 without spoiling the other keys. Values keep only their low
// 16 bits.
void tst_HidTransport::devInfoReading_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("usagePage");
    QTest::addColumn<uint>("reportLength");

    // Group 0 exists but there is no total, so nothing is read: the count is 0 and the test
    // returns before indexing.
    QTest::newRow("no total") << QByteArray("[0]\nvid=04d9\n") << 0 << 0 << 0 << 0u;
    QTest::newRow("bad hex gives 0") << QByteArray("[common]\ntotal=1\n[0]\nvid=zz\nusagePage=FF01\nreportLength=32\n")
                                     << 1 << 0 << 0xFF01 << 32u;
    // "1abcd" is 0x1ABCD, and masking to 16 bits leaves 0xABCD.
    QTest::newRow("truncated to 16 bits") << QByteArray("[common]\ntotal=1\n[0]\nvid=1abcd\n") << 1 << 0xABCD << 0
                                          << 0u;
    // A total of 2 still yields two entries although only group 0 is written. Only the first entry
    // is checked.
    QTest::newRow("missing group") << QByteArray("[common]\ntotal=2\n[0]\nvid=1\n") << 2 << 1 << 0 << 0u;
}

void tst_HidTransport::devInfoReading()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, count);
    QFETCH(int, vid);
    QFETCH(int, usagePage);
    QFETCH(uint, reportLength);
    // The directory and the ini written into it are removed when dir goes out of scope at the end
    // of the row.
    QTemporaryDir dir;
    QFile file(dir.filePath("DevInfo.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    const QList<DevInfo> infos = DevInfo::read(file.fileName());
    QCOMPARE(infos.size(), count);
    // Rows that expect no entries stop here, since infos.at(0) would be out of range.
    if (count == 0)
        return;
    QCOMPARE(int(infos.at(0).vid), vid);
    QCOMPARE(int(infos.at(0).usagePage), usagePage);
    QCOMPARE(infos.at(0).reportLength, reportLength);
}

// Tests that build the fixture with false call findDevices themselves. This one relies on the
// default fixture having found the keyboard already, with the command interface as path and the
// event interface as path2.
void tst_HidTransport::discoveryFindsBothInterfaces()
{
    LinkFixture link;
    const QList<DevRecord> devices = link.hid->deviceList();
    QCOMPARE(devices.size(), 1);
    // did is the index of the description entry the record came from; secondGroupIsNeverSearched
    // shows index 1.
    QCOMPARE(devices.at(0).did, 0);
    QCOMPARE(devices.at(0).path, QString::fromLatin1(VirtualKeyboard::commandPath));
    QCOMPARE(devices.at(0).path2, QString::fromLatin1(VirtualKeyboard::eventPath));
    QCOMPARE(devices.at(0).reportLength, 64u);
}

void tst_HidTransport::discoveryNeedsBothInterfaces_data()
{
    QTest::addColumn<QList<HidDeviceInfo>>("interfaces");
    // As the row names say, entry 0 of the default list is the command interface and entry 1 the
    // event interface.
    const QList<HidDeviceInfo> both = VirtualKeyboard::defaultInterfaces();
    QTest::newRow("absent") << QList<HidDeviceInfo>();
    QTest::newRow("command only") << QList<HidDeviceInfo>{both.at(0)};
    QTest::newRow("event only") << QList<HidDeviceInfo>{both.at(1)};
}

// One interface alone counts as no keyboard: both paths stay empty and nothing is sent.
void tst_HidTransport::discoveryNeedsBothInterfaces()
{
    QFETCH(QList<HidDeviceInfo>, interfaces);
    LinkFixture link(false);
    link.keyboard->setInterfaces(interfaces);
    link.hid->findDevices(DevInfo::read());
    const QList<DevRecord> devices = link.hid->deviceList();
    // A record is kept per description entry even when nothing matched, so the list is never empty
    // here.
    QCOMPARE(devices.size(), 1);
    QVERIFY(devices.at(0).path.isEmpty());
    QVERIFY(devices.at(0).path2.isEmpty());
    QCOMPARE(devices.at(0).reportLength, 0u);

    // The unchanged call count proves the query was refused before reaching the backend, and sens
    // keeps the caller's 5.
    const int calls = link.keyboard->callCount();
    uchar sens = 5;
    link.hid->hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(sens, uchar(5));
    QCOMPARE(link.keyboard->callCount(), calls);
}

// A second command-interface entry appended after the defaults replaces the first. When several
// interfaces match, discovery keeps the last one it meets.
void tst_HidTransport::laterEntryWins()
{
    LinkFixture link(false);
    QList<HidDeviceInfo> interfaces = VirtualKeyboard::defaultInterfaces();
    HidDeviceInfo second = interfaces.at(0);
    second.path = "virtual-keyboard:command-2";
    interfaces.append(second);
    link.keyboard->setInterfaces(interfaces);
    link.hid->findDevices(DevInfo::read());
    QCOMPARE(link.hid->deviceList().at(0).path, QString("virtual-keyboard:command-2"));
}

void tst_HidTransport::secondGroupIsNeverSearched()
{
    LinkFixture link(false);
    QList<DevInfo> infos = DevInfo::read();
    QCOMPARE(infos.size(), 1);
    infos.append(infos.at(0));
    // Two identical description entries cause a single enumeration, and only record 0 gets paths.
    // Record 1 stays empty even though it describes the same keyboard.
    const int enumerations = link.keyboard->enumerateCount();
    link.hid->findDevices(infos);
    QCOMPARE(link.keyboard->enumerateCount(), enumerations + 1);
    const QList<DevRecord> devices = link.hid->deviceList();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(1).did, 1);
    QVERIFY(devices.at(1).path.isEmpty());
    QVERIFY(devices.at(1).path2.isEmpty());
    QVERIFY(!devices.at(0).path.isEmpty());
}

// 8 ms after every output report, including the last one of a command; none between input
// reports.
void tst_HidTransport::pacing()
{
    // The expected wire is three transfers. The 128-byte picture is a feature report plus two
    // outputs, the 64 colours a feature report plus one output, and the key-matrix read is a
    // feature report, its answer and two input reports, nine entries in all.
    LinkFixture link;
    QByteArray colours = patternBlock(6, 64);
    link.hid->hid_12H_SetUserPicture(1, 2, bytes(block));
    link.hid->hid_30H_SetSevenColor(bytes(colours));
    // Room for the two 64-byte input reports the 8C read brings back.
    uchar readBack[128] = {};
    link.hid->hid_8CH_GetKeyMatrix_1(readBack);

    const QList<WireLog::Entry> wire = link.all();
    QList<Kind> kinds;
    for (const WireLog::Entry &e : wire)
        kinds << e.kind;
    QCOMPARE(kinds, (QList<Kind>{Kind::FeatureOut, Kind::Output, Kind::Output, Kind::FeatureOut, Kind::Output,
                                 Kind::FeatureOut, Kind::FeatureIn, Kind::Input, Kind::Input}));
    // The gap is measured after every Output entry (indices 1, 2 and 4). For 2 and 4 that is the
    // pause before the next command's feature report, so the delay also follows a command's last
    // report.
    for (int i = 0; i + 1 < wire.size(); ++i) {
        const qint64 gap = wire.at(i + 1).tUs - wire.at(i).tUs;
        if (wire.at(i).kind == Kind::Output)
            QVERIFY2(gap >= 8000, qPrintable(QString("gap after output %1: %2 us").arg(i).arg(gap)));
    }
    QVERIFY2(wire.at(8).tUs - wire.at(7).tUs < 4000, "input reports must follow each other without a pause");
    // Each output report is 65 bytes: a leading report ID of 0 followed by 64 data bytes.
    for (int i : {1, 2, 4}) {
        QCOMPARE(wire.at(i).data.size(), 65);
        QCOMPARE(wire.at(i).data.at(0), '\0');
    }
}

// A write issued while another's transfer runs waits for it, then goes out whole.
void tst_HidTransport::secondWriteWaitsForFirst()
{
    // The 0C write returns while its transfer is still running. The 08 write must therefore queue
    // behind it instead of failing or cutting in.
    LinkFixture link;
    link.hid->hid_0CH_SetKeyMatrix_1(bytes(block));
    QVERIFY(!link.hid->isLinkFree()); // the first transfer still holds the channel
    link.hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
    link.hid->waitForSend();

    const QList<WireLog::Entry> wire = link.all();
    QCOMPARE(wire.size(), 4);
    QCOMPARE(wire.at(0).data.at(1), '\x0C');
    QCOMPARE(wire.at(1).kind, Kind::Output);
    QCOMPARE(wire.at(2).kind, Kind::Output);
    // A command without data carries its seven values in the feature report itself, after report
    // ID 0 and the opcode. The keyboard state check below shows they were applied.
    QCOMPARE(wire.at(3).data, hexBytes("00 08 01 02 03 04 05 06 07"));
    QVERIFY(wire.at(3).tUs - wire.at(2).tUs >= 8000);
    QCOMPARE(link.keyboard->state().profiles[0].lighting, (std::array<uchar, 7>{1, 2, 3, 4, 5, 6, 7}));
}

void tst_HidTransport::busyChannelDropsCommand_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("write 08") << true;
    QTest::newRow("read 88") << false;
}

void tst_HidTransport::busyChannelDropsCommand()
{
    QFETCH(bool, write);
    LinkFixture link;
    // The test takes the channel itself and keeps it, so every command below finds it busy for the
    // whole wait.
    QVERIFY(link.hid->acquireLink()); // someone holds the channel for good
    uchar v[7] = {1, 2, 3, 4, 5, 6, 7};
    bool result = true;
    QElapsedTimer clock;
    clock.start();
    if (write) {
        // ignoreMessage also makes the test fail if this debug line is never printed, so the exact
        // failure message is part of the check.
        QTest::ignoreMessage(QtDebugMsg, "cmd Failed 08");
        link.hid->hid_08H_SetLEDType(9, 9, 9, 9, 9, 9, 9);
        // A write returns nothing; setting false just lets the shared check at the end pass for
        // this row.
        result = false; // a write has no result to check
    } else {
        QTest::ignoreMessage(QtDebugMsg, "cmd Failed");
        result = link.hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
    const qint64 waited = clock.elapsed();
    // The command waits at least 2040 ms for the channel but gives up well before 4000 ms, and
    // nothing reaches the wire.
    QVERIFY2(waited >= 2040, qPrintable(QString::number(waited)));
    QVERIFY2(waited < 4000, qPrintable(QString::number(waited)));
    link.hid->waitForSend();
    QVERIFY(link.all().isEmpty());
    QVERIFY(!result);
    // A dropped read leaves the caller's values untouched.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(v), 7), hexBytes("01 02 03 04 05 06 07"));
    // The holder still has the channel; the dropped command did not take or free it.
    QVERIFY(!link.hid->isLinkFree());
    link.hid->releaseLink();
    QVERIFY(link.hid->isLinkFree());
}

// -1 unplugs before anything is sent. n unplugs once n reports of the 0C transfer have reached the
// keyboard, so the wire log holds max(n, 0) entries.
void tst_HidTransport::unplugDuringSend_data()
{
    QTest::addColumn<int>("reportsBefore");
    QTest::newRow("before the command") << -1;
    QTest::newRow("at the feature report") << 0;
    QTest::newRow("after the feature report") << 1;
    QTest::newRow("after the first data report") << 2;
}

// Wherever the keyboard goes, the send fails, the next transfer empties the path on its
// open, and from then on transfers fail without touching the backend.
void tst_HidTransport::unplugDuringSend()
{
    QFETCH(int, reportsBefore);
    LinkFixture link;
    const VirtualKeyboardState before = link.keyboard->state();
    if (reportsBefore < 0)
        link.keyboard->setUnplugged(true);
    else
        link.keyboard->unplugAfterReports(reportsBefore);
    link.hid->hid_0CH_SetKeyMatrix_1(bytes(block));
    link.hid->waitForSend();
    QVERIFY(link.hid->isLinkFree());
    QCOMPARE(link.all().size(), qMax(reportsBefore, 0));
    // The keyboard state equals the snapshot: a transfer cut short applies nothing, not even the
    // data reports that arrived.
    QCOMPARE(link.keyboard->state(), before);

    uchar sens = 3;
    link.hid->hid_84H_GetButtonSensitivity(sens); // fails on its open at the latest
    QCOMPARE(sens, uchar(3));
    QVERIFY(link.hid->deviceList().at(0).path.isEmpty());
    // From here the emptied path alone stops both a read and a write, so the backend sees no
    // further calls.
    const int calls = link.keyboard->callCount();
    link.hid->hid_84H_GetButtonSensitivity(sens);
    link.hid->hid_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    link.hid->waitForSend();
    QCOMPARE(link.keyboard->callCount(), calls);
    QVERIFY(link.hid->isLinkFree());

    // The next poll finds the keyboard again.
    link.keyboard->setUnplugged(false);
    link.hid->findDevices(DevInfo::read());
    link.hid->hid_84H_GetButtonSensitivity(sens);
    // The 0 read back replaces the caller's 3, showing that the rediscovered keyboard answered.
    QCOMPARE(sens, uchar(0));
}

// Reports are counted as feature report 0, answer 1, first data report 2 and second data report 3.
// Only when unplugging waits for the second data report has one 64-byte chunk been received, so
// chunksRead is 1 in that row alone.
void tst_HidTransport::unplugDuringQuery_data()
{
    QTest::addColumn<int>("reportsBefore");
    QTest::addColumn<int>("chunksRead");
    QTest::newRow("before the command") << -1 << 0;
    QTest::newRow("at the feature report") << 0 << 0;
    QTest::newRow("at the answer") << 1 << 0;
    QTest::newRow("at the first data report") << 2 << 0;
    QTest::newRow("at the second data report") << 3 << 1;
}

// A query that loses the keyboard hands back the caller's buffer, except chunks already read.
void tst_HidTransport::unplugDuringQuery()
{
    QFETCH(int, reportsBefore);
    QFETCH(int, chunksRead);
    LinkFixture link;
    // The stored matrix start differs from block, so each 64-byte span of the result shows whether
    // it came from the keyboard or from the caller.
    VirtualKeyboardState state = VirtualKeyboardState::factory();
    const QByteArray stored = patternBlock(8);
    std::copy(stored.begin(), stored.end(), state.profiles[0].keyMatrix.begin());
    link.keyboard->setState(state);

    if (reportsBefore < 0)
        link.keyboard->setUnplugged(true);
    else
        link.keyboard->unplugAfterReports(reportsBefore);
    QByteArray buffer = block;
    link.hid->hid_8CH_GetKeyMatrix_1(bytes(buffer));
    // For chunksRead 1, bytes 0 to 63 come from the keyboard and bytes 64 to 127 keep block's
    // contents. For 0, the whole buffer is block.
    QCOMPARE(buffer.left(chunksRead * 64), stored.left(chunksRead * 64));
    QCOMPARE(buffer.mid(chunksRead * 64), block.mid(chunksRead * 64));
    QVERIFY(link.hid->isLinkFree());

    QByteArray palette(64, '\x11');
    // After the loss the path is empty, so this query fails without a transfer and leaves the
    // palette as it was.
    QVERIFY(!link.hid->hid_B0H_GetSevenColor(bytes(palette)));
    QCOMPARE(palette, QByteArray(64, '\x11'));
    QVERIFY(link.hid->deviceList().at(0).path.isEmpty());
}

void tst_HidTransport::badDataReports_data()
{
    QTest::addColumn<bool>("stall");
    QTest::newRow("stalled data report") << true;
    QTest::newRow("short read") << false;
}

// The keyboard answers the command but its data never comes (or comes short): the query
// gives up within its bound, says false, and the channel is free again.
void tst_HidTransport::badDataReports()
{
    QFETCH(bool, stall);
    LinkFixture link;
    // A stalled data report makes the query wait out dataReportTimeoutMs. A read cut to 8 bytes
    // fails without that wait, so only the stall row checks timing.
    if (stall)
        link.keyboard->stallDataReports(true);
    else
        link.keyboard->shortenNextRead(8);
    QByteArray palette(64, '\x22');
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!link.hid->hid_B0H_GetSevenColor(bytes(palette)));
    const qint64 took = clock.elapsed();
    QCOMPARE(palette, QByteArray(64, '\x22'));
    QVERIFY(link.hid->isLinkFree());
    if (stall) {
        QVERIFY2(took >= Hid_Thread::dataReportTimeoutMs - 50, qPrintable(QString::number(took)));
        QVERIFY2(took < Hid_Thread::dataReportTimeoutMs + 1500, qPrintable(QString::number(took)));
    }
    // The keyboard is still there: the next query works.
    link.keyboard->stallDataReports(false);
    // After a failed query the keyboard is still reachable, and this read returns profile 0's
    // stored palette.
    QVERIFY(link.hid->hid_B0H_GetSevenColor(bytes(palette)));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(link.keyboard->state().profiles[0].palette.data()), 64),
             palette);
}

void tst_HidTransport::errorOnNthCall()
{
    LinkFixture link;
    // The failure hits the keyboard's second backend call; the comment names it as the answer
    // report.
    link.keyboard->failCall(2); // the answer report
    uchar v[7] = {7, 6, 5, 4, 3, 2, 1};
    QVERIFY(!link.hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(v), 7), hexBytes("07 06 05 04 03 02 01"));
    QVERIFY(link.hid->isLinkFree());
    // An error is not a removal: the path stays and the next command works.
    QVERIFY(!link.hid->deviceList().at(0).path.isEmpty());
    QVERIFY(link.hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    const std::array<uchar, 7> lighting = VirtualKeyboardState::factory().profiles[0].lighting;
    QCOMPARE(QByteArray(reinterpret_cast<char *>(v), 7), QByteArray(reinterpret_cast<const char *>(lighting.data()), 7));
}

void tst_HidTransport::failingOpenEmptiesPath()
{
    LinkFixture link;
    // Only the next open fails, which empties the command path but keeps the event path.
    link.keyboard->failOpens(1);
    uchar sens = 4;
    link.hid->hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(sens, uchar(4));
    QVERIFY(link.hid->deviceList().at(0).path.isEmpty());
    QVERIFY(!link.hid->deviceList().at(0).path2.isEmpty());

    // Neither the read nor the 128-byte write reaches the backend, and neither puts anything on
    // the wire.
    const int calls = link.keyboard->callCount();
    link.hid->hid_84H_GetButtonSensitivity(sens);
    link.hid->hid_0CH_SetKeyMatrix_1(bytes(block));
    link.hid->waitForSend();
    QCOMPARE(link.keyboard->callCount(), calls);
    QVERIFY(link.all().isEmpty());

    link.hid->findDevices(DevInfo::read());
    link.hid->hid_0CH_SetKeyMatrix_1(bytes(block));
    link.hid->waitForSend();
    // Once rediscovered, the 128-byte matrix goes out as two 64-byte output reports.
    QCOMPARE(link.reports({Kind::Output}).size(), 2);
}

void tst_HidTransport::reportLengthZeroIsRefused()
{
    LinkFixture link(false);
    QList<DevInfo> infos = DevInfo::read();
    // A report length of 0 leaves no way to split data. Both the 0C write and the 8D read are
    // refused before their feature report, and the buffer comes back unchanged.
    infos[0].reportLength = 0;
    link.hid->findDevices(infos);
    link.hid->hid_0CH_SetKeyMatrix_1(bytes(block));
    link.hid->waitForSend();
    QByteArray buffer = block;
    link.hid->hid_8DH_GetKeyMatrix_2(bytes(buffer));
    QCOMPARE(buffer, block);
    // Refused before the command report, so the keyboard never waits for data.
    QVERIFY(link.all().isEmpty());
    QVERIFY(link.hid->isLinkFree());
    // Commands without data still work.
    link.hid->hid_21H_SetCurrentProfile(2);
    link.hid->waitForSend();
    QCOMPARE(link.keyboard->state().currentProfile, uchar(2));
}

// With 48-byte reports a 128-byte block is 48 + 48 + 32; the last report is zero-padded.
void tst_HidTransport::shortLastChunkStaysInPayload()
{
    LinkFixture link(false);
    QList<DevInfo> infos = DevInfo::read();
    infos[0].reportLength = 48;
    link.hid->findDevices(infos);
    link.hid->hid_10H_SetMacroKey(3, bytes(block));
    link.hid->waitForSend();
    const QList<WireLog::Entry> outputs = link.reports({Kind::Output});
    QCOMPARE(outputs.size(), 3);
    for (const WireLog::Entry &e : outputs) {
        // Each report is 49 bytes, report ID 0 plus 48 data bytes. The third report carries bytes
        // 96 to 127 of block in positions 1 to 32 and zeros in positions 33 to 48.
        QCOMPARE(e.data.size(), 49);
        QCOMPARE(e.data.at(0), '\0');
    }
    QCOMPARE(outputs.at(0).data.mid(1) + outputs.at(1).data.mid(1) + outputs.at(2).data.mid(1, 32), block);
    QCOMPARE(outputs.at(2).data.mid(33), QByteArray(16, '\0'));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(link.keyboard->state().macros[3].data()), 128), block);
}

// Like hidraw: a handle gets the input reports that arrive while it is open, each open
// handle its own copy, and what it has not read is gone when it closes.
void tst_HidTransport::inputReportsQueuePerHandle()
{
    VirtualKeyboard keyboard;
    const QByteArray readMatrix = hexBytes("00 8C 00 00 00 00 55 AA 00");
    uchar in[65] = {};
    const auto command = [&](HidHandle *h) {
        // A 9-byte feature report, report ID 0 plus the 8C opcode and seven more bytes, that makes
        // the keyboard queue two 64-byte data reports on the command interface.
        return keyboard.sendFeatureReport(h, reinterpret_cast<const uchar *>(readMatrix.constData()), 9);
    };

    HidHandle *a = keyboard.open(VirtualKeyboard::commandPath);
    HidHandle *b = keyboard.open(VirtualKeyboard::commandPath);
    QVERIFY(a && b);
    QCOMPARE(command(a), 9);
    HidHandle *late = keyboard.open(VirtualKeyboard::commandPath);
    // Both handles open at the time get both data reports; one opened later gets none.
    for (HidHandle *h : {a, b}) {
        // Each handle open at the command reads both 64-byte reports. The third read times out and
        // returns 0, so nothing was queued twice.
        QCOMPARE(keyboard.readTimeout(h, in, sizeof in, 100), 64);
        QCOMPARE(keyboard.readTimeout(h, in, sizeof in, 100), 64);
        QCOMPARE(keyboard.readTimeout(h, in, sizeof in, 20), 0);
    }
    QCOMPARE(keyboard.readTimeout(late, in, sizeof in, 20), 0);

    // Reports not read before the close are lost; the next handle starts empty.
    QCOMPARE(command(late), 9);
    keyboard.close(late);
    keyboard.close(b);
    HidHandle *reopened = keyboard.open(VirtualKeyboard::commandPath);
    QCOMPARE(keyboard.readTimeout(reopened, in, sizeof in, 20), 0);
    QCOMPARE(keyboard.readTimeout(a, in, sizeof in, 100), 64); // a was open: it has them
    keyboard.close(reopened);
    keyboard.close(a);

    // The event interface alike: a report sent while no handle is open reaches nobody.
    keyboard.sendEventReport(hexBytes("00 00 00 00 01 02 03 04 05 06 07 00"));
    HidHandle *event = keyboard.open(VirtualKeyboard::eventPath);
    QCOMPARE(keyboard.readTimeout(event, in, sizeof in, 20), 0);
    keyboard.sendEventReport(hexBytes("00 00 00 00 01 02 03 04 05 06 07 00"));
    // A 12-byte event report sent while the handle is open reaches it whole.
    QCOMPARE(keyboard.readTimeout(event, in, sizeof in, 100), 12);
    keyboard.close(event);
}

using LinkCall = std::function<void(Hid_Thread &)>;
// Registering the std::function type lets it serve as a test data column.
Q_DECLARE_METATYPE(LinkCall)

// Command, answer and every data report of one transfer travel on one open handle: data
// that arrives for a handle is read on that handle, not lost to a reopen.
void tst_HidTransport::transferUsesOneHandle_data()
{
    QTest::addColumn<LinkCall>("call");
    QTest::addColumn<int>("reports");
    // The lambdas capture nothing, so they reach this buffer as a static, which outlives the data
    // function. It is refilled from block each time the rows are built.
    static uchar buffer[128];
    std::memcpy(buffer, block.constData(), 128);
    // The reports column is the wire length of each transfer. A write without data is only its
    // feature report (1). The 128-byte write adds two outputs (3), a read without data adds its
    // answer (2), and the reads add an answer plus one input per 64 bytes (4 and 3).
    QTest::newRow("write, no data") << LinkCall([](Hid_Thread &h) { h.hid_21H_SetCurrentProfile(1); }) << 1;
    QTest::newRow("write 128") << LinkCall([](Hid_Thread &h) { h.hid_10H_SetMacroKey(3, buffer); }) << 3;
    QTest::newRow("read, no data") << LinkCall([](Hid_Thread &h) {
        uchar sens = 0;
        h.hid_84H_GetButtonSensitivity(sens);
    }) << 2;
    QTest::newRow("read 128") << LinkCall([](Hid_Thread &h) { h.hid_8DH_GetKeyMatrix_2(buffer); }) << 4;
    QTest::newRow("read 64") << LinkCall([](Hid_Thread &h) { QVERIFY(h.hid_B0H_GetSevenColor(buffer)); }) << 3;
}

void tst_HidTransport::transferUsesOneHandle()
{
    QFETCH(LinkCall, call);
    QFETCH(int, reports);
    LinkFixture link;
    VirtualKeyboardState state = link.keyboard->state();
    // Matrix bytes are i ^ 0x5A and palette bytes 63 - i, so each input report's content shows
    // which span it carries.
    for (int i = 0; i < 256; ++i)
        state.profiles[0].keyMatrix[size_t(i)] = uchar(i ^ 0x5A);
    for (int i = 0; i < 64; ++i)
        state.profiles[0].palette[size_t(i)] = uchar(63 - i);
    link.keyboard->setState(state);
    const int opens = link.keyboard->openCount();
    call(*link.hid);
    link.hid->waitForSend();
    // Exactly one open per transfer shows that command, answer and data all used one handle.
    QCOMPARE(link.keyboard->openCount() - opens, 1);
    QCOMPARE(link.all().size(), reports);
    const QList<WireLog::Entry> input = link.reports({Kind::Input});
    for (int i = 0; i < input.size(); ++i) {
        // Four reports means the 8D read, whose input i must equal matrix bytes 128 + 64i onward;
        // for i = 1 that is bytes 192 to 255. Every other row with inputs is the palette read.
        const uchar *expected = reports == 4 ? state.profiles[0].keyMatrix.data() + 128 + 64 * i
                                             : state.profiles[0].palette.data();
        QCOMPARE(input.at(i).data, QByteArray(reinterpret_cast<const char *>(expected), 64));
    }
    QVERIFY(link.hid->isLinkFree());
}

// QTEST_MAIN builds the application object and runs the private slots in declaration order, each
// test once per row of its _data slot.
QTEST_MAIN(tst_HidTransport)
#include "tst_hidtransport.moc"
