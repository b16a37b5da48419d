#include "HookFixture.h"

#include "platform/EvdevSource.h"
#include "platform/LinuxEventShaper.h"
#include "platform/LinuxScanCodes.h"
#include "support/TestModules.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/input-event-codes.h>

#include <map>
#include <set>

using namespace llhook;

namespace {

// USB HID keyboard usage -> the Linux key code the kernel gives that usage: the other half
// of the round trip, written from the kernel's HID key table and independent of the code
// under test.
const std::map<int, unsigned> &linuxKeyOfUsage()
{
    static const std::map<int, unsigned> map = [] {
        std::map<int, unsigned> m;
        const unsigned letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                    KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                    KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
        for (int i = 0; i < 26; ++i)
            m[0x04 + i] = letters[i];
        const unsigned digits[] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0};
        for (int i = 0; i < 10; ++i)
            m[0x1E + i] = digits[i];
        const unsigned rest[] = {
            KEY_ENTER, KEY_ESC, KEY_BACKSPACE, KEY_TAB, KEY_SPACE, KEY_MINUS, KEY_EQUAL,   // 28-2E
            KEY_LEFTBRACE, KEY_RIGHTBRACE, KEY_BACKSLASH, KEY_BACKSLASH, KEY_SEMICOLON,    // 2F-33
            KEY_APOSTROPHE, KEY_GRAVE, KEY_COMMA, KEY_DOT, KEY_SLASH, KEY_CAPSLOCK,        // 34-39
            KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9,        // 3A-42
            KEY_F10, KEY_F11, KEY_F12, KEY_SYSRQ, KEY_SCROLLLOCK, KEY_PAUSE, KEY_INSERT,   // 43-49
            KEY_HOME, KEY_PAGEUP, KEY_DELETE, KEY_END, KEY_PAGEDOWN, KEY_RIGHT, KEY_LEFT,  // 4A-50
            KEY_DOWN, KEY_UP, KEY_NUMLOCK, KEY_KPSLASH, KEY_KPASTERISK, KEY_KPMINUS,       // 51-56
            KEY_KPPLUS, KEY_KPENTER, KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4, KEY_KP5, KEY_KP6, // 57-5E
            KEY_KP7, KEY_KP8, KEY_KP9, KEY_KP0, KEY_KPDOT, KEY_102ND, KEY_COMPOSE,         // 5F-65
            KEY_POWER, KEY_KPEQUAL, KEY_F13, KEY_F14, KEY_F15, KEY_F16, KEY_F17, KEY_F18,  // 66-6D
            KEY_F19, KEY_F20, KEY_F21, KEY_F22, KEY_F23, KEY_F24,                          // 6E-73
        };
        for (int i = 0; i < int(std::size(rest)); ++i)
            m[0x28 + i] = rest[i];
        m[0x85] = KEY_KPCOMMA;
        m[0x87] = KEY_RO;
        m[0x88] = KEY_KATAKANAHIRAGANA;
        m[0x89] = KEY_YEN;
        m[0x8A] = KEY_HENKAN;
        m[0x8B] = KEY_MUHENKAN;
        const unsigned modifiers[] = {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT, KEY_LEFTMETA,
                                      KEY_RIGHTCTRL, KEY_RIGHTSHIFT, KEY_RIGHTALT, KEY_RIGHTMETA};
        for (int i = 0; i < 8; ++i)
            m[0xE0 + i] = modifiers[i];
        return m;
    }();
    return map;
}

// Usages the keyboard's own translation leaves unreported: keys whose scan code has no row
// (F13-F22, F24, keypad =, Power, the Japanese keys) and the right Windows key.
bool documentedUnreported(int usage)
{
    static const std::set<int> set = {0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
                                      0x70, 0x71, 0x73, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0xE7};
    return set.count(usage) > 0;
}

// Press and release one Linux key through the shaper, the hook chain and the procedure.
QList<KeyReport> roundTrip(LinuxEventShaper &shaper, unsigned linuxKey)
{
    keyReports().clear();
    shaper.key(linuxKey, true, 0);
    shaper.key(linuxKey, false, 0);
    return keyReports();
}

QList<KeyReport> pressAndRelease(int usage)
{
    return {{quint8(usage), true, nullptr}, {quint8(usage), false, nullptr}};
}

} // namespace

class tst_LinuxKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void everyUsage_data();
    void everyUsage();
    void shippedKeyboardKeys_data();
    void shippedKeyboardKeys();
    void modifierDependentCodes();
    void keyMessagesAndFlags();
    void buttons();
    void evdevWithoutDevices();
    void sourceOrderBySession_data();
    void sourceOrderBySession();

private:
    std::unique_ptr<InputHook> m_hook;
};

void tst_LinuxKeys::initTestCase()
{
    useStandInSource();
}

void tst_LinuxKeys::init()
{
    m_hook = std::make_unique<InputHook>();
    QVERIFY(m_hook->initInputHook(true));
    resetReports();
}

void tst_LinuxKeys::cleanupTestCase()
{
    m_hook.reset();
    setEventSourceFactory({});
}

