// Starts the interface as the program does, with animations at their shortest, and saves
// the window in these states per skin: after start-up, with the profile context menu open,
// with the global settings page open, on the key assignment page with a media function on
// key "1", on the macro page while a recording runs, the colour page running an effect,
// the same page where no key capture is possible (macro-no-capture.png, not shown in the
// README), the colour page in the middle of a painting drag, and the backlight page; then, in skin 1,
// the main window and the settings page in every installed language (main-<code>.png,
// settings-<code>.png). After start-up it also saves the foot of the window, where the frame
// marks the keyboard's state: with --virtual-keyboard once connected, once unplugged and once
// with an open that fails (keyboard-virtual-<state>.png, the virtual mark beside it),
// otherwise as this machine's keyboard is (keyboard-<state>.png). The stored configuration
// is read as at every start; the skin and the language are then chosen as the settings page
// chooses them, and nothing is saved.
// Usage: keyloom-screenshots [--virtual-keyboard] <output folder>

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/KeyboardStatus.h"
#include "controller/myQQuickView.h"
#include "device/DeviceBackend.h"
#include "device/VirtualKeyboard.h"
#include "tools/common/WindowTools.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QThread>

#include <cstdio>

namespace {

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

QVariant callQml(QObject *object, const char *function, const QVariantList &args = {})
{
    QVariant result;
    if (!object)
        return result;
    QGenericArgument a[3];
    for (int i = 0; i < args.size() && i < 3; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2]);
    return result;
}

bool shoot(myQQuickView *view, const QString &file);

// The key assignment page in gaming mode, key "1" (matrix 16) given VOLUME UP, and the
// macro page recording "HELLO" into its first file (nothing is stored: it never stops).
void shootPages(myQQuickView *view, QQuickItem *root, const QString &prefix)
{
    QObject *pageArea = root->findChild<QObject *>(QStringLiteral("pageArea"));
    callQml(pageArea, "show", {0});
    settle(400);
    QObject *keys = root->findChild<QObject *>(QStringLiteral("page_Keydefine"));
    if (QObject *mode = root->findChild<QObject *>(QStringLiteral("gamingMode")))
        mode->setProperty("isSelect", true);
    const int volumeUp = 0x30E9;
    callQml(keys, "selectKey", {16});
    callQml(keys, "setCurKeyCode", {volumeUp});
    callQml(keys, "keyCodeToUI", {volumeUp});
    settle(300);
    shoot(view, prefix + QStringLiteral("keys.png"));

    callQml(pageArea, "show", {1});
    settle(400);
    QObject *macro = root->findChild<QObject *>(QStringLiteral("page_Macro"));
    if (QObject *files = root->findChild<QObject *>(QStringLiteral("macroFileList")))
        files->setProperty("currentIndex", 0);
    callQml(macro, "loadActions");
    callQml(macro, "startRecording");
    for (int usage : {0x0B, 0x08, 0x0F, 0x0F, 0x12}) {
        callQml(root, "detectKeyboard", {true, usage});
        callQml(root, "detectKeyboard", {false, usage});
    }
    settle(300);
    shoot(view, prefix + QStringLiteral("macro.png"));

    // The recording is dropped unstored; then the page as a desktop without capture shows it.
    macro->setProperty("recording", false);
    callQml(macro, "loadActions");
    view->setKeyCaptureQuery([] { return false; });
    callQml(macro, "checkCapture");
    settle(300);
    shoot(view, prefix + QStringLiteral("macro-no-capture.png"));
    view->setKeyCaptureQuery([] { return true; });
}

