// The 22 commands against the virtual keyboard: the exact reports on the wire and how the
// answers come back to the caller.
#include "LinkFixture.h"

#include "controller/DeviceLinkRef.h"
#include "controller/StringsVerified.h"

#include <QtTest>

#include <functional>

using Call = std::function<void(Hid_Thread &)>;
// This lets std::function values be stored in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Call)

class tst_HidCommands : public QObject
{
    Q_OBJECT
private slots:
    void writeCommands_data();
    void writeCommands();
    void readCommands_data();
    void readCommands();
    void writesReachKeyboardState();
    void readsDecodeAnswers();
    void firmwareVersionIsBigEndian();
    void failedReadsLeavePrefills();
    void stringsVerifiedClearBlocksTransfers();
};

// Two different 128-byte blocks and a 64-byte palette, built once and shared by all rows and
// tests.
static QByteArray block1 = patternBlock(1);
static QByteArray block2 = patternBlock(2);
static QByteArray colours = patternBlock(3, 64);

void tst_HidCommands::writeCommands_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("feature");
    // The feature column is the 9-byte feature report; data is the block that follows in output
    // reports.
    QTest::addColumn<QByteArray>("data"); // what the output reports carry, report IDs removed

    // In most rows byte 0 is the report ID, byte 1 the opcode, bytes 2 to 4 the arguments, and
    // bytes 5 to 8 the fixed 00 55 AA 00.
    QTest::newRow("02 keyboard option") << Call([](Hid_Thread &h) { h.hid_02H_SetKeyboardoption(1, 2, 3); })
                                        << hexBytes("00 02 01 02 03 00 55 AA 00") << QByteArray();
    QTest::newRow("04 sensitivity") << Call([](Hid_Thread &h) { h.hid_04H_SetButtonSensitivity(9); })
                                    << hexBytes("00 04 09 00 00 00 55 AA 00") << QByteArray();
    QTest::newRow("08 lighting") << Call([](Hid_Thread &h) { h.hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); })
                                 << hexBytes("00 08 01 02 03 04 05 06 07") << QByteArray();
    QTest::newRow("09 stop macro") << Call([](Hid_Thread &h) { h.hid_09H_StopMacroSending(); })
                                   << hexBytes("00 09 AA CC EE 00 55 AA 00") << QByteArray();
    QTest::newRow("0C key matrix 1") << Call([](Hid_Thread &h) { h.hid_0CH_SetKeyMatrix_1(bytes(block1)); })
                                     << hexBytes("00 0C 00 00 00 00 55 AA 00") << block1;
    QTest::newRow("0D key matrix 2") << Call([](Hid_Thread &h) { h.hid_0DH_SetKeyMatrix_2(bytes(block2)); })
                                     << hexBytes("00 0D 00 00 00 00 55 AA 00") << block2;
    QTest::newRow("0F boot loader") << Call([](Hid_Thread &h) { h.hid_0FH_SetISPBootLoader(); })
                                    << hexBytes("00 0F AA 55 CC 33 BB 99 EE") << QByteArray();
    // The macro number goes in byte 3 and byte 2 stays zero.
    QTest::newRow("10 macro") << Call([](Hid_Thread &h) { h.hid_10H_SetMacroKey(0x2A, bytes(block1)); })
                              << hexBytes("00 10 00 2A 00 00 55 AA 00") << block1;
    // The two picture arguments go in bytes 3 and 4, in call order.
    QTest::newRow("12 user picture") << Call([](Hid_Thread &h) { h.hid_12H_SetUserPicture(2, 1, bytes(block2)); })
                                     << hexBytes("00 12 00 02 01 00 55 AA 00") << block2;
    QTest::newRow("13 recovery") << Call([](Hid_Thread &h) { h.hid_13H_SetRecoveryData(); })
                                 << hexBytes("00 13 FF 1F 00 00 55 AA 00") << QByteArray();
    QTest::newRow("21 current profile") << Call([](Hid_Thread &h) { h.hid_21H_SetCurrentProfile(4); })
                                        << hexBytes("00 21 04 00 00 00 55 AA 00") << QByteArray();
    QTest::newRow("30 seven colours") << Call([](Hid_Thread &h) { h.hid_30H_SetSevenColor(bytes(colours)); })
                                      << hexBytes("00 30 00 00 00 00 55 AA 00") << colours;
}

