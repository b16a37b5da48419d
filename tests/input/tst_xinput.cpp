#include "HookFixture.h"

#include "app/HookCallbacks.h"
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

// After Qt: the X11 headers define macros that clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Runs under its own X server (xvfb-run): another client owns a focused window, keys and
// buttons are injected with XTEST, and the program's capture must see them while that
// window still receives them.
class tst_XInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void keyReachesQmlWhileAnotherWindowHasFocus();
    void buttonsArriveWithPointerPosition();

private:
    // Whether the focused window has received a press of `keycode` so far.
    bool otherWindowGotKey(unsigned keycode);

    Display *m_other = nullptr;
    Window m_window = 0;
    QSet<unsigned> m_pressedInWindow;
};

void tst_XInput::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run through xvfb-run, as CTest does");
    m_other = XOpenDisplay(nullptr);
    QVERIFY(m_other);
    int major = 0, minor = 0, event = 0, error = 0;
    QVERIFY2(XTestQueryExtension(m_other, &event, &error, &major, &minor), "no XTEST extension");

    // The application that has the focus.
    m_window = XCreateSimpleWindow(m_other, DefaultRootWindow(m_other), 0, 0, 300, 200, 0, 0, 0);
    XSelectInput(m_other, m_window, KeyPressMask | KeyReleaseMask | ExposureMask);
    XMapRaised(m_other, m_window);
    XSync(m_other, False);
    XSetInputFocus(m_other, m_window, RevertToParent, CurrentTime);
    XSync(m_other, False);
}

void tst_XInput::cleanupTestCase()
{
    if (m_other) {
        XDestroyWindow(m_other, m_window);
        XCloseDisplay(m_other);
    }
}

bool tst_XInput::otherWindowGotKey(unsigned keycode)
{
    while (XPending(m_other) > 0) {
        XEvent event;
        XNextEvent(m_other, &event);
        if (event.type == KeyPress && event.xkey.window == m_window)
            m_pressedInWindow.insert(event.xkey.keycode);
    }
    return m_pressedInWindow.contains(keycode);
}

void tst_XInput::keyReachesQmlWhileAnotherWindowHasFocus()
{
    TestModules modules;
    Widget w;
    QQuickItem *root = w.uiControler->view->rootObject();
    QVERIFY(root);
    QSignalSpy spy(root, SIGNAL(msg_KB(bool, int)));

    InputHook hook;
    QVERIFY2(hook.initInputHook(true), "no event source on the X display");
    // The macro recorder may rely on capture here; under Wayland XInput2 alone would not do.
    QCOMPARE(llhook::runningSourceKind(), llhook::SourceKind::X11);
    QVERIFY(w.uiControler->view->keyCaptureAvailable());
    qputenv("WAYLAND_DISPLAY", "wayland-9");
    QVERIFY(!w.uiControler->view->keyCaptureAvailable());
    qunsetenv("WAYLAND_DISPLAY");
    InputHook::setKeyboardCallback(onHookKeyboard, &w);
    InputHook::setMouseCallback(onHookMouse, &w);

    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_other, &focus, &revert);
    QCOMPARE(focus, m_window);

    const struct { KeySym sym; int usage; } keys[] = {
        {XK_a, 0x04}, {XK_KP_Enter, 0x58}, {XK_Return, 0x28}, {XK_backslash, 0x32}, {XK_Print, 0x46},
    };
    QList<QVariantList> expected;
    for (const auto &key : keys) {
        const unsigned keycode = XKeysymToKeycode(m_other, key.sym);
        QVERIFY(keycode != 0);
        XTestFakeKeyEvent(m_other, keycode, True, CurrentTime);
        XTestFakeKeyEvent(m_other, keycode, False, CurrentTime);
        XSync(m_other, False);
        expected << QVariantList({true, key.usage}) << QVariantList({false, key.usage});
        QTRY_COMPARE(spy.size(), expected.size());
        QTRY_VERIFY2(otherWindowGotKey(keycode), "the focused window lost the key");
    }
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(spy.at(i), expected.at(i));

    InputHook::setKeyboardCallback(nullptr, nullptr);
    InputHook::setMouseCallback(nullptr, nullptr);
}

void tst_XInput::buttonsArriveWithPointerPosition()
{
    InputHook hook;
    QVERIFY(hook.initInputHook(true));
    resetReports();

    // Raw button events carry no position; the source asks for the pointer when it reads
    // the event, so each click is read before the pointer moves on.
    const auto click = [this](int x, int y, unsigned button) {
        const int before = mouseReports().size();
        XTestFakeMotionEvent(m_other, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_other, button, True, CurrentTime);
        XTestFakeButtonEvent(m_other, button, False, CurrentTime);
        XSync(m_other, False);
        QTest::qWait(50);
        QTRY_VERIFY(mouseReports().size() >= before + (button <= 3 ? 2 : 0));
    };
    click(123, 45, 1);
    click(200, 150, 3);
    click(210, 160, 4); // wheel: not a button message
    click(220, 170, 2);
    QTRY_COMPARE(mouseReports().size(), 6);
    const QList<MouseReport> expected = {
        {0xF0, true, 123, 45, nullptr}, {0xF0, false, 123, 45, nullptr},
        {0xF1, true, 200, 150, nullptr}, {0xF1, false, 200, 150, nullptr},
        {0xF2, true, 220, 170, nullptr}, {0xF2, false, 220, 170, nullptr},
    };
    QVERIFY(mouseReports() == expected);
}

QTEST_MAIN(tst_XInput)
#include "tst_xinput.moc"
