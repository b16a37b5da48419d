// The device settings bridge against the virtual keyboard: what each slot stores in the
// current profile and the exact reports it puts on the wire.
#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/ProfileKeys.h"
#include "device/LinkFixture.h"
#include "support/TestModules.h"

#include <QSettings>
#include <QtTest>

#include <functional>

using namespace keyloom;

using Call = std::function<void(DeviceSettings &)>;
// Registers the std::function type so a callable can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Call)

namespace {

// Fixture shared by the tests. Members are built in declaration order: module folder, virtual
// link, state, then the settings bridge built from that state. The device link is attached to the
// state in the constructor body, after all members exist.
struct Bridge
{
    Bridge()
    {
        // The raw pointer stays owned by the link fixture, which lives as long as the Bridge.
        state.deviceLink = link.hid.get();
    }

    // Follows state.currentProfile, so after a profile switch it returns the other profile's
    // settings.
    QSettings &profile() { return *state.currentProfileSettings(); }
    // Runs the value through listValue so that both a single value and a list come back as a list
    // of texts.
    QStringList stored(const QString &key)
    {
        QStringList list;
        for (const QVariant &v : profileKeys::listValue(profile().value(key)))
            list << v.toString();
        return list;
    }
    // The reports the host sent (feature reports out and data reports), in order.
    QList<QByteArray> sent()
    {
        link.hid->waitForSend();
        // Waits for queued writes, then keeps feature reports out and output reports in the order
        // they were logged.
        QList<QByteArray> out;
        for (const WireLog::Entry &e : link.reports({WireLog::Kind::FeatureOut, WireLog::Kind::Output}))
            out.append(e.data);
        return out;
    }

    TestModules modules;
    LinkFixture link;
    ControllerState state;
    DeviceSettings settings{state};
};

QByteArray command(const QByteArray &hex)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaced byte strings
    // used in the rows work as they are.
    return QByteArray::fromHex(hex);
}

// A data block as its 65-byte output reports.
QList<QByteArray> dataReports(const QByteArray &block)
{
    // Each 64-byte chunk gets a leading zero byte: a 128-byte block gives two 65-byte reports, and
    // a shorter final chunk stays short.
    QList<QByteArray> reports;
    for (int i = 0; i < block.size(); i += 64)
        reports.append(QByteArray(1, '\0') + block.mid(i, 64));
    return reports;
}

QStringList texts(std::initializer_list<int> values)
{
    QStringList list;
    for (int v : values)
        list << QString::number(v);
    return list;
}

QStringList repeated(const QString &value, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << value;
    return list;
}

} // namespace

class tst_DeviceSettings : public QObject
{
    Q_OBJECT
private slots:
    void setters_data();
    void setters();
    void keyboardModeKeepsOtherOptionBytes();
    void currentProfileOutOfRange_data();
    void currentProfileOutOfRange();
    void reportRateFollowsDevice();
    void syncLedStoresKeyboardValues();
    void syncLedWithoutKeyboardKeepsProfile();
    void syncLedKeepsChannelsShowable();
    void gettersWithoutKeyboard();
    void gettersFromKeyboard();
    void profileGetters_data();
    void profileGetters();
    void versionText_data();
    void versionText();
    void conversions_data();
    void conversions();
    void setterWritesProfileEvenWhenSendFails();
};