void tst_LinuxKeys::everyUsage_data()
{
    QTest::addColumn<int>("usage");
    for (const auto &[usage, key] : linuxKeyOfUsage())
        QTest::addRow("usage %02X (Linux key %u)", usage, key) << usage;
}

void tst_LinuxKeys::everyUsage()
{
    QFETCH(int, usage);
    // Both backslash usages share one Linux key; which one is reported is the layout flag.
    m_hook = std::make_unique<InputHook>();
    QVERIFY(m_hook->initInputHook(usage != 0x31));
    LinuxEventShaper shaper;
    const QList<KeyReport> reports = roundTrip(shaper, linuxKeyOfUsage().at(usage));
    QCOMPARE(reports, documentedUnreported(usage) ? QList<KeyReport>() : pressAndRelease(usage));
}

void tst_LinuxKeys::shippedKeyboardKeys_data()
{
    QTest::addColumn<int>("usage");
    QSettings hwDef(TestModules::shippedModules() + "/setting/HWDef.bin", QSettings::IniFormat);
    int keys = 0;
    for (const QString &group : hwDef.childGroups()) {
        if (group == "common")
            continue;
        const int total = hwDef.value(group + "/total_HW").toInt();
        for (int i = 1; i <= total; ++i) {
            const QStringList row = hwDef.value(group + "/" + QString::number(i)).toStringList();
            if (row.size() < 6)
                continue;
            const uint code = row.at(5).trimmed().toUInt();
            // Only standard keys (kind 0) carry a keyboard usage; 0 is a key without one.
            if (code == 0 || code > 0xFF)
                continue;
            ++keys;
            QTest::addRow("layout %s key %d \"%s\" usage %02X", qPrintable(group), i,
                          qPrintable(row.at(3).trimmed()), code)
                << int(code);
        }
    }
    if (keys == 0)
        QTest::newRow("no keys") << -1;
}

void tst_LinuxKeys::shippedKeyboardKeys()
{
    QFETCH(int, usage);
    QVERIFY2(usage >= 0, "the shipped HWDef.bin describes no keys");
    QVERIFY2(linuxKeyOfUsage().count(usage), "no Linux key known for this usage");
    m_hook = std::make_unique<InputHook>();
    QVERIFY(m_hook->initInputHook(usage != 0x31));
    LinuxEventShaper shaper;
    const QList<KeyReport> reports = roundTrip(shaper, linuxKeyOfUsage().at(usage));
    QCOMPARE(reports, documentedUnreported(usage) ? QList<KeyReport>() : pressAndRelease(usage));
}

void tst_LinuxKeys::modifierDependentCodes()
{
    QCOMPARE(linuxKeyToScanCode(KEY_PAUSE, false, false).scan, quint16(0x45));
    QCOMPARE(linuxKeyToScanCode(KEY_PAUSE, true, false).scan, quint16(0x46));
    QVERIFY(linuxKeyToScanCode(KEY_PAUSE, true, false).extended);
    QCOMPARE(linuxKeyToScanCode(KEY_SYSRQ, false, true).scan, quint16(0x54));
    QVERIFY(!linuxKeyToScanCode(KEY_SYSRQ, false, true).extended);
    QCOMPARE(linuxKeyToScanCode(KEY_MAX, false, false).scan, quint16(0));

    // Through the shaper, which tracks the modifiers from the events themselves.
    LinuxEventShaper shaper;
    shaper.key(KEY_RIGHTCTRL, true, 0);
    shaper.key(KEY_PAUSE, true, 0);
    shaper.key(KEY_PAUSE, false, 0);
    shaper.key(KEY_RIGHTCTRL, false, 0);
    shaper.key(KEY_LEFTALT, true, 0);
    shaper.key(KEY_SYSRQ, true, 0);
    shaper.key(KEY_SYSRQ, false, 0);
    shaper.key(KEY_LEFTALT, false, 0);
    // Alt released: Print Screen is the extended code again.
    shaper.key(KEY_SYSRQ, true, 0);
    const QList<KeyReport> expected = {
        {0xE4, true, nullptr}, {0x48, true, nullptr}, {0x48, false, nullptr}, {0xE4, false, nullptr},
        {0xE2, true, nullptr}, {0x46, true, nullptr}, {0x46, false, nullptr}, {0xE2, false, nullptr},
        {0x46, true, nullptr},
    };
    QCOMPARE(keyReports(), expected);
}

namespace {
// Watchers installed after the input hook, so they see each event first and pass it on.
QList<std::pair<WParam, KbdLLHookStruct>> seenKeys;
QList<std::pair<WParam, MsLLHookStruct>> seenButtons;
HookHandle watcher = nullptr;
LResult keyWatcher(int nCode, WParam wParam, LParam lParam)
{
    seenKeys.append({wParam, *reinterpret_cast<const KbdLLHookStruct *>(lParam)});
    return callNextHook(watcher, nCode, wParam, lParam);
}
LResult buttonWatcher(int nCode, WParam wParam, LParam lParam)
{
    seenButtons.append({wParam, *reinterpret_cast<const MsLLHookStruct *>(lParam)});
    return callNextHook(watcher, nCode, wParam, lParam);
}
} // namespace

