#include "HookFixture.h"

#include "app/HookCallbacks.h"
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace llhook;

namespace {

struct JoinedRow
{
    quint16 scan;
    bool extended;
    quint8 vk;
    quint8 usage;
    const char *key;
};

// The translation as the keyboard documentation gives it, written out independently of
// the code: scan code, E0, US-layout virtual key, usage. The backslash key (2B) is listed
// with isoHashKey on.
QList<JoinedRow> documentedRows()
{
    QList<JoinedRow> rows = {
        {0x01, false, 0x1B, 0x29, "Escape"}, {0x0B, false, 0x30, 0x27, "0"},
        {0x0C, false, 0xBD, 0x2D, "minus"}, {0x0D, false, 0xBB, 0x2E, "equals"},
        {0x0E, false, 0x08, 0x2A, "Backspace"}, {0x0F, false, 0x09, 0x2B, "Tab"},
        {0x1A, false, 0xDB, 0x2F, "["}, {0x1B, false, 0xDD, 0x30, "]"},
        {0x1C, false, 0x0D, 0x28, "Enter"}, {0x1D, false, 0xA2, 0xE0, "Left Ctrl"},
        {0x27, false, 0xBA, 0x33, ";"}, {0x28, false, 0xDE, 0x34, "'"}, {0x29, false, 0xC0, 0x35, "`"},
        {0x2A, false, 0xA0, 0xE1, "Left Shift"}, {0x2B, false, 0xDC, 0x32, "backslash key"},
        {0x33, false, 0xBC, 0x36, ","}, {0x34, false, 0xBE, 0x37, "."}, {0x35, false, 0xBF, 0x38, "/"},
        {0x37, false, 0x6A, 0x55, "keypad *"}, {0x38, false, 0xA4, 0xE2, "Left Alt"},
        {0x39, false, 0x20, 0x2C, "Space"}, {0x3A, false, 0x14, 0x39, "Caps Lock"},
        {0x45, false, 0x13, 0x48, "Pause"}, {0x46, false, 0x91, 0x47, "Scroll Lock"},
        {0x47, false, 0x67, 0x5F, "keypad 7"}, {0x48, false, 0x68, 0x60, "keypad 8"},
        {0x49, false, 0x69, 0x61, "keypad 9"}, {0x4A, false, 0x6D, 0x56, "keypad -"},
        {0x4B, false, 0x64, 0x5C, "keypad 4"}, {0x4C, false, 0x65, 0x5D, "keypad 5"},
        {0x4D, false, 0x66, 0x5E, "keypad 6"}, {0x4E, false, 0x6B, 0x57, "keypad +"},
        {0x4F, false, 0x61, 0x59, "keypad 1"}, {0x50, false, 0x62, 0x5A, "keypad 2"},
        {0x51, false, 0x63, 0x5B, "keypad 3"}, {0x52, false, 0x60, 0x62, "keypad 0"},
        {0x53, false, 0x6E, 0x63, "keypad ."}, {0x56, false, 0xE2, 0x64, "ISO extra key"},
        {0x57, false, 0x7A, 0x44, "F11"}, {0x58, false, 0x7B, 0x45, "F12"}, {0x6E, false, 0x86, 0x72, "F23"},
        {0x1C, true, 0x0E, 0x58, "keypad Enter"}, {0x1D, true, 0xA3, 0xE4, "Right Ctrl"},
        {0x35, true, 0x6F, 0x54, "keypad /"}, {0x36, true, 0xA1, 0xE5, "Right Shift"},
        {0x37, true, 0x2C, 0x46, "Print Screen"}, {0x38, true, 0xA5, 0xE6, "Right Alt"},
        {0x45, true, 0x90, 0x53, "Num Lock"}, {0x47, true, 0x24, 0x4A, "Home"},
        {0x48, true, 0x26, 0x52, "Up"}, {0x49, true, 0x21, 0x4B, "Page Up"},
        {0x4B, true, 0x25, 0x50, "Left"}, {0x4D, true, 0x27, 0x4F, "Right"},
        {0x4F, true, 0x23, 0x4D, "End"}, {0x50, true, 0x28, 0x51, "Down"},
        {0x51, true, 0x22, 0x4E, "Page Down"}, {0x52, true, 0x2D, 0x49, "Insert"},
        {0x53, true, 0x2E, 0x4C, "Delete"}, {0x5B, true, 0x5B, 0xE3, "Left Windows"},
        {0x5D, true, 0x5D, 0x65, "Application"},
    };
    static const QByteArray names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                       "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (quint8 i = 0; i < 9; ++i)
        rows.append({quint16(0x02 + i), false, quint8(0x31 + i), quint8(0x1E + i), names[i].constData()});
    for (quint8 i = 0; i < 10; ++i)
        rows.append({quint16(0x3B + i), false, quint8(0x70 + i), quint8(0x3A + i), names[9 + i].constData()});
    // Letters: VK is the capital's ASCII code, usage 0x04 + place in the alphabet.
    const auto letters = [&rows](quint16 scan, const char *row) {
        static QList<QByteArray> keep;
        for (int i = 0; row[i]; ++i) {
            keep.append(QByteArray(1, row[i]));
            rows.append({quint16(scan + i), false, quint8(row[i]), quint8(0x04 + row[i] - 'A'), keep.last().constData()});
        }
    };
    letters(0x10, "QWERTYUIOP");
    letters(0x1E, "ASDFGHJKL");
    letters(0x2C, "ZXCVBNM");
    return rows;
}

} // namespace