// Each row gives a call on the bridge, the profile key it writes, the texts expected under that
// key, and the full report sequence on the wire.
void tst_DeviceSettings::setters_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("stored"); // empty: the profile stays without keys
    QTest::addColumn<QList<QByteArray>>("wire");

    // Lighting travels inside the command report with no data block.
    QTest::newRow("08 lighting") << Call([](DeviceSettings &s) { s.setLedType(1, 2, 3, 4, 5, 6, 7); })
                                 << profileKeys::ledType << texts({1, 2, 3, 4, 5, 6, 7})
                                 << QList<QByteArray>{command("00 08 01 02 03 04 05 06 07")};

    {
        // Code 0x4003 (macro, slot 3) at position 64: the first pair of the second block.
        QVariantList src(256, 0);
        // Indices 128 and 129 form pair 64. Pairs 0 to 63 (bytes 0 to 127) go out after the 0C
        // command and the rest after 0D, so this pair lands at bytes 0 and 1 of the second block.
        src[128] = 3;
        src[129] = 0x40;
        src[2] = 0x29;
        QByteArray first(128, '\0'), second(128, '\0');
        first[2] = 0x29;
        second[0] = 3;
        second[1] = 0x40;
        // The stored texts are decimal: 3 and 0x40, written as "3" and "64".
        QTest::newRow("0C0D key matrix")
            << Call([src](DeviceSettings &s) { s.setKeyMatrix(src); }) << profileKeys::keydefine(0, 64)
            << texts({3, 64})
            << (QList<QByteArray>{command("00 0C 00 00 00 00 55 AA 00")} + dataReports(first)
                + QList<QByteArray>{command("00 0D 00 00 00 00 55 AA 00")} + dataReports(second));
    }
    {
        // Five values: position 2 gets the fifth and a zero, the rest is zeros.
        const QVariantList src{4, 0, 5, 0, 0x2C};
        QByteArray first(128, '\0');
        first[0] = 4;
        first[2] = 5;
        first[4] = 0x2C;
        // The short list is padded with zeros to the full 256 values, and the second block is sent
        // all zero.
        QTest::newRow("0C0D short list")
            << Call([src](DeviceSettings &s) { s.setKeyMatrix(src); }) << profileKeys::keydefine(0, 2)
            << texts({0x2C, 0})
            << (QList<QByteArray>{command("00 0C 00 00 00 00 55 AA 00")} + dataReports(first)
                + QList<QByteArray>{command("00 0D 00 00 00 00 55 AA 00")} + dataReports(QByteArray(128, '\0')));
    }
    {
        QByteArray block(64, '\0');
        // Colour channels are divided by 4 with the remainder dropped: 255 becomes 63. The 21
        // bytes are padded to one 64-byte report, while the profile keeps the original 255s.
        block.replace(0, 21, QByteArray(21, char(63)));
        QTest::newRow("30 colours at 255") << Call([](DeviceSettings &s) { s.setColor(QVariantList(21, 255)); })
                                           << profileKeys::color << repeated("255", 21)
                                           << (QList<QByteArray>{command("00 30 00 00 00 00 55 AA 00")}
                                               + dataReports(block));
    }
    {
        QByteArray block(64, '\0');
        // 200 becomes 50, 7 becomes 1 and 3 becomes 0. The stored list keeps the given values and
        // is padded to 21 entries with "0".
        block[0] = 50;
        block[1] = 1;
        block[2] = 0;
        QTest::newRow("30 short list") << Call([](DeviceSettings &s) { s.setColor({200, 7, 3}); })
                                       << profileKeys::color << (texts({200, 7, 3}) + repeated("0", 18))
                                       << (QList<QByteArray>{command("00 30 00 00 00 00 55 AA 00")}
                                           + dataReports(block));
    }
    {
        // Position 0: mode 0x27, red 200, green 101, blue 255; position 127: neon, 4, 8, 12.
        QVariantList src(512, 0);
        // 512 values are 128 positions of four interleaved entries: mode, red, green, blue.
        src[0] = 0x27; src[1] = 200; src[2] = 101; src[3] = 255;
        src[508] = 0x30; src[509] = 4; src[510] = 8; src[511] = 12;
        QByteArray planes[4] = {QByteArray(128, '\0'), QByteArray(128, '\0'), QByteArray(128, '\0'),
                                QByteArray(128, '\0')};
        // The picture is sent as four 128-byte planes. The mode plane is unscaled, while each
        // colour plane is divided by 4: 200 becomes 50, 101 becomes 25, 255 becomes 63, and 4, 8
        // and 12 become 1, 2 and 3.
        planes[0][0] = 0x27; planes[1][0] = 50; planes[2][0] = 25; planes[3][0] = 63;
        planes[0][127] = 0x30; planes[1][127] = 1; planes[2][127] = 2; planes[3][127] = 3;
        QList<QByteArray> wire;
        for (int c = 0; c < 4; ++c)
            wire << command(QByteArray("00 12 00 00 0") .append(QByteArray::number(c)).append(" 00 55 AA 00"))
                 << dataReports(planes[c]);
        QStringList stored;
        for (const QVariant &v : src)
            stored << v.toString();
        QTest::newRow("12 picture sent") << Call([src](DeviceSettings &s) { s.setUserPicture(0, 0, src); })
                                         << profileKeys::userPicture(0) << stored << wire;
    }
    {
        QVariantList src(512, 16);
        // A second argument of 255 stores the picture without sending it.
        QTest::newRow("12 picture stored only")
            << Call([src](DeviceSettings &s) { s.setUserPicture(2, 255, src); }) << profileKeys::userPicture(2)
            << repeated("16", 512) << QList<QByteArray>{};
    }
    {
        // A keyboard of 100 positions: 400 values, stored and sent padded with zeros.
        QVariantList src(400, 0x10);
        QByteArray mode(128, '\0');
        // The mode plane carries 0x10 unscaled at the first 100 positions; the colour planes carry
        // 16 / 4 = 4 there. The stored list holds 400 values of "16" padded with 112 zeros up to
        // 512.
        mode.replace(0, 100, QByteArray(100, 0x10));
        QList<QByteArray> wire = {command("00 12 00 04 00 00 55 AA 00")};
        wire << dataReports(mode);
        for (int c = 1; c < 4; ++c) {
            wire << command(QByteArray("00 12 00 04 0").append(QByteArray::number(c)).append(" 00 55 AA 00"))
                 << dataReports(QByteArray(mode.size(), '\0').replace(0, 100, QByteArray(100, 4)));
        }
        QTest::newRow("12 short picture") << Call([src](DeviceSettings &s) { s.setUserPicture(4, 0, src); })
                                          << profileKeys::userPicture(4)
                                          << (repeated("16", 400) + repeated("0", 112)) << wire;
    }
    // These setters send one command and store nothing.
    QTest::newRow("04 sensitivity") << Call([](DeviceSettings &s) { s.setButtonSensitivity(9); }) << QString()
                                    << QStringList() << QList<QByteArray>{command("00 04 09 00 00 00 55 AA 00")};
    QTest::newRow("13 recovery") << Call([](DeviceSettings &s) { s.setRecoveryData(); }) << QString()
                                 << QStringList() << QList<QByteArray>{command("00 13 FF 1F 00 00 55 AA 00")};
    // On device 0 the report rate is neither stored nor sent.
    QTest::newRow("01 report rate on device 0") << Call([](DeviceSettings &s) { s.setReportRate(3); })
                                                << profileKeys::reportRate << QStringList() << QList<QByteArray>{};
}

