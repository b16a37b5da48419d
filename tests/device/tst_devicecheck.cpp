// The window's device check: the debounce of device changes and what a check does.
#include "LinkFixture.h"

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "controller/ProfileStore.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QSettings>
#include <QtTest>

#include <algorithm>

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
    void hotPlugKeepsCurrentProfile();
    void replacedCurrentProfileReachesKeyboard_data();
    void replacedCurrentProfileReachesKeyboard();
    void checkDoesNotBlockWindow();
    void keyboardStateFollowsChecks_data();
    void keyboardStateFollowsChecks();
};

namespace {

// The window with its interface built, as after start-up.
void startInterface(Widget &w)
{
    w.checkDevice();
    w.beginStartup();
    QTRY_VERIFY(w.uiControler->view->rootObject()->property("initialized").toBool());
    // The window is not shown here, so no frame builds the menus, pages and bars: asked for
    // at once.
    QVERIFY(QMetaObject::invokeMethod(w.uiControler->view->rootObject(), "builtShell"));
    QVERIFY(QMetaObject::invokeMethod(w.uiControler->view->rootObject(), "builtBars"));
}

QObject *part(Widget &w, const char *name)
{
    return w.uiControler->view->rootObject()->findChild<QObject *>(QLatin1String(name));
}

QRectF sceneRect(QObject *object)
{
    const auto *item = qobject_cast<QQuickItem *>(object);
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

// The keyboard's mark lies inside the window and covers none of the bottom bar's buttons
// and labels, whatever the length of its text.
void verifyMarkLeavesBarFree(Widget &w)
{
    const QQuickItem *root = w.uiControler->view->rootObject();
    const QRectF mark = sceneRect(part(w, "keyboardStateMark"));
    QVERIFY2(QRectF(0, 0, root->width(), root->height()).contains(mark),
             qPrintable(QString("mark at %1,%2 %3x%4").arg(mark.x()).arg(mark.y()).arg(mark.width()).arg(mark.height())));
    for (const char *name : {"btnTotalReset", "totalResetLabel", "btnTotalApply", "totalApplyLabel"}) {
        const QRectF covered = sceneRect(part(w, name));
        QVERIFY2(!covered.isEmpty(), name);
        QVERIFY2(!mark.intersects(covered), name);
    }
}

} // namespace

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

        QTRY_COMPARE(keyboard->openEventHandles(), 1); // only an open handle gets the report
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

// Any hot-plug runs a device check. One that finds no keyboard (or a mouse) leaves the
// current profile alone; one that finds the keyboard on another profile moves the menu and
// the pages there, so the window never shows one profile while setters write another.
void tst_DeviceCheck::hotPlugKeepsCurrentProfile()
{
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(keyboard);
    {
        Widget w;
        startInterface(w);
        myQQuickView &view = *w.uiControler->view;
        QObject *menu = part(w, "menu_Prof");
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "entryClicked", Q_ARG(QVariant, 4)));
        w.hid.waitForSend();
        QCOMPARE(int(view.state().currentProfile), 4);
        QCOMPARE(int(keyboard->state().currentProfile), 4);

        keyboard->setUnplugged(true);
        w.checkDevice();
        QCOMPARE(int(view.state().currentProfile), 4);
        view.ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QCOMPARE(view.state().profileSettings->profile(4)->value("color/ledType").toStringList(),
                 QStringList({"1", "2", "3", "4", "5", "6", "7"}));
        QVERIFY(view.state().profileSettings->profile(0)->value("color/ledType").toStringList()
                != QStringList({"1", "2", "3", "4", "5", "6", "7"}));

        // Plugged back on profile 6 (switched on the keyboard meanwhile).
        VirtualKeyboardState state = keyboard->state();
        state.currentProfile = 6;
        keyboard->setState(state);
        keyboard->setUnplugged(false);
        w.checkDevice();
        QCOMPARE(int(view.state().currentProfile), 6);
        QTRY_COMPARE(menu->property("currentIndex").toInt(), 6);
        w.hid.waitForSend();
        QCOMPARE(int(keyboard->state().currentProfile), 6);
    }
    keyloom::setDeviceBackend(nullptr);
}

// Importing or resetting the current profile sends it to the keyboard; reading the
// keyboard back must not overwrite the new file with the old settings.
void tst_DeviceCheck::replacedCurrentProfileReachesKeyboard_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("import") << true;
    QTest::newRow("reset") << false;
}

