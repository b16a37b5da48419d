// The window's device check: the debounce of device changes and what a check does.
#include "LinkFixture.h"

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QtTest>

static int eventReports(const std::shared_ptr<VirtualKeyboard> &keyboard)
{
    int events = 0;
    for (const WireLog::Entry &e : keyboard->wireLog().entries())
        events += e.kind == WireLog::Kind::Event;
    return events;
}

class tst_DeviceCheck : public QObject
{
    Q_OBJECT
private slots:
    void checkFindsKeyboardAndStartsReader();
    void burstOfChangesGivesOneCheck();
    void keyboardLightingReachesCurrentProfile();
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

// The lighting keys on the keyboard: the reader's values end up in the current profile,
// written on the GUI thread, and no other profile changes.
void tst_DeviceCheck::keyboardLightingReachesCurrentProfile()
{
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    VirtualKeyboardState state = VirtualKeyboardState::factory();
    state.currentProfile = 2;
    keyboard->setState(state);
    keyloom::setDeviceBackend(keyboard);
    {
        Widget w;
        w.checkDevice(); // the current profile follows the keyboard's
        ControllerState &controller = w.uiControler->view->state();
        QCOMPARE(controller.currentProfile, quint8(2));
        const QVariant otherBefore = controller.profileSettings->profile(0)->value("color/ledType");

        keyboard->sendEventReport(hexBytes("00 00 00 00 02 04 01 00 03 05 06 00"));
        QSettings *current = controller.currentProfileSettings();
        QVERIFY(current);
        const auto stored = [&] {
            QStringList texts;
            for (const QVariant &v : current->value("color/ledType").toList())
                texts << v.toString();
            return texts;
        };
        QTRY_COMPARE(stored(), QStringList({"2", "4", "1", "0", "3", "5", "6"}));
        QCOMPARE(controller.profileSettings->profile(0)->value("color/ledType"), otherBefore);

        // A short report leaves the profile as it is.
        keyboard->sendEventReport(hexBytes("00 00 00 00 09 09 09 09"));
        QTRY_COMPARE(eventReports(keyboard), 2);
        QTest::qWait(100);
        QCOMPARE(stored(), QStringList({"2", "4", "1", "0", "3", "5", "6"}));
    }
    keyloom::setDeviceBackend(nullptr);
}

QTEST_MAIN(tst_DeviceCheck)
#include "tst_devicecheck.moc"