void tst_DeviceSettings::setters()
{
    QFETCH(Call, call);
    QFETCH(QString, key);
    QFETCH(QStringList, stored);
    QFETCH(QList<QByteArray>, wire);

    Bridge b;
    QVERIFY(b.modules.isValid());
    // The profile must start empty, so the checks below see only what the call wrote.
    QVERIFY(b.state.currentProfileSettings()->allKeys().isEmpty());
    call(b.settings);

    if (stored.isEmpty()) {
        QVERIFY(b.profile().allKeys().isEmpty());
    } else {
        QCOMPARE(b.profile().value(key).toStringList(), stored);
        // Written through to the file of the current profile, p1.bin.
        b.profile().sync();
        QSettings file(b.modules.path("setting/p1.bin"), QSettings::IniFormat);
        QCOMPARE(file.value(key).toStringList(), stored);
    }
    const QList<QByteArray> sent = b.sent();
    // Compared as hex text so that a mismatch prints readable bytes.
    QCOMPARE(sent.size(), wire.size());
    for (int i = 0; i < wire.size(); ++i)
        QCOMPARE(sent.at(i).toHex(' '), wire.at(i).toHex(' '));
}

// Setting the mode reads the three option bytes (0x82 report) and writes them back with only the
// first changed, so 0x22 and 0x33 survive. The mode is kept on the keyboard, not in the profile.
void tst_DeviceSettings::keyboardModeKeepsOtherOptionBytes()
{
    Bridge b;
    VirtualKeyboardState keyboard = VirtualKeyboardState::factory();
    keyboard.profiles[0].options = {0, 0x22, 0x33};
    b.link.keyboard->setState(keyboard);

    b.settings.setKeyboardMode(1);
    QCOMPARE(b.sent(), QList<QByteArray>({command("00 82 00 00 00 00 55 AA 00"),
                                          command("00 02 01 22 33 00 55 AA 00")}));
    QCOMPARE(b.link.keyboard->state().profiles[0].options, (std::array<uchar, 3>{1, 0x22, 0x33}));
    QCOMPARE(b.settings.keyboardMode(), QVariant(1));
    QVERIFY(b.profile().allKeys().isEmpty());
}