void tst_DeviceCheck::replacedCurrentProfileReachesKeyboard()
{
    QFETCH(bool, import);
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    VirtualKeyboardState old = keyboard->state();
    old.profiles[0].lighting = {9, 9, 9, 9, 9, 9, 9};
    old.profiles[0].palette.fill(1);
    keyboard->setState(old);
    keyloom::setDeviceBackend(keyboard);

    // The new profile: the factory one, or a file with its own lighting and palette.
    QSettings source(modules.path("import.pf"), QSettings::IniFormat);
    const QSettings factory(ProfileStore::defaultProfilePath(), QSettings::IniFormat);
    for (const QString &key : factory.allKeys())
        source.setValue(key, factory.value(key));
    if (import) {
        source.setValue("color/ledType", QStringList({"2", "4", "1", "0", "3", "5", "6"}));
        QStringList palette;
        for (int i = 0; i < 21; ++i)
            palette << QString::number(i * 12);
        source.setValue("color/color", palette);
    }
    source.sync();
    const QStringList ledType = source.value("color/ledType").toStringList();
    const QStringList palette = source.value("color/color").toStringList();
    QCOMPARE(ledType.size(), 7);
    QCOMPARE(palette.size(), 21);
    {
        Widget w;
        w.uiControler->view->setUserPrompts(
            std::make_unique<ScriptedPrompts>(QStringList{modules.path("import.pf")}, nullptr));
        startInterface(w);
        QObject *menu = part(w, "menu_Prof");
        QVERIFY(menu->setProperty("menuIndex", 0));
        QVERIFY(QMetaObject::invokeMethod(menu, "menuTriggered", Q_ARG(QVariant, import ? 0 : 2)));
        w.hid.waitForSend();

        const VirtualProfile onKeyboard = keyboard->state().profiles[0];
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(onKeyboard.lighting[size_t(i)]), ledType.at(i).toInt());
        for (int i = 0; i < 21; ++i)
            QCOMPARE(int(onKeyboard.palette[size_t(i)]), palette.at(i).toInt() / 4);
        QSettings *current = w.uiControler->view->state().currentProfileSettings();
        QCOMPARE(current->value("color/ledType").toStringList(), ledType);
        QCOMPARE(current->value("color/color").toStringList(), palette);
    }
    keyloom::setDeviceBackend(nullptr);
}

// A device check (any HID device plugged or unplugged) keeps the window responsive: the
// reader on the same keyboard keeps running, and no check waits for its read.
void tst_DeviceCheck::checkDoesNotBlockWindow()
{
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(keyboard);
    {
        Widget w;
        w.checkDevice();
        QTRY_COMPARE(keyboard->openEventHandles(), 1);
        QList<qint64> blocked;
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(60); // the reader is inside its read
            QElapsedTimer clock;
            clock.start();
            w.checkDevice();
            blocked << clock.elapsed();
            QVERIFY(w.hid.isReaderRunning());
        }
        std::sort(blocked.begin(), blocked.end());
        QVERIFY2(blocked.at(2) < 20, qPrintable(QString("median check %1 ms").arg(blocked.at(2))));
        QCOMPARE(keyboard->eventOpenCount(), 1);
    }
    keyloom::setDeviceBackend(nullptr);
}

enum class Fault { None, Unplugged, OpenFails };
Q_DECLARE_METATYPE(Fault)

// The frame says whether settings reach a keyboard, after every device check.
void tst_DeviceCheck::keyboardStateFollowsChecks_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("connected") << Fault::None << 2 << QStringLiteral("KEYBOARD CONNECTED · FIRMWARE 01.05");
    QTest::newRow("unplugged") << Fault::Unplugged << 0
                               << QStringLiteral("NO KEYBOARD CONNECTED · SETTINGS ARE STORED, NOT SENT");
    QTest::newRow("node cannot be opened")
        << Fault::OpenFails << 1
        << QStringLiteral("KEYBOARD FOUND BUT NOT ACCESSIBLE · INSTALL THE UDEV RULE (SUDO CMAKE --INSTALL), "
                          "THEN RE-PLUG THE KEYBOARD OR RUN SUDO UDEVADM TRIGGER");
}

void tst_DeviceCheck::keyboardStateFollowsChecks()
{
    QFETCH(Fault, fault);
    QFETCH(int, state);
    QFETCH(QString, text);
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(keyboard);
    {
        Widget w;
        myQQuickView &view = *w.uiControler->view;
        startInterface(w);
        QCOMPARE(view.property("keyboardState").toInt(), 2);
        QSignalSpy changed(&view, &myQQuickView::keyboardStateChanged);
        keyboard->setUnplugged(fault == Fault::Unplugged);
        keyboard->failOpens(fault == Fault::OpenFails ? -1 : 0);
        // A hot-plug event: the check follows 2048 ms later, by itself.
        emit w.deviceMonitor.deviceChanged();
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, Widget::checkDelayMs + 2000);
        QCOMPARE(view.property("keyboardState").toInt(), state);
        QCOMPARE(view.property("keyboardStateText").toString(), text);
        QObject *mark = part(w, "keyboardStateMark");
        QVERIFY(mark && mark->property("visible").toBool());
        QCOMPARE(part(w, "keyboardStateText")->property("text").toString(), text);
        QCOMPARE(mark->property("keyboardState").toInt(), state);
        // The bottom bar has slid in by now.
        QTRY_VERIFY(sceneRect(part(w, "btnTotalApply")).bottom() <= sceneRect(view.rootObject()).bottom());
        verifyMarkLeavesBarFree(w);
        if (QTest::currentTestFailed())
            return;

        // The language's own text.
        QStringList strings;
        QVERIFY(QMetaObject::invokeMethod(&view, "getGlobalStrings", Q_RETURN_ARG(QStringList, strings),
                                          Q_ARG(QString, "042000")));
        if (fault == Fault::None)
            QCOMPARE(view.property("keyboardStateText").toString(), QString("TASTATUR VERBUNDEN · FIRMWARE 01.05"));
        else
            QVERIFY(view.property("keyboardStateText").toString() != text);
        QTRY_COMPARE(part(w, "keyboardStateText")->property("text").toString(), view.property("keyboardStateText").toString());
        verifyMarkLeavesBarFree(w);
    }
    keyloom::setDeviceBackend(nullptr);
}

QTEST_MAIN(tst_DeviceCheck)
#include "tst_devicecheck.moc"