class tst_InputHook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tableSizes();
    void joinedTable_data();
    void joinedTable();
    void vkRowsWithoutScanCode_data();
    void vkRowsWithoutScanCode();
    void specialKeys_data();
    void specialKeys();
    void isoHashKey_data();
    void isoHashKey();
    void autoRepeatGivesOnePress();
    void releaseWithoutPressIsNotReported();
    void keyDownStateOutlivesReinit();
    void eventsBeforeRegistrationOnlyUpdateState();
    void mouseMessages_data();
    void mouseMessages();
    void everyButtonDownIsReported();

    void installNeedsAnEventSource();
    void eventsPassOnUnchanged();
    void destructionRemovesHooks();

    void callbacksQueueTheQmlRoot();
    void callbacksWithoutContextDoNothing();

private:
    std::unique_ptr<InputHook> m_hook;
};

void tst_InputHook::initTestCase()
{
    useStandInSource();
    m_hook = std::make_unique<InputHook>();
    QVERIFY(m_hook->initInputHook(true));
}

void tst_InputHook::init()
{
    if (!m_hook || !m_hook->isoHashKey) {
        m_hook = std::make_unique<InputHook>();
        QVERIFY(m_hook->initInputHook(true));
    }
    resetReports();
}

void tst_InputHook::cleanupTestCase()
{
    m_hook.reset();
    setEventSourceFactory({});
}

void tst_InputHook::tableSizes()
{
    QCOMPARE(InputHook::scanCodeToVk().size(), size_t(105));
    QCOMPARE(documentedRows().size(), 105);
    // The joined rows plus the 16 virtual keys that no scan code leads to.
    QCOMPARE(InputHook::vkToUsbCode().size(), size_t(105 + 16));
}

void tst_InputHook::joinedTable_data()
{
    QTest::addColumn<int>("scan");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("vk");
    QTest::addColumn<int>("usage");
    for (const JoinedRow &row : documentedRows())
        QTest::addRow("%02X%s %s", row.scan, row.extended ? " E0" : "", row.key)
            << int(row.scan) << row.extended << int(row.vk) << int(row.usage);
}

void tst_InputHook::joinedTable()
{
    QFETCH(int, scan);
    QFETCH(bool, extended);
    QFETCH(int, vk);
    QFETCH(int, usage);

    const quint16 key = quint16(scan << 8 | (extended ? 1 : 0));
    QVERIFY(InputHook::scanCodeToVk().count(key));
    QCOMPARE(int(InputHook::scanCodeToVk().at(key)), vk);
    QCOMPARE(int(InputHook::vkToUsbCode().at(quint8(vk))), usage);

    // The same key with the other E0 state is another key or none, never this one.
    const quint32 flags = extended ? LLKHF_EXTENDED : 0;
    press(quint32(scan), flags);
    sendKey(quint32(scan), flags, WM_SYSKEYDOWN);
    release(quint32(scan), flags);
    const QList<KeyReport> expected = {{quint8(usage), true, nullptr}, {quint8(usage), false, nullptr}};
    QCOMPARE(keyReports(), expected);
}

void tst_InputHook::vkRowsWithoutScanCode_data()
{
    QTest::addColumn<int>("vk");
    QTest::addColumn<int>("usage");
    QTest::newRow("right Windows") << 0x5C << 0xE7;
    for (int i = 0; i < 10; ++i)
        QTest::addRow("F%d", 13 + i) << 0x7C + i << 0x68 + i;
    QTest::newRow("F24") << 0x87 << 0x73;
    QTest::newRow("C1") << 0xC1 << 0x87;
    QTest::newRow("C2") << 0xC2 << 0x85;
    QTest::newRow("EB") << 0xEB << 0x8B;
    QTest::newRow("FF") << 0xFF << 0x66;
}