// Profiles 0 to 9 are accepted. 10, -1 and 256 are refused; 256 would become 0 if cut to a byte,
// so refusing it shows that no wrap-around happens.
void tst_DeviceSettings::currentProfileOutOfRange_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("current"); // -1: refused
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 9 << 9;
    QTest::newRow("maxProfile") << 10 << -1;
    QTest::newRow("negative") << -1 << -1;
    QTest::newRow("a byte past profile 0") << 256 << -1;
}

void tst_DeviceSettings::currentProfileOutOfRange()
{
    QFETCH(int, profile);
    QFETCH(int, current);
    Bridge b;
    // Starting at 4 lets a refused call be seen as no change.
    b.state.currentProfile = 4;
    b.settings.setCurrentProfile(profile);
    if (current < 0) {
        QCOMPARE(int(b.state.currentProfile), 4);
        QVERIFY(b.sent().isEmpty());
        return;
    }
    QCOMPARE(b.settings.currentProfile(), QVariant(current));
    // The accepted profile number travels in the command's third byte.
    QCOMPARE(b.sent(), QList<QByteArray>{command(QByteArray("00 21 0").append(QByteArray::number(current))
                                                     .append(" 00 00 00 55 AA 00"))});
    // From now on the profile keys go to this profile's file.
    b.settings.setLedType(1, 2, 3, 4, 5, 6, 7);
    QCOMPARE(b.state.profileSettings->profile(current)->value(profileKeys::ledType).toStringList(),
             texts({1, 2, 3, 4, 5, 6, 7}));
    // The other profile's file must not receive the key.
    QVERIFY(!b.state.profileSettings->profile(current == 0 ? 1 : 0)->contains(profileKeys::ledType));
}

void tst_DeviceSettings::reportRateFollowsDevice()
{
    Bridge b;
    // A second device description makes device 1 selectable.
    QList<DevInfo> infos = DevInfo::read();
    QVERIFY(!infos.isEmpty());
    infos.append(infos.first());
    b.link.hid->findDevices(infos);
    // swichCurDevice selects device 1. With the reader stopped and the log cleared, sent() holds
    // only what setReportRate puts on the wire.
    b.link.hid->swichCurDevice(1);
    b.link.hid->stopReader();
    b.link.keyboard->wireLog().clear();

    // On device 1 the rate is stored as "3" but nothing is sent, and the getter still answers 0
    // from the device.
    b.settings.setReportRate(3);
    QCOMPARE(b.profile().value(profileKeys::reportRate).toString(), QString("3"));
    QVERIFY(b.sent().isEmpty());
    QCOMPARE(b.settings.reportRate(), QVariant(0));
}

