// The background reader against the virtual keyboard's event interface.
#include "LinkFixture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> removedMessages{0};
QtMessageHandler previousHandler = nullptr;

void countRemoved(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("Device removed"))
        ++removedMessages;
    else
        previousHandler(type, context, message);
}

} // namespace

class tst_HidReader : public QObject
{
    Q_OBJECT
private slots:
    void lightingReportIsHandedOver();
    void otherReportsChangeNothing_data();
    void otherReportsChangeNothing();
    void unplugEndsReader();
    void switchingNeverRunsTwoReaders();
    void absentKeyboardEndsAtOnce();
    void readerKeepsItsHandle();
    void stopTakesEffectAtOnce();
};

// Collects the reported values on this (the GUI) thread, as the controller does.
struct Reports : QObject
{
    QList<QVariantList> received;
    bool onGuiThread = true;
    explicit Reports(Hid_Thread &hid)
    {
        connect(&hid, &Hid_Thread::ledTypeReported, this, [this](const QVariantList &values) {
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            received.append(values);
        });
    }
};

void tst_HidReader::lightingReportIsHandedOver()
{
    LinkFixture link;
    Reports reports(*link.hid);
    link.hid->swichCurDevice(0);
    QVERIFY(link.hid->isReaderRunning());
    // A report reaches only a handle that is open when it is sent.
    QTRY_COMPARE(link.keyboard->openEventHandles(), 1);

    link.keyboard->sendEventReport(hexBytes("00 00 00 00 02 04 01 00 03 05 06 00"));
    QTRY_COMPARE(reports.received.size(), 1);
    QCOMPARE(reports.received.at(0), (QVariantList{2, 4, 1, 0, 3, 5, 6}));
    QVERIFY(reports.onGuiThread);

    // The keyboard's own lighting keys produce the same report from its state.
    link.keyboard->changeLightingOnKeyboard({5, 3, 2, 1, 6, 0, 7});
    QTRY_COMPARE(reports.received.size(), 2);
    QCOMPARE(reports.received.at(1), (QVariantList{5, 3, 2, 1, 6, 0, 7}));
    QCOMPARE(link.reports({WireLog::Kind::Event}).size(), 2);

    QTest::qWait(Hid_Thread::readerPassMs + 100);
    QCOMPARE(reports.received.size(), 2); // one report, one hand-over
    link.hid->stopReader();
    QVERIFY(!link.hid->isReaderRunning());
}

void tst_HidReader::otherReportsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("8 bytes") << hexBytes("00 00 00 00 02 04 01 00");
    QTest::newRow("nothing, time-out") << QByteArray();
}

void tst_HidReader::otherReportsChangeNothing()
{
    QFETCH(QByteArray, report);
    LinkFixture link;
    Reports reports(*link.hid);
    link.hid->swichCurDevice(0);
    QTRY_COMPARE(link.keyboard->openEventHandles(), 1);
    if (!report.isEmpty()) {
        link.keyboard->sendEventReport(report);
        QTRY_COMPARE(link.reports({WireLog::Kind::Event}).size(), 1);
    }
    QTest::qWait(2 * Hid_Thread::readerPassMs + 100);
    QVERIFY(reports.received.isEmpty());
    QVERIFY(link.hid->isReaderRunning());
    QVERIFY(!link.hid->deviceList().at(0).path2.isEmpty());
}

void tst_HidReader::unplugEndsReader()
{
    LinkFixture link;
    removedMessages = 0;
    previousHandler = qInstallMessageHandler(countRemoved);
    link.hid->swichCurDevice(0);
    QTest::qWait(50);
    link.keyboard->setUnplugged(true);
    QTRY_VERIFY(!link.hid->isReaderRunning());
    QTest::qWait(Hid_Thread::readerPassMs + 100);
    qInstallMessageHandler(previousHandler);
    QCOMPARE(removedMessages.load(), 1);
    QVERIFY(link.hid->deviceList().at(0).path2.isEmpty());
    QVERIFY(!link.hid->deviceList().at(0).path.isEmpty()); // a command finds out on its own
    link.hid->stopReader();
}