void tst_LinuxKeys::keyMessagesAndFlags()
{
    watcher = setLowLevelHook(WH_KEYBOARD_LL, keyWatcher);
    QVERIFY(watcher);
    seenKeys.clear();
    LinuxEventShaper shaper;
    shaper.key(KEY_KPENTER, true, 7);
    shaper.key(KEY_LEFTALT, true, 8);
    shaper.key(KEY_F4, true, 9);
    shaper.key(KEY_F4, false, 10);
    shaper.key(KEY_LEFTALT, false, 11);
    shaper.key(KEY_KPENTER, false, 12);
    shaper.key(KEY_UNKNOWN, true, 13); // no scan code: no event at all
    QVERIFY(unhookLowLevelHook(watcher));

    QCOMPARE(seenKeys.size(), 6);
    const struct { WParam message; quint32 scan; quint32 flags; } expected[] = {
        {WM_KEYDOWN, 0x1C, LLKHF_EXTENDED},
        {WM_SYSKEYDOWN, 0x38, LLKHF_ALTDOWN},
        {WM_SYSKEYDOWN, 0x3E, LLKHF_ALTDOWN},
        {WM_SYSKEYUP, 0x3E, LLKHF_ALTDOWN | LLKHF_UP},
        {WM_KEYUP, 0x38, LLKHF_UP},
        {WM_KEYUP, 0x1C, LLKHF_EXTENDED | LLKHF_UP},
    };
    const QList<KeyReport> reports = {{0x58, true, nullptr}, {0xE2, true, nullptr}, {0x3D, true, nullptr},
                                      {0x3D, false, nullptr}, {0xE2, false, nullptr}, {0x58, false, nullptr}};
    QCOMPARE(keyReports(), reports);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(seenKeys.at(i).first, expected[i].message);
        QCOMPARE(seenKeys.at(i).second.scanCode, expected[i].scan);
        QCOMPARE(seenKeys.at(i).second.flags, expected[i].flags);
        QCOMPARE(seenKeys.at(i).second.time, quint32(7 + i));
    }
}

void tst_LinuxKeys::buttons()
{
    watcher = setLowLevelHook(WH_MOUSE_LL, buttonWatcher);
    QVERIFY(watcher);
    seenButtons.clear();
    LinuxEventShaper shaper;
    for (unsigned button = 1; button <= 5; ++button) {
        shaper.button(button, true, QPoint(int(button), -int(button)), 0);
        shaper.button(button, false, QPoint(int(button), -int(button)), 0);
    }
    QVERIFY(unhookLowLevelHook(watcher));

    const QList<WParam> messages = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
                                    WM_RBUTTONDOWN, WM_RBUTTONUP};
    QCOMPARE(seenButtons.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        QCOMPARE(seenButtons.at(i).first, messages.at(i));
        QCOMPARE(seenButtons.at(i).second.pt.x, i / 2 + 1);
        QCOMPARE(seenButtons.at(i).second.pt.y, -(i / 2 + 1));
    }
    const QList<MouseReport> reports = {
        {0xF0, true, 1, -1, nullptr}, {0xF0, false, 1, -1, nullptr},
        {0xF2, true, 2, -2, nullptr}, {0xF2, false, 2, -2, nullptr},
        {0xF1, true, 3, -3, nullptr}, {0xF1, false, 3, -3, nullptr},
    };
    QVERIFY(mouseReports() == reports);
}

void tst_LinuxKeys::evdevWithoutDevices()
{
    QTemporaryDir empty;
    QVERIFY(!EvdevSource::open(empty.path()));
    QVERIFY(!EvdevSource::open(empty.path() + "/missing"));
}

void tst_LinuxKeys::sourceOrderBySession_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<bool>("evdevFirst");
    QTest::newRow("X11 session") << ":0" << "" << "x11" << false;
    QTest::newRow("X11 display, no session type") << ":0" << "" << "" << false;
    QTest::newRow("Wayland with XWayland") << ":0" << "wayland-0" << "wayland" << true;
    QTest::newRow("Wayland display only") << "" << "wayland-1" << "" << true;
    QTest::newRow("Wayland session type only") << ":1" << "" << "wayland" << true;
    QTest::newRow("no display at all") << "" << "" << "tty" << false;
}

void tst_LinuxKeys::sourceOrderBySession()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(bool, evdevFirst);
    const QHash<QString, QString> environment{
        {"DISPLAY", display}, {"WAYLAND_DISPLAY", waylandDisplay}, {"XDG_SESSION_TYPE", sessionType}};
    const QList<llhook::SourceKind> order = llhook::sourceOrder(environment);
    QCOMPARE(order.size(), 2);
    QCOMPARE(order.first(), evdevFirst ? llhook::SourceKind::Evdev : llhook::SourceKind::X11);
    QCOMPARE(order.last(), evdevFirst ? llhook::SourceKind::X11 : llhook::SourceKind::Evdev);
}

QTEST_MAIN(tst_LinuxKeys)
#include "tst_linuxkeys.moc"