void tst_DeviceSettings::syncLedStoresKeyboardValues()
{
    Bridge b;
    b.settings.setColor(QVariantList(21, 255));
    QCOMPARE(b.stored(profileKeys::color), repeated("255", 21));
    b.link.hid->waitForSend();
    VirtualKeyboardState keyboard = b.link.keyboard->state();
    // After setColor(255...), the keyboard holds 63 in each palette entry.
    QCOMPARE(keyboard.profiles[0].palette[20], uchar(63));
    keyboard.profiles[0].lighting = {2, 4, 1, 0, 3, 5, 6};
    b.link.keyboard->setState(keyboard);

    b.link.keyboard->wireLog().clear();
    b.settings.syncLed();
    // syncLed reads lighting (0x88) and colours (0xB0) and stores the keyboard's values: 63 times
    // 4 gives 252 in place of the 255s written earlier.
    QCOMPARE(b.stored(profileKeys::color), repeated("252", 21));
    QCOMPARE(b.stored(profileKeys::ledType), texts({2, 4, 1, 0, 3, 5, 6}));
    QCOMPARE(b.sent(), QList<QByteArray>({command("00 88 00 00 00 00 55 AA 00"),
                                          command("00 B0 00 00 00 00 55 AA 00")}));
}

void tst_DeviceSettings::syncLedKeepsChannelsShowable()
{
    // A keyboard that answers more than its 6 bits: the profile gets the brightest colour
    // the interface can show, not 4 * 255.
    Bridge b;
    VirtualKeyboardState keyboard = b.link.keyboard->state();
    keyboard.profiles[0].palette.fill(0);
    keyboard.profiles[0].palette[0] = 0x40;
    keyboard.profiles[0].palette[1] = 0xFF;
    keyboard.profiles[0].palette[2] = 0x3F;
    keyboard.profiles[0].palette[3] = 0x01;
    b.link.keyboard->setState(keyboard);
    b.settings.syncLed();
    // Values above 6 bits are capped before scaling: 0x40 and 0xFF become 252 like 0x3F, while 1
    // becomes 4 and 0 stays 0.
    QCOMPARE(b.stored(profileKeys::color).mid(0, 5), QStringList({"252", "252", "252", "4", "0"}));
}

void tst_DeviceSettings::syncLedWithoutKeyboardKeepsProfile()
{
    Bridge b;
    b.settings.setLedType(9, 8, 7, 6, 5, 4, 3);
    b.settings.setColor(QVariantList(21, 100));
    b.link.hid->waitForSend();
    // With the keyboard unplugged, syncLed leaves the stored lighting and colours as they were.
    b.link.keyboard->setUnplugged(true);
    b.settings.syncLed();
    QCOMPARE(b.stored(profileKeys::ledType), texts({9, 8, 7, 6, 5, 4, 3}));
    QCOMPARE(b.stored(profileKeys::color), repeated("100", 21));
}

void tst_DeviceSettings::gettersWithoutKeyboard()
{
    // Covers both a link whose keyboard is unplugged and no link at all; both give the same
    // defaults.
    for (const bool unplugged : {true, false}) {
        Bridge b;
        if (unplugged)
            b.link.keyboard->setUnplugged(true);
        else
            b.state.deviceLink = nullptr;
        QCOMPARE(b.settings.fwVersion(), QString("unknown"));
        QCOMPARE(b.settings.keyboardMode(), QVariant(0));
        QCOMPARE(b.settings.buttonSensitivity(), QVariant(0));
        // Without a keyboard, the key matrix getter still gives 256 zeros, not an empty list.
        QCOMPARE(b.settings.keyMatrix(), QVariantList(256, 0));
        QCOMPARE(b.settings.reportRate(), QVariant(0));
        // Setters still keep the profile.
        b.settings.setLedType(1, 2, 3, 4, 5, 6, 7);
        QCOMPARE(b.stored(profileKeys::ledType), texts({1, 2, 3, 4, 5, 6, 7}));
    }
}