void tst_HidCommands::writeCommands()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, feature);
    QFETCH(QByteArray, data);

    LinkFixture link;
    call(*link.hid);
    // Write commands return before the sending is done, so the test waits before it looks at the
    // link or the wire.
    link.hid->waitForSend();
    // Once sending finishes, the link must be free again for the next command.
    QVERIFY(link.hid->isLinkFree());

    const QList<WireLog::Entry> wire = link.all();
    QVERIFY(!wire.isEmpty());
    QCOMPARE(wire.first().kind, WireLog::Kind::FeatureOut);
    QCOMPARE(wire.first().data, feature);
    // Every data report is 65 bytes: report ID 0, then one 64-byte chunk of the block.
    QCOMPARE(wire.size() - 1, int(data.size() / 64));
    for (int i = 1; i < wire.size(); ++i) {
        QCOMPARE(wire.at(i).kind, WireLog::Kind::Output);
        QCOMPARE(wire.at(i).data.size(), 65);
        QCOMPARE(wire.at(i).data.at(0), '\0');
        // Report i carries block bytes from (i-1)*64: report 2 holds bytes 64 to 127.
        QCOMPARE(wire.at(i).data.mid(1), data.mid((i - 1) * 64, 64));
    }
}

void tst_HidCommands::readCommands_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("feature");
    // inputReports is how many 64-byte input reports follow the answer.
    QTest::addColumn<int>("inputReports");

    // The lambdas set starting values, but this test checks only what goes over the wire.
    QTest::newRow("80 firmware") << Call([](Hid_Thread &h) { ushort v = 0; uchar m = 0; h.hid_80H_GetFWVersion(v, m); })
                                 << hexBytes("00 80 00 00 00 00 55 AA 00") << 0;
    QTest::newRow("82 keyboard option")
        << Call([](Hid_Thread &h) { uchar a = 7, b = 8, c = 9; h.hid_82H_GetKeyboardoption(a, b, c); })
        << hexBytes("00 82 00 00 00 00 55 AA 00") << 0;
    QTest::newRow("84 sensitivity") << Call([](Hid_Thread &h) { uchar s = 5; h.hid_84H_GetButtonSensitivity(s); })
                                    << hexBytes("00 84 00 00 00 00 55 AA 00") << 0;
    QTest::newRow("88 lighting") << Call([](Hid_Thread &h) {
        uchar v[7] = {};
        h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }) << hexBytes("00 88 00 00 00 00 55 AA 00") << 0;
    // A 128-byte half is read as two 64-byte input reports; the B0H palette needs one.
    QTest::newRow("8C key matrix 1") << Call([](Hid_Thread &h) { uchar b[128] = {}; h.hid_8CH_GetKeyMatrix_1(b); })
                                     << hexBytes("00 8C 00 00 00 00 55 AA 00") << 2;
    QTest::newRow("8D key matrix 2") << Call([](Hid_Thread &h) { uchar b[128] = {}; h.hid_8DH_GetKeyMatrix_2(b); })
                                     << hexBytes("00 8D 00 00 00 00 55 AA 00") << 2;
    QTest::newRow("90 macro") << Call([](Hid_Thread &h) { uchar b[128] = {}; h.hid_90H_GetMacroKey(0x11, b); })
                              << hexBytes("00 90 00 11 00 00 55 AA 00") << 2;
    QTest::newRow("92 user picture")
        << Call([](Hid_Thread &h) { uchar b[128] = {}; h.hid_92H_GetUserPicture(3, 2, b); })
        << hexBytes("00 92 00 03 02 00 55 AA 00") << 2;
    QTest::newRow("A1 current profile") << Call([](Hid_Thread &h) { uchar p = 9; h.hid_A1H_GetCurrentProfile(p); })
                                        << hexBytes("00 A1 00 00 00 00 55 AA 00") << 0;
    QTest::newRow("B0 seven colours") << Call([](Hid_Thread &h) { uchar b[64] = {}; h.hid_B0H_GetSevenColor(b); })
                                      << hexBytes("00 B0 00 00 00 00 55 AA 00") << 1;
}