bool shoot(myQQuickView *view, const QString &file)
{
    const QImage image = view->grabFramebuffer();
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// The window's lowest strip, where the frame's marks sit.
bool shootFoot(myQQuickView *view, const QString &file)
{
    constexpr int footHeight = 64;
    const QImage image = view->grabFramebuffer();
    const QImage foot = image.copy(0, image.height() - footHeight, image.width(), footHeight);
    if (!foot.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

const char *stateName(int state)
{
    switch (keyloom::KeyboardStatus(state)) {
    case keyloom::KeyboardStatus::Connected:
        return "connected";
    case keyloom::KeyboardStatus::NoAccess:
        return "no-access";
    case keyloom::KeyboardStatus::NotConnected:
        break;
    }
    return "absent";
}

// The keyboard's mark after a device check in each state the virtual keyboard can show, or
// in the real keyboard's state; a virtual keyboard is left connected, as it was.
bool shootKeyboardStates(Widget &window, myQQuickView *view, const QString &prefix)
{
    const std::shared_ptr<VirtualKeyboard> keyboard = keyloom::virtualKeyboard();
    if (!keyboard) {
        window.checkDevice();
        settle(300);
        return shootFoot(view, prefix + QStringLiteral("keyboard-%1.png").arg(stateName(view->keyboardState())));
    }
    struct Fault
    {
        bool unplugged;
        int failingOpens;
    };
    bool ok = true;
    for (const Fault fault : {Fault{false, 0}, Fault{true, 0}, Fault{false, -1}}) {
        keyboard->setUnplugged(fault.unplugged);
        keyboard->failOpens(fault.failingOpens);
        window.checkDevice();
        settle(300);
        ok = shootFoot(view, prefix + QStringLiteral("keyboard-virtual-%1.png").arg(stateName(view->keyboardState())))
             && ok;
    }
    keyboard->setUnplugged(false);
    keyboard->failOpens(0);
    window.checkDevice();
    settle(300);
    return ok;
}

QObject *child(QQuickItem *root, const char *name)
{
    return root->findChild<QObject *>(QString::fromLatin1(name));
}

void showPage(QQuickItem *root, int page)
{
    if (QObject *area = child(root, "pageArea"))
        QMetaObject::invokeMethod(area, "show", Q_ARG(QVariant, page));
    settle(400);
}

// The colour page running the wave effect, then painting user picture 1: a drag in
// progress over part of the keyboard with the selection rectangle on show.
bool shootColourPage(myQQuickView *view, QQuickItem *root, const QString &prefix)
{
    QObject *page = child(root, "page_Color");
    if (!page)
        return false;
    showPage(root, 2);
    auto *area = qobject_cast<QQuickItem *>(child(root, "paintArea"));
    if (!area)
        return false;
    page->setProperty("category", 1);
    page->setProperty("effect", 6);
    page->setProperty("brightnessLevel", 7);
    QMetaObject::invokeMethod(page, "playEffect", Q_ARG(QVariant, true));
    settle(700);
    if (!shoot(view, prefix + QStringLiteral("colour-effect.png")))
        return false;

    page->setProperty("category", 0);
    page->setProperty("picture", 0);
    QMetaObject::invokeMethod(page, "setPickerColor", Q_ARG(QVariant, 255), Q_ARG(QVariant, 160), Q_ARG(QVariant, 0),
                              Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(page, "playEffect", Q_ARG(QVariant, true));
    settle(300);
    const QPointF from = area->mapToScene(QPointF(150, 95));
    const QPointF to = area->mapToScene(QPointF(330, 165));
    keyloom::tools::sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step) {
        keyloom::tools::sendMouse(view, QEvent::MouseMove, from + (to - from) * step / 8, Qt::LeftButton);
        settle(20);
    }
    settle(200);
    const bool ok = shoot(view, prefix + QStringLiteral("colour-painting.png"));
    keyloom::tools::sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle(200);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    if (!keyloom::tools::selectDevice(arguments, "keyloom-screenshots"))
        return 2;
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: keyloom-screenshots [--virtual-keyboard] <output folder>\n");
        return 2;
    }
    const QString out = QDir(arguments.at(1)).absolutePath();
    QDir().mkpath(out);
    const QString filePath = QCoreApplication::applicationFilePath();
    QDir::setCurrent(filePath.left(filePath.lastIndexOf(QLatin1Char('/'))));

    for (int skin = 1; skin <= 2; ++skin) {
        Widget window;
        window.checkDevice();
        myQQuickView *view = window.uiControler->view;
        // Keys are played into the pages as the input hooks would deliver them.
        view->setKeyCaptureQuery([] { return true; });
        QQuickItem *root = view->rootObject();
        if (!root)
            return 1;
        QObject *settings = root->findChild<QObject *>(QStringLiteral("page_Globalsetting"));
        if (!settings)
            return 1;
        window.showNormal();
        window.beginStartup();
        // The stored configuration applies first; then this run's skin and no animations.
        QElapsedTimer started;
        started.start();
        while (!root->property("initialized").toBool() && started.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settings->setProperty("_AnimationSpeed", 10);
        QMetaObject::invokeMethod(settings, "chooseSkin", Q_ARG(QVariant, skin - 1));
        // The amber skin with the amber text colour, as its users pick it.
        QMetaObject::invokeMethod(settings, "chooseColor", Q_ARG(QVariant, skin == 2 ? 2 : 0));
        settle(4500);
        const QString prefix = out + QStringLiteral("/skin%1-").arg(skin);
        if (!shoot(view, prefix + QStringLiteral("startup.png")) || !shootKeyboardStates(window, view, prefix))
            return 1;

        // The context menu of the second profile entry, as a right click at (30, 12) opens it.
        if (QObject *profiles = root->findChild<QObject *>(QStringLiteral("menu_Prof"))) {
            QMetaObject::invokeMethod(profiles, "openMenu", Q_ARG(QVariant, 1), Q_ARG(QVariant, 30),
                                      Q_ARG(QVariant, 12));
            settle(300);
            shoot(view, prefix + QStringLiteral("profile-menu.png"));
            QObject *menu = root->findChild<QObject *>(QStringLiteral("profileContextMenu"));
            if (menu)
                QMetaObject::invokeMethod(menu, "close");
            settle(300);
        }

        QMetaObject::invokeMethod(root, "openGlobalSetting");
        settle(300);
        shoot(view, prefix + QStringLiteral("settings.png"));
        QMetaObject::invokeMethod(root, "closeGlobalSetting");
        settle(300);

        shootPages(view, root, prefix);
        if (!shootColourPage(view, root, prefix))
            return 1;
        showPage(root, 3);
        if (!shoot(view, prefix + QStringLiteral("backlight.png")))
            return 1;
        if (skin != 1)
            continue;

        // The main window with the backlight page, then the settings page, in every language.
        QMetaObject::invokeMethod(root, "openGlobalSetting");
        settle(300);

        const QVariantMap languages = view->chkLanguages();
        int position = 0;
        for (auto it = languages.cbegin(); it != languages.cend(); ++it, ++position) {
            QMetaObject::invokeMethod(settings, "setLanguage", Q_ARG(QVariant, position));
            const QString code = it.value().toString();
            settle(300);
            shoot(view, out + QStringLiteral("/settings-%1.png").arg(code));
            QMetaObject::invokeMethod(root, "closeGlobalSetting");
            settle(300);
            shoot(view, out + QStringLiteral("/main-%1.png").arg(code));
            QMetaObject::invokeMethod(root, "openGlobalSetting");
            settle(300);
        }
    }
    return 0;
}