void tst_DeviceSettings::gettersFromKeyboard()
{
    Bridge b;
    VirtualKeyboardState keyboard = VirtualKeyboardState::factory();
    keyboard.firmwareVersion = 0x0A0B;
    keyboard.profiles[0].sensitivity = 7;
    keyboard.profiles[0].options = {1, 2, 3};
    for (int i = 0; i < 256; ++i)
        keyboard.profiles[0].keyMatrix[size_t(i)] = uchar(255 - i);
    b.link.keyboard->setState(keyboard);
    b.state.kbLayoutType = 3;

    QCOMPARE(b.settings.fwVersion(), QString("0A.0B"));
    QCOMPARE(b.settings.buttonSensitivity(), QVariant(7));
    // The mode getter gives the first option byte, here 1.
    QCOMPARE(b.settings.keyboardMode(), QVariant(1));
    // The layout comes from state.kbLayoutType, not from the keyboard.
    QCOMPARE(b.settings.hwMode(), QVariant(3));
    const QVariantList matrix = b.settings.keyMatrix();
    QCOMPARE(matrix.size(), 256);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(matrix.at(i).toInt(), 255 - i);
    b.state.currentProfile = 7;
    // The current profile is answered from the state without any report.
    QCOMPARE(b.settings.currentProfile(), QVariant(7));
}

// Raw INI text written to p2.bin. The getters keep a list only at its exact length (7 lighting
// values, 21 colours, 512 picture values); anything else gives an empty list or a blank picture.
void tst_DeviceSettings::profileGetters_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("ledTypeSize");
    QTest::addColumn<int>("colorSize");
    QTest::addColumn<bool>("pictureKept");

    // QSettings in INI format reads comma-separated values as a string list.
    const QByteArray seven = "ledType=1, 2, 3, 4, 5, 6, 7\n";
    const QByteArray colors = "color=" + QByteArray("9, ").repeated(20) + "9\n";
    const QByteArray picture = "[userPicture]\n1=" + QByteArray("16, ").repeated(511) + "16\n";
    QTest::newRow("complete") << "[color]\n" + seven + colors + picture << 7 << 21 << true;
    QTest::newRow("missing keys") << QByteArray() << 0 << 0 << false;
    QTest::newRow("picture of 384") << "[userPicture]\n1=" + QByteArray("16, ").repeated(383) + "16\n" << 0 << 0
                                    << false;
    QTest::newRow("picture of 513") << "[userPicture]\n1=" + QByteArray("16, ").repeated(512) + "16\n" << 0 << 0
                                    << false;
    QTest::newRow("wrong list lengths") << QByteArray("[color]\nledType=1, 2, 3\ncolor=1, 2\n") << 0 << 0 << false;
    // A single value is not a list, so each key falls back to its default.
    QTest::newRow("one value each") << QByteArray("[color]\nledType=1234567\ncolor=255\n[userPicture]\n1=5\n") << 0
                                    << 0 << false;
    QTest::newRow("huge list") << "[color]\nledType=" + QByteArray("1, ").repeated(200000) + "1\n" << 0 << 0
                               << false;
    // The explicit length of 22 keeps the embedded bytes as they are; the parse must not crash and
    // must give the defaults.
    QTest::newRow("garbled") << QByteArray("\x01\xff[color\nledType=\"1, 2\n\\\\\\\n[", 22) << 0 << 0 << false;
    // The file ends mid-list, so the colour key is dropped while the complete lighting line is
    // still read.
    QTest::newRow("truncated") << "[color]\n" + seven + "color=9, 9, 9, 9" << 7 << 0 << false;
}

