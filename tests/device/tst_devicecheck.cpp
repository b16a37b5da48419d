// The window's device check: the debounce of device changes and what a check does.
#include "LinkFixture.h"

#include "app/Widget.h"
#include "support/TestModules.h"

#include <QElapsedTimer>
#include <QtTest>

class tst_DeviceCheck : public QObject
{
    Q_OBJECT
private slots:
    void checkFindsKeyboardAndStartsReader();
    void burstOfChangesGivesOneCheck();
};

void tst_DeviceCheck::checkFindsKeyboardAndStartsReader()
{
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(keyboard);
    {
        Widget w;
        QVERIFY(!w.hid.isReaderRunning());
        QVERIFY(w.hid.deviceList().isEmpty());
        w.checkDevice();
        QCOMPARE(w.hid.deviceList().size(), 1);
        QCOMPARE(w.hid.deviceList().at(0).path, QString::fromLatin1(VirtualKeyboard::commandPath));
        QVERIFY(w.hid.isReaderRunning());
        QVERIFY(!w.checkTimer.isActive());

        // Unplugged: the next check rebuilds the list with empty paths and the reader ends.
        keyboard->setUnplugged(true);
        w.checkDevice();
        QVERIFY(w.hid.deviceList().at(0).path.isEmpty());
        QTRY_VERIFY(!w.hid.isReaderRunning());
        keyboard->setUnplugged(false);
        w.checkDevice();
        QVERIFY(w.hid.isReaderRunning());
    } // the window stops the reader before the link goes
    keyloom::setDeviceBackend(nullptr);
}

// Ten device changes 100 ms apart: one check, 2048 ms after the last.
void tst_DeviceCheck::burstOfChangesGivesOneCheck()
{
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(keyboard);
    {
        Widget w;
        QElapsedTimer sinceLast;
        qint64 firedAfter = -1;
        connect(&w.checkTimer, &QTimer::timeout, this, [&] { firedAfter = sinceLast.elapsed(); });
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                QTest::qWait(100);
            emit w.deviceMonitor.deviceChanged();
            sinceLast.start();
        }
        QCOMPARE(keyboard->enumerateCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(keyboard->enumerateCount(), 1, 4000);
        QVERIFY2(firedAfter >= Widget::checkDelayMs, qPrintable(QString::number(firedAfter)));
        QVERIFY2(firedAfter < Widget::checkDelayMs + 300, qPrintable(QString::number(firedAfter)));
        QTest::qWait(500);
        QCOMPARE(keyboard->enumerateCount(), 1);
        QVERIFY(w.hid.isReaderRunning());
    }
    keyloom::setDeviceBackend(nullptr);
}

QTEST_MAIN(tst_DeviceCheck)
#include "tst_devicecheck.moc"
