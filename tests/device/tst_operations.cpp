// Operations made of several commands against the virtual keyboard: nothing lands between
// their reports, also not a command issued from the events processed while one waits.
#include "LinkFixture.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "support/TestModules.h"

#include <QTimer>
#include <QtTest>

class tst_Operations : public QObject
{
    Q_OBJECT
private slots:
    void profileSwitchNeverSplitsKeyMatrix_data();
    void profileSwitchNeverSplitsKeyMatrix();
    void busyChannelDropsWholeOperation();
};

namespace {

QVariantList matrixValues(int seed)
{
    QVariantList values;
    for (int i = 0; i < 256; ++i)
        values << ((i * 13 + seed) & 0xFF);
    return values;
}

std::array<uchar, 256> matrixBytes(const QVariantList &values)
{
    std::array<uchar, 256> bytes{};
    for (int i = 0; i < 256; ++i)
        bytes[size_t(i)] = uchar(values.at(i).toInt());
    return bytes;
}

QList<uchar> opcodes(const LinkFixture &link)
{
    QList<uchar> sent;
    for (const WireLog::Entry &e : link.reports({WireLog::Kind::FeatureOut}))
        sent << uchar(e.data.at(1));
    return sent;
}

} // namespace

void tst_Operations::profileSwitchNeverSplitsKeyMatrix_data()
{
    QTest::addColumn<bool>("channelBusy");
    QTest::addColumn<bool>("afterFirstHalf");
    // Free: the matrix takes the channel at once; busy: it waits for a picture block still
    // being sent, processing events, and the switch comes from inside that wait.
    // The switch is asked for by the first event processed, or by the first one processed
    // once the first half's command report is on the wire: the moment a link that takes
    // the channel per half would let it in between.
    QTest::newRow("channel free") << false << false;
    QTest::newRow("channel busy") << true << false;
    QTest::newRow("channel free, first half sent") << false << true;
    QTest::newRow("channel busy, first half sent") << true << true;
}

void tst_Operations::profileSwitchNeverSplitsKeyMatrix()
{
    QFETCH(bool, channelBusy);
    QFETCH(bool, afterFirstHalf);
    TestModules modules;
    LinkFixture link;
    ControllerState state;
    state.deviceLink = link.hid.get();
    DeviceSettings settings(state);

    if (channelBusy) {
        uchar picture[128] = {};
        link.hid->hid_12H_SetUserPicture(0, 0, picture);
        QVERIFY(!link.hid->isLinkFree());
    }
    // The interface asks for profile 3 while the key matrix is on its way.
    bool switched = false;
    const auto switchProfile = [&] {
        settings.setCurrentProfile(3);
        switched = true;
    };
    QTimer firstHalfSent;
    firstHalfSent.setInterval(1);
    connect(&firstHalfSent, &QTimer::timeout, this, [&] {
        if (!opcodes(link).contains(0x0C))
            return;
        firstHalfSent.stop(); // before the switch: its own wait processes events too
        switchProfile();
    });
    if (afterFirstHalf)
        firstHalfSent.start();
    else
        QMetaObject::invokeMethod(this, switchProfile, Qt::QueuedConnection);
    const QVariantList matrix = matrixValues(7);
    settings.setKeyMatrix(matrix);
    QTRY_VERIFY(switched);
    link.hid->waitForSend();

    QList<uchar> sent = opcodes(link);
    sent.removeAll(0x12);
    QVERIFY2(sent == QList<uchar>({0x21, 0x0C, 0x0D}) || sent == QList<uchar>({0x0C, 0x0D, 0x21}),
             qPrintable(QString("opcodes on the wire: %1")
                            .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sent.constData()),
                                                                sent.size())
                                                         .toHex(' ')))));
    // The whole matrix is in one profile of the keyboard.
    const VirtualKeyboardState keyboard = link.keyboard->state();
    const int target = sent.first() == 0x21 ? 3 : 0;
    QCOMPARE(keyboard.profiles[size_t(target)].keyMatrix, matrixBytes(matrix));
    QCOMPARE(int(keyboard.currentProfile), 3);
    QVERIFY(link.hid->isLinkFree());
}

// An operation that cannot get the channel drops each of its commands as a single command
// would, and leaves the channel to its holder.
void tst_Operations::busyChannelDropsWholeOperation()
{
    TestModules modules;
    LinkFixture link;
    ControllerState state;
    state.deviceLink = link.hid.get();
    QVERIFY(link.hid->acquireLink());
    QTest::ignoreMessage(QtDebugMsg, "cmd Failed 0C");
    QTest::ignoreMessage(QtDebugMsg, "cmd Failed 0D");
    DeviceSettings(state).setKeyMatrix(matrixValues(1));
    link.hid->waitForSend();
    QVERIFY(link.all().isEmpty());
    QVERIFY(!link.hid->isLinkFree());
    link.hid->releaseLink();
    DeviceSettings(state).setKeyMatrix(matrixValues(1));
    link.hid->waitForSend();
    QCOMPARE(opcodes(link), QList<uchar>({0x0C, 0x0D}));
}

QTEST_MAIN(tst_Operations)
#include "tst_operations.moc"