// Every switch stops the old reader (within one pass) before the new one opens the event
// interface.
void tst_HidReader::switchingNeverRunsTwoReaders()
{
    LinkFixture link;
    for (int i = 0; i < 5; ++i) {
        const int opens = link.keyboard->openCount();
        QElapsedTimer clock;
        clock.start();
        link.hid->swichCurDevice(0);
        QVERIFY2(clock.elapsed() <= Hid_Thread::readerPassMs + 400, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(link.hid->isReaderRunning());
        // Let the new reader open the event interface, so the next switch meets it mid-pass.
        QTRY_VERIFY(link.keyboard->openCount() > opens);
        QTest::qWait(30 * i);
    }
    QElapsedTimer clock;
    clock.start();
    link.hid->stopReader();
    QVERIFY2(clock.elapsed() <= Hid_Thread::readerPassMs + 400, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!link.hid->isReaderRunning());
    QCOMPARE(link.keyboard->maxOpenEventHandles(), 1);
}

void tst_HidReader::absentKeyboardEndsAtOnce()
{
    LinkFixture link(false);
    link.keyboard->setUnplugged(true);
    link.hid->findDevices(DevInfo::read());
    link.hid->swichCurDevice(0);
    QTRY_VERIFY_WITH_TIMEOUT(!link.hid->isReaderRunning(), 200);
    QCOMPARE(link.keyboard->callCount(), 0);
    // A device number without a record behaves the same.
    link.keyboard->setUnplugged(false);
    link.hid->findDevices(DevInfo::read()); // tries the keyboard's node once: open, close
    const int calls = link.keyboard->callCount();
    link.hid->swichCurDevice(7);
    QTRY_VERIFY_WITH_TIMEOUT(!link.hid->isReaderRunning(), 200);
    QCOMPARE(link.keyboard->callCount(), calls);
    QCOMPARE(link.hid->currentDevice(), 7u);
}

// One open of the event interface for the reader's whole life: reports sent at any time,
// also between two of its reads, all arrive.
void tst_HidReader::readerKeepsItsHandle()
{
    LinkFixture link;
    Reports reports(*link.hid);
    link.hid->swichCurDevice(0);
    QTRY_COMPARE(link.keyboard->openEventHandles(), 1);
    for (int i = 0; i < 3; ++i) {
        link.keyboard->changeLightingOnKeyboard({uchar(i), 1, 2, 3, 4, 5, 6});
        QTRY_COMPARE(reports.received.size(), i + 1);
        QTest::qWait(Hid_Thread::readerPassMs / 2 + 20); // the next one lands in another read
    }
    QTest::qWait(Hid_Thread::readerPassMs);
    QCOMPARE(link.keyboard->eventOpenCount(), 1);
    QCOMPARE(link.keyboard->openEventHandles(), 1);
    link.hid->stopReader();
    QCOMPARE(link.keyboard->openEventHandles(), 0);
}

// Stopping wakes the reader out of its read instead of waiting for the read to time out.
void tst_HidReader::stopTakesEffectAtOnce()
{
    LinkFixture link;
    QList<qint64> stops;
    for (int i = 0; i < 5; ++i) {
        link.hid->swichCurDevice(0);
        QTRY_COMPARE(link.keyboard->openEventHandles(), 1);
        QTest::qWait(20); // inside its read by now
        QElapsedTimer clock;
        clock.start();
        link.hid->stopReader();
        stops << clock.elapsed();
        QVERIFY(!link.hid->isReaderRunning());
        QCOMPARE(link.keyboard->openEventHandles(), 0);
    }
    std::sort(stops.begin(), stops.end());
    QVERIFY2(stops.at(2) < 50, qPrintable(QString("median stop %1 ms").arg(stops.at(2))));
}

QTEST_MAIN(tst_HidReader)
#include "tst_hidreader.moc"