void tst_HidCommands::readCommands()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, feature);
    QFETCH(int, inputReports);

    LinkFixture link;
    call(*link.hid);
    // There is no waitForSend here: a read returns only after its answer, so the link is already
    // free.
    QVERIFY(link.hid->isLinkFree());
    const QList<WireLog::Entry> wire = link.all();
    // Each read sends one feature-out request, gets one 9-byte feature-in answer, and then reads
    // its input reports.
    QCOMPARE(wire.size(), 2 + inputReports);
    QCOMPARE(wire.at(0).kind, WireLog::Kind::FeatureOut);
    QCOMPARE(wire.at(0).data, feature);
    QCOMPARE(wire.at(1).kind, WireLog::Kind::FeatureIn);
    QCOMPARE(wire.at(1).data.size(), 9);
    // Byte 1 of the answer repeats the request's opcode, for example 8C for 8C.
    QCOMPARE(quint8(wire.at(1).data.at(1)), quint8(feature.at(1))); // the opcode comes back
    for (int i = 2; i < wire.size(); ++i) {
        QCOMPARE(wire.at(i).kind, WireLog::Kind::Input);
        QCOMPARE(wire.at(i).data.size(), 64);
    }
}

// What is written can be read back: the virtual keyboard keeps it per profile.
void tst_HidCommands::writesReachKeyboardState()
{
    LinkFixture link;
    Hid_Thread &h = *link.hid;
    // The profile is set first, so every later write that is stored per profile goes to profile 3.
    h.hid_21H_SetCurrentProfile(3);
    h.hid_0CH_SetKeyMatrix_1(bytes(block1));
    h.hid_0DH_SetKeyMatrix_2(bytes(block2));
    h.hid_12H_SetUserPicture(4, 3, bytes(block1));
    h.hid_10H_SetMacroKey(7, bytes(block2));
    h.hid_30H_SetSevenColor(bytes(colours));
    h.hid_08H_SetLEDType(9, 8, 7, 6, 5, 4, 3);
    h.hid_02H_SetKeyboardoption(0x11, 0x22, 0x33);
    h.hid_04H_SetButtonSensitivity(0x44);
    h.waitForSend();

    const VirtualKeyboardState state = link.keyboard->state();
    QCOMPARE(state.currentProfile, uchar(3));
    const VirtualProfile &p = state.profiles[3];
    // The key matrix holds both halves in a row: 0CH fills the first 128 bytes and 0DH the next
    // 128.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.keyMatrix.data()), 256), block1 + block2);
    // Picture (4, 3) is slot 4 * 4 + 3 = 19.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.pictures[4 * 4 + 3].data()), 128), block1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(state.macros[7].data()), 128), block2);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.palette.data()), 64), colours);
    QCOMPARE(p.lighting, (std::array<uchar, 7>{9, 8, 7, 6, 5, 4, 3}));
    QCOMPARE(p.options, (std::array<uchar, 3>{0x11, 0x22, 0x33}));
    QCOMPARE(p.sensitivity, uchar(0x44));
    // Other profiles are untouched.
    QCOMPARE(state.profiles[0], VirtualKeyboardState::factory().profiles[0]);

    // Profile 3 is still current, so these reads return what was written above.
    uchar half1[128] = {}, half2[128] = {}, picture[128] = {}, macro[128] = {}, palette[64] = {};
    h.hid_8CH_GetKeyMatrix_1(half1);
    h.hid_8DH_GetKeyMatrix_2(half2);
    h.hid_92H_GetUserPicture(4, 3, picture);
    h.hid_90H_GetMacroKey(7, macro);
    // B0H returns whether the read worked, so that result is checked as well.
    QVERIFY(h.hid_B0H_GetSevenColor(palette));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(half1), 128), block1);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(half2), 128), block2);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(picture), 128), block1);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(macro), 128), block2);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(palette), 64), colours);
}

void tst_HidCommands::readsDecodeAnswers()
{
    LinkFixture link;
    // The state is put straight into the keyboard, not sent over the wire, so the reads decode
    // known values.
    VirtualKeyboardState state = VirtualKeyboardState::factory();
    state.currentProfile = 6;
    state.profiles[6].lighting = {2, 4, 1, 0, 3, 5, 6};
    state.profiles[6].options = {0x0A, 0x0B, 0x0C};
    state.profiles[6].sensitivity = 0x0D;
    link.keyboard->setState(state);

    Hid_Thread &h = *link.hid;
    uchar v[7] = {};
    QVERIFY(h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    // The seven lighting values come back in the order they are stored.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(v), 7), hexBytes("02 04 01 00 03 05 06"));
    uchar a = 0, b = 0, c = 0;
    h.hid_82H_GetKeyboardoption(a, b, c);
    QCOMPARE(QList<int>({a, b, c}), QList<int>({0x0A, 0x0B, 0x0C}));
    uchar sens = 0;
    h.hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(sens, uchar(0x0D));
    uchar profile = 0;
    h.hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(6));
}