// The getters answer from the current profile, and a damaged profile gives the pages'
// defaults (empty lists, a blank picture) rather than lists of the wrong length.
void tst_DeviceSettings::profileGetters()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, ledTypeSize);
    QFETCH(int, colorSize);
    QFETCH(bool, pictureKept);
    TestModules modules;
    QVERIFY(modules.write("setting/p2.bin", profile));
    ControllerState state;
    // Profile index 1 reads p2.bin.
    state.currentProfile = 1;
    DeviceSettings settings(state);

    const QVariantList ledType = settings.ledType();
    QCOMPARE(ledType.size(), ledTypeSize);
    if (ledTypeSize)
        QCOMPARE(ledType, QVariantList({"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(settings.color().size(), colorSize);
    const QVariantList picture = settings.userPicture(1);
    QCOMPARE(picture.size(), 512);
    QCOMPARE(picture.first().toInt(), pictureKept ? 16 : 0);
    QCOMPARE(picture.last().toInt(), pictureKept ? 16 : 0);
    // Picture 0 was never written, so it comes back as 512 zeros.
    QCOMPARE(settings.userPicture(0), QVariantList(512, 0));
}

// The version is formatted as high byte, a dot, then low byte, each as two uppercase hex digits; 0
// gives "unknown".
void tst_DeviceSettings::versionText_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "unknown";
    QTest::newRow("01.05") << 0x0105 << "01.05";
    QTest::newRow("hex letters") << 0x0A0B << "0A.0B";
    QTest::newRow("low byte only") << 0x0001 << "00.01";
    QTest::newRow("all ones") << 0xFFFF << "FF.FF";
}

void tst_DeviceSettings::versionText()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    QCOMPARE(DeviceSettings::versionText(ushort(version)), text);
    Bridge b;
    VirtualKeyboardState keyboard = VirtualKeyboardState::factory();
    keyboard.firmwareVersion = quint16(version);
    b.link.keyboard->setState(keyboard);
    QCOMPARE(b.settings.fwVersion(), text);
}

// byteOf drops any fraction and keeps the value modulo 256, so 260 gives 4. channelToKeyboard
// divides the whole value by 4 without capping it to a byte, so 260 gives 65. 7.9 gives 7 and 1.
// Text is parsed, and non-numbers, invalid and infinite values give 0.
void tst_DeviceSettings::conversions_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("channel");
    QTest::newRow("int") << QVariant(200) << 200 << 50;
    QTest::newRow("double from script") << QVariant(255.0) << 255 << 63;
    QTest::newRow("fraction") << QVariant(7.9) << 7 << 1;
    QTest::newRow("text") << QVariant("252") << 252 << 63;
    QTest::newRow("above a byte") << QVariant(260) << 4 << 65;
    QTest::newRow("remainder dropped") << QVariant(3) << 3 << 0;
    QTest::newRow("not a number") << QVariant("red") << 0 << 0;
    QTest::newRow("invalid") << QVariant() << 0 << 0;
    QTest::newRow("infinite") << QVariant(qInf()) << 0 << 0;
}

void tst_DeviceSettings::conversions()
{
    QFETCH(QVariant, value);
    QFETCH(int, byte);
    QFETCH(int, channel);
    QCOMPARE(int(DeviceSettings::byteOf(value)), byte);
    QCOMPARE(int(DeviceSettings::channelToKeyboard(value)), channel);
}

void tst_DeviceSettings::setterWritesProfileEvenWhenSendFails()
{
    Bridge b;
    // With the keyboard unplugged the sends fail, but the colours and key matrix are still written
    // to the profile.
    b.link.keyboard->setUnplugged(true);
    b.settings.setColor(QVariantList(21, 8));
    b.settings.setKeyMatrix(QVariantList(256, 1));
    QCOMPARE(b.stored(profileKeys::color), repeated("8", 21));
    QCOMPARE(b.stored(profileKeys::keydefine(0, 127)), texts({1, 1}));
}

QTEST_GUILESS_MAIN(tst_DeviceSettings)
#include "tst_devicesettings.moc"