void tst_InputHook::vkRowsWithoutScanCode()
{
    QFETCH(int, vk);
    QFETCH(int, usage);
    QCOMPARE(int(InputHook::vkToUsbCode().at(quint8(vk))), usage);
    for (const auto &[key, value] : InputHook::scanCodeToVk())
        QVERIFY2(value != vk, qPrintable(QString::number(key, 16)));
}

void tst_InputHook::specialKeys_data()
{
    QTest::addColumn<int>("scan");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("usage"); // 0: not reported

    QTest::newRow("Enter") << 0x1C << 0 << 0x28;
    QTest::newRow("keypad Enter") << 0x1C << int(LLKHF_EXTENDED) << 0x58;
    QTest::newRow("Pause") << 0x45 << 0 << 0x48;
    QTest::newRow("Ctrl+Pause (Break code)") << 0x46 << int(LLKHF_EXTENDED) << 0x48;
    QTest::newRow("Scroll Lock") << 0x46 << 0 << 0x47;
    QTest::newRow("Num Lock") << 0x45 << int(LLKHF_EXTENDED) << 0x53;
    QTest::newRow("Print Screen") << 0x37 << int(LLKHF_EXTENDED) << 0x46;
    QTest::newRow("Alt+Print Screen (SysRq code)") << 0x54 << int(LLKHF_ALTDOWN) << 0x46;
    QTest::newRow("SysRq code without Alt") << 0x54 << 0 << 0;
    QTest::newRow("right Windows") << 0x5C << int(LLKHF_EXTENDED) << 0;
    QTest::newRow("F23") << 0x6E << 0 << 0x72;
    QTest::newRow("F13 has no scan row") << 0x64 << 0 << 0;
    QTest::newRow("ISO extra key") << 0x56 << 0 << 0x64;
    QTest::newRow("scan above 0xFF (low byte is C)") << 0x12E << 0 << 0;
    QTest::newRow("scan above 0xFF (low byte is Enter, E0)") << 0x11C << int(LLKHF_EXTENDED) << 0;
    QTest::newRow("injected flag is not examined") << 0x1E << int(LLKHF_INJECTED) << 0x04;
    QTest::newRow("Alt flag does not change a key") << 0x1E << int(LLKHF_ALTDOWN) << 0x04;
}

void tst_InputHook::specialKeys()
{
    QFETCH(int, scan);
    QFETCH(int, flags);
    QFETCH(int, usage);
    press(quint32(scan), quint32(flags));
    release(quint32(scan), quint32(flags));
    QList<KeyReport> expected;
    if (usage)
        expected = {{quint8(usage), true, nullptr}, {quint8(usage), false, nullptr}};
    QCOMPARE(keyReports(), expected);
}

void tst_InputHook::isoHashKey_data()
{
    QTest::addColumn<bool>("isoHashKey");
    QTest::addColumn<int>("backslashUsage");
    QTest::newRow("layout type 0") << true << 0x32;
    QTest::newRow("other layout types") << false << 0x31;
}

void tst_InputHook::isoHashKey()
{
    QFETCH(bool, isoHashKey);
    QFETCH(int, backslashUsage);
    m_hook = std::make_unique<InputHook>();
    QVERIFY(m_hook->initInputHook(isoHashKey));
    QCOMPARE(m_hook->isoHashKey, isoHashKey);
    QCOMPARE(InputHook::current(), m_hook.get());

    press(0x2B);
    press(0x56);
    const QList<KeyReport> expected = {{quint8(backslashUsage), true, nullptr}, {0x64, true, nullptr}};
    QCOMPARE(keyReports(), expected);
    release(0x2B);
    release(0x56);
}

void tst_InputHook::autoRepeatGivesOnePress()
{
    for (int i = 0; i < 5; ++i)
        press(0x1E);
    // With Alt held the repeats arrive as system keys: still the same key held.
    for (int i = 0; i < 3; ++i)
        sendKey(0x1E, LLKHF_ALTDOWN, WM_SYSKEYDOWN);
    release(0x1E);
    sendKey(0x1E, LLKHF_UP, WM_SYSKEYUP);
    const QList<KeyReport> expected = {{0x04, true, nullptr}, {0x04, false, nullptr}};
    QCOMPARE(keyReports(), expected);
}