void tst_HidCommands::firmwareVersionIsBigEndian()
{
    LinkFixture link;
    VirtualKeyboardState state = VirtualKeyboardState::factory();
    state.firmwareVersion = 0x0123;
    state.layoutMode = 3;
    link.keyboard->setState(state);
    ushort version = 0;
    uchar mode = 0;
    link.hid->hid_80H_GetFWVersion(version, mode);
    // Version 0x0123 goes out high byte first as 01 23, layoutMode 3 shows as 06 in byte 4, and
    // both decode back to the stored values.
    QCOMPARE(link.reports({WireLog::Kind::FeatureIn}).first().data.mid(2, 3), hexBytes("01 23 06"));
    QCOMPARE(version, ushort(0x0123));
    QCOMPARE(mode, uchar(3));
}

// No keyboard: every read hands back what the caller had (0xA1: 0), the two with a result
// say false.
void tst_HidCommands::failedReadsLeavePrefills()
{
    LinkFixture link;
    // While unplugged, the keyboard answers no request.
    link.keyboard->setUnplugged(true);
    Hid_Thread &h = *link.hid;

    ushort version = 0x4242;
    uchar mode = 2;
    h.hid_80H_GetFWVersion(version, mode);
    QCOMPARE(version, ushort(0x4242));
    QCOMPARE(mode, uchar(2));

    uchar a = 7, b = 8, c = 9;
    h.hid_82H_GetKeyboardoption(a, b, c);
    QCOMPARE(QList<int>({a, b, c}), QList<int>({7, 8, 9}));

    uchar sens = 5;
    h.hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(sens, uchar(5));

    uchar v[7] = {1, 2, 3, 4, 5, 6, 7};
    QVERIFY(!h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(v), 7), hexBytes("01 02 03 04 05 06 07"));

    // The buffer is kept as a QByteArray so the check covers all 128 bytes.
    QByteArray buffer = block1;
    h.hid_8CH_GetKeyMatrix_1(bytes(buffer));
    QCOMPARE(buffer, block1);

    QByteArray palette = colours;
    QVERIFY(!h.hid_B0H_GetSevenColor(bytes(palette)));
    QCOMPARE(palette, colours);

    uchar profile = 9;
    h.hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(0));
    // The failed reads must still release the link, or later commands would be blocked.
    QVERIFY(h.isLinkFree());
}

// The link itself knows nothing of languages: the controller's check reaches it when the
// controller attaches the link.
void tst_HidCommands::stringsVerifiedClearBlocksTransfers()
{
    LinkFixture link;
    DeviceLinkRef attached;
    // attached stays alive until the end of the test, so the check applies to every call below.
    attached = link.hid.get();
    // The global flag is set back to true before any check, because a failing QVERIFY returns at
    // once and would otherwise leave it false.
    keyloom::stringsVerified = false;
    // callCount is the baseline that shows no request reached the keyboard while the flag was
    // false.
    const int callsBefore = link.keyboard->callCount();
    link.hid->hid_0CH_SetKeyMatrix_1(bytes(block1));
    link.hid->waitForSend();
    QVERIFY(link.hid->isLinkFree());
    uchar sens = 5;
    link.hid->hid_84H_GetButtonSensitivity(sens);
    uchar v[7] = {};
    const bool read = link.hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    keyloom::stringsVerified = true;

    QVERIFY(!read);
    QCOMPARE(sens, uchar(5));
    QCOMPARE(link.keyboard->callCount(), callsBefore);
    // Nothing reaches the wire log either, so the block happens before any report is sent.
    QVERIFY(link.all().isEmpty());
    QVERIFY(link.hid->isLinkFree());
    // And the channel works again once the strings are verified.
    QVERIFY(link.hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
}

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_HidCommands)
#include "tst_hidcommands.moc"
