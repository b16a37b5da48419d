/*
 * Tests the Widget that hosts the QML view, covering its window setup, the order of its startup,
 * its handling of user events, the window-drag and minimize slots of Ui_Controler, and setBusy.
 * Each test creates TestModules before the Widget. The startup test starts from the state
 * beginStartup leaves: the view disabled, "busy" true and the root hidden. It then requires that
 * startupDelivered fires after one initializedChanged and before the root becomes visible, and
 * that the interface is re-enabled afterwards.
 */
#include "app/Ui_Controler.h"
#include "app/UserEvent.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void windowIsFramelessAndSizedToScene();
    void startupOrder();
    void otherUserEventsChangeNothing_data();
    void otherUserEventsChangeNothing();
    void dragMovesWindow();
    void setBusy_data();
    void setBusy();
    void minimizeCloses();
};

// Reaches through the controller to the QML root item; rootObject() is null if the scene did not
// load, which the tests check with QVERIFY.
static QQuickItem *root(Widget &w)
{
    return w.uiControler->view->rootObject();
}

void tst_Startup::windowIsFramelessAndSizedToScene()
{
    TestModules modules;
    Widget w;
    QVERIFY(root(w));
    // A fixed 1000 by 600 window, frameless and translucent.
    QCOMPARE(w.size(), QSize(1000, 600));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(w.windowTitle(), QString("Keyloom"));
    QCOMPARE(w.uiControler->view->objectName(), QString("ui_View"));
    // The view's state must point at the widget's own Hid_Thread, not at another instance.
    QCOMPARE(static_cast<Hid_Thread *>(w.uiControler->view->state().deviceLink), &w.hid);
    QVERIFY(!w.checkTimer.isActive());
    // The check timer exists with an interval of 2048 ms, but nothing has started it before
    // beginStartup.
    QCOMPARE(w.checkTimer.interval(), 2048);
}

void tst_Startup::startupOrder()
{
    TestModules modules;
    Widget w;
    QQuickItem *r = root(w);
    QVERIFY(r);
    QStringList order;
    connect(r, &QQuickItem::visibleChanged, this, [&] { order << QString("visible=%1").arg(r->isVisible()); });
    // initializedChanged is declared in QML, so it is looked up by signature at run time; a
    // missing property makes the index -1 and fails the test.
    const int initIndex = r->metaObject()->indexOfSignal("initializedChanged()");
    QVERIFY(initIndex >= 0);
    QSignalSpy initSpy(r, r->metaObject()->method(initIndex));
    // Takes a snapshot at delivery time: how many initializedChanged signals have fired so far and
    // whether the root is already visible.
    connect(&w, &Widget::startupDelivered, this, [&] {
        order << QString("delivered init=%1 visible=%2").arg(initSpy.size()).arg(r->isVisible());
    });

    w.showNormal();
    w.beginStartup();
    // setProtectUI(1) runs directly: the interface is blocked before anything is queued.
    QVERIFY(!w.uiControler->view->isEnabled());
    QVERIFY(r->property("busy").toBool());
    QVERIFY(!r->property("initialized").toBool());
    QVERIFY(!r->isVisible());

    QTRY_VERIFY(r->isVisible());
    // Startup is delivered after exactly one initializedChanged while the root is still hidden,
    // and only then does the root become visible.
    QCOMPARE(order, QStringList({"delivered init=1 visible=0", "visible=1"}));
    QTRY_VERIFY(w.uiControler->view->isEnabled());
    QTRY_VERIFY(!r->property("busy").toBool());
}

void tst_Startup::otherUserEventsChangeNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("other tag") << 0;
    QTest::newRow("plain user-type event") << 1;
}

void tst_Startup::otherUserEventsChangeNothing()
{
    QFETCH(int, kind);
    TestModules modules;
    Widget w;
    QSignalSpy delivered(&w, &Widget::startupDelivered);
    // Either a UserEvent carrying another tag or a plain QEvent::User event must be ignored by the
    // widget.
    QCoreApplication::postEvent(&w, kind == 0 ? new UserEvent(2178) : new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The second pass lets anything posted while the first event was handled run too before the
    // checks.
    QCoreApplication::processEvents();
    QCOMPARE(delivered.size(), 0);
    QVERIFY(!root(w)->isVisible());
    QVERIFY(w.uiControler->view->isEnabled());
}

void tst_Startup::dragMovesWindow()
{
    TestModules modules;
    Widget w;
    w.move(100, 200);
    const QPoint before = w.pos();
    // The drag slots take offsets and add them to the window position: (100, 200) with +5 and -3
    // gives (105, 197).
    w.uiControler->onXChanged(5);
    w.uiControler->onYChanged(-3);
    QCOMPARE(w.pos(), before + QPoint(5, -3));

    // Without a window the slots do nothing.
    Ui_Controler detached;
    detached.onXChanged(5);
    detached.onYChanged(5);
    detached.onMinimize();
}

void tst_Startup::setBusy_data()
{
    QTest::addColumn<bool>("noArgument");
    QTest::newRow("setBusy()") << true;
    QTest::newRow("setBusy(0)") << false;
}

void tst_Startup::setBusy()
{
    QFETCH(bool, noArgument);
    TestModules modules;
    Widget w;
    QQuickItem *r = root(w);
    if (noArgument)
        w.uiControler->setBusy();
    else
        w.uiControler->setBusy(0);
    // setBusy() with no argument and setBusy(0) behave alike: busy is set and the view is disabled
    // at once, and both are cleared later without another call.
    QVERIFY(r->property("busy").toBool());
    QVERIFY(!w.uiControler->view->isEnabled());
    QTRY_VERIFY(w.uiControler->view->isEnabled());
    QVERIFY(!r->property("busy").toBool());
}

void tst_Startup::minimizeCloses()
{
    TestModules modules;
    Widget w;
    w.showNormal();
    QVERIFY(w.isVisible());
    // onMinimize hides the window rather than leaving it visible and iconified.
    w.uiControler->onMinimize();
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