void tst_InputHook::releaseWithoutPressIsNotReported()
{
    release(0x1E);
    release(0x1C, LLKHF_EXTENDED);
    QVERIFY(keyReports().isEmpty());
    QCOMPARE(InputHook::keyDownState[0x04], quint8(0));
}

void tst_InputHook::keyDownStateOutlivesReinit()
{
    press(0x1E);
    m_hook = std::make_unique<InputHook>();
    QVERIFY(m_hook->initInputHook(true));
    press(0x1E);
    release(0x1E);
    const QList<KeyReport> expected = {{0x04, true, nullptr}, {0x04, false, nullptr}};
    QCOMPARE(keyReports(), expected);
}

void tst_InputHook::eventsBeforeRegistrationOnlyUpdateState()
{
    InputHook::setKeyboardCallback(nullptr, nullptr);
    press(0x1E);
    QCOMPARE(InputHook::keyDownState[0x04], quint8(1));
    int context = 0;
    InputHook::setKeyboardCallback(recordKey, &context);
    press(0x1E); // still held: nothing new
    release(0x1E);
    const QList<KeyReport> expected = {{0x04, false, &context}};
    QCOMPARE(keyReports(), expected);
}

void tst_InputHook::mouseMessages_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("button"); // 0: not reported
    QTest::addColumn<bool>("isDown");
    QTest::newRow("left down") << int(WM_LBUTTONDOWN) << 0xF0 << true;
    QTest::newRow("left up") << int(WM_LBUTTONUP) << 0xF0 << false;
    QTest::newRow("left double-click") << int(WM_LBUTTONDBLCLK) << 0 << false;
    QTest::newRow("right down") << int(WM_RBUTTONDOWN) << 0xF1 << true;
    QTest::newRow("right up") << int(WM_RBUTTONUP) << 0xF1 << false;
    QTest::newRow("right double-click") << int(WM_RBUTTONDBLCLK) << 0 << false;
    QTest::newRow("middle down") << int(WM_MBUTTONDOWN) << 0xF2 << true;
    QTest::newRow("middle up") << int(WM_MBUTTONUP) << 0xF2 << false;
    QTest::newRow("move") << int(WM_MOUSEMOVE) << 0 << false;
    QTest::newRow("wheel") << int(WM_MOUSEWHEEL) << 0 << false;
    QTest::newRow("extra button (0x020B)") << 0x020B << 0 << false;
}

void tst_InputHook::mouseMessages()
{
    QFETCH(int, message);
    QFETCH(int, button);
    QFETCH(bool, isDown);
    int context = 0;
    InputHook::setMouseCallback(recordMouse, &context);
    MsLLHookStruct event;
    event.pt = {-250, 1337};
    InputHook::mouseProc(HC_ACTION, WParam(message), reinterpret_cast<LParam>(&event));
    QList<MouseReport> expected;
    if (button)
        expected = {{quint8(button), isDown, -250, 1337, &context}};
    QCOMPARE(mouseReports().size(), expected.size());
    QVERIFY(mouseReports() == expected);
}

void tst_InputHook::everyButtonDownIsReported()
{
    MsLLHookStruct event;
    for (int i = 0; i < 3; ++i) {
        event.pt = {i, i};
        InputHook::mouseProc(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<LParam>(&event));
    }
    InputHook::mouseProc(HC_ACTION, WM_LBUTTONUP, reinterpret_cast<LParam>(&event));
    InputHook::mouseProc(HC_ACTION, WM_LBUTTONUP, reinterpret_cast<LParam>(&event));
    QCOMPARE(mouseReports().size(), 5);
    QCOMPARE(mouseReports().at(2).x, 2);
    QVERIFY(mouseReports().at(2).isDown);
    QVERIFY(!mouseReports().at(4).isDown);
}

void tst_InputHook::installNeedsAnEventSource()
{
    QVERIFY(InputHook::hooksInstalled());
    QVERIFY(eventSourceRunning());

    setEventSourceFactory([] { return std::unique_ptr<EventSource>(); });
    InputHook::removeHooks();
    QVERIFY(!eventSourceRunning());
    QVERIFY(!InputHook::installHooks());
    QVERIFY(!InputHook::hooksInstalled());
    QVERIFY(!eventSourceRunning());

    // A source that comes up for the keyboard hook but not again for the mouse hook:
    // neither hook is kept.
    int opened = 0;
    setEventSourceFactory([&opened]() -> std::unique_ptr<EventSource> {
        return ++opened == 1 ? std::make_unique<StandInSource>() : nullptr;
    });
    QVERIFY(InputHook::installHooks());
    QCOMPARE(opened, 1); // one source serves both hooks
    InputHook::removeHooks();
    QVERIFY(!InputHook::installHooks());
    QVERIFY(!InputHook::hooksInstalled());
    QVERIFY(!eventSourceRunning());

    useStandInSource();
    QVERIFY(InputHook::installHooks());
    QVERIFY(InputHook::installHooks()); // installing again replaces, it does not stack
    press(0x1E);
    QCOMPARE(keyReports().size(), 1);
}

namespace {
QList<std::pair<WParam, quint32>> seenByEarlierHook;
LResult earlierHook(int nCode, WParam wParam, LParam lParam)
{
    if (nCode == HC_ACTION)
        seenByEarlierHook.append({wParam, reinterpret_cast<const KbdLLHookStruct *>(lParam)->scanCode});
    return 42;
}
} // namespace

void tst_InputHook::eventsPassOnUnchanged()
{
    // A hook installed before ours sits behind it in the chain and must see every event,
    // translated or not, exactly as it came.
    InputHook::removeHooks();
    HookHandle earlier = setLowLevelHook(WH_KEYBOARD_LL, earlierHook);
    QVERIFY(earlier);
    QVERIFY(InputHook::installHooks());
    seenByEarlierHook.clear();

    KbdLLHookStruct a;
    a.scanCode = 0x1E;
    QCOMPARE(dispatchLowLevelEvent(WH_KEYBOARD_LL, WM_KEYDOWN, reinterpret_cast<LParam>(&a)), LResult(42));
    KbdLLHookStruct untranslated;
    untranslated.scanCode = 0x5C;
    untranslated.flags = LLKHF_EXTENDED;
    QCOMPARE(dispatchLowLevelEvent(WH_KEYBOARD_LL, WM_KEYDOWN, reinterpret_cast<LParam>(&untranslated)), LResult(42));
    QCOMPARE(a.scanCode, quint32(0x1E));
    const QList<std::pair<WParam, quint32>> expected = {{WM_KEYDOWN, 0x1E}, {WM_KEYDOWN, 0x5C}};
    QCOMPARE(seenByEarlierHook, expected);
    QCOMPARE(keyReports().size(), 1);

    InputHook::removeHooks();
    QVERIFY(unhookLowLevelHook(earlier));
    QVERIFY(!unhookLowLevelHook(earlier));
    QVERIFY(InputHook::installHooks());
}

void tst_InputHook::destructionRemovesHooks()
{
    {
        InputHook hook;
        QVERIFY(hook.initInputHook(false));
        QVERIFY(InputHook::hooksInstalled());
    }
    QVERIFY(!InputHook::hooksInstalled());
    QVERIFY(!eventSourceRunning());
    QCOMPARE(InputHook::current(), nullptr);
    m_hook.reset(); // init() builds a fresh one
}

void tst_InputHook::callbacksQueueTheQmlRoot()
{
    TestModules modules;
    Widget w;
    QQuickItem *root = w.uiControler->view->rootObject();
    QVERIFY(root);
    QSignalSpy spy(root, SIGNAL(msg_KB(bool, int)));
    QVERIFY(spy.isValid());
    // A call the QML root cannot take (wrong name or arity) is only a warning: make it fail.
    QTest::failOnWarning(QRegularExpression("invokeMethod"));

    InputHook::setKeyboardCallback(onHookKeyboard, &w);
    InputHook::setMouseCallback(onHookMouse, &w);
    press(0x1C, LLKHF_EXTENDED);
    release(0x1C, LLKHF_EXTENDED);
    MsLLHookStruct click;
    click.pt = {10, 20};
    InputHook::mouseProc(HC_ACTION, WM_RBUTTONDOWN, reinterpret_cast<LParam>(&click));
    // Queued: nothing reaches QML inside the hook procedure.
    QCOMPARE(spy.size(), 0);
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0), QVariantList({true, 0x58}));
    QCOMPARE(spy.at(1), QVariantList({false, 0x58}));
    InputHook::setKeyboardCallback(nullptr, nullptr);
    InputHook::setMouseCallback(nullptr, nullptr);
}

void tst_InputHook::callbacksWithoutContextDoNothing()
{
    // Nothing to find the controller through: dropped, not a crash.
    onHookKeyboard(0x04, true, nullptr);
    onHookMouse(0xF0, true, 1, 2, nullptr);
    QCoreApplication::processEvents();
}

QTEST_MAIN(tst_InputHook)
#include "tst_inputhook.moc"
