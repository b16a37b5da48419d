// Runs the program's window on the colour page and prints the process CPU time, as a
// percentage of one core, in four states measured in turn in every round: the page on show
// with effect 0 at its slowest, the row sweep (0x02) at the fastest speed, a user picture
// at rest, and a painting drag sweeping over the keyboard picture (a mouse move every 16 ms,
// as a hand on a 60 Hz mouse). The drag is compared with the fastest effect of the same run.
// Every figure is the median of several rounds.
//
// Usage: paintbench [--virtual-keyboard] [--seconds S] [--rounds N] [--background PICTURE]
// Run it under X (xvfb-run -a ./build/paintbench).

#include "app/SceneGraphBackend.h"
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "device/DeviceBackend.h"
#include "tools/common/WindowTools.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QUrl>
#include <QQmlError>
#include <QQuickItem>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace keyloom::tools;

// Runs the event loop for ms milliseconds, calling step (if any) every 16 ms from a timer,
// and returns the process CPU time in % of one core. The loop sleeps between events, so
// the figure is the program's work, not the bench's polling.
double cpuPercentDuring(int ms, const std::function<void(int)> &step = {})
{
    QEventLoop loop;
    QTimer stepper;
    stepper.setTimerType(Qt::PreciseTimer);
    stepper.setInterval(16);
    int n = 0;
    QObject::connect(&stepper, &QTimer::timeout, &loop, [&] { step(n++); });
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    if (step) {
        step(n++);
        stepper.start();
    }
    loop.exec();
    return 100.0 * (processCpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
}

// Runs the event loop until done() or ms have passed; done()'s last answer.
template <typename Done>
bool waitFor(int ms, Done done)
{
    QElapsedTimer wall;
    wall.start();
    while (!done()) {
        if (wall.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

constexpr int kStartWaitMs = 15000;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    if (!keyloom::tools::selectDevice(arguments, "paintbench"))
        return 2;
    int seconds = 3;
    int rounds = 5;
    QString background; // a custom window background instead of the skin's
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QLatin1String("--seconds"))
            seconds = std::max(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QLatin1String("--rounds"))
            rounds = std::max(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QLatin1String("--background"))
            background = QUrl::fromLocalFile(QFileInfo(arguments.at(i + 1)).absoluteFilePath()).toString();
    }
    keyloom::chooseSceneGraphBackend();
    const QString filePath = QCoreApplication::applicationFilePath();
    QDir::setCurrent(filePath.left(filePath.lastIndexOf(QLatin1Char('/'))));

    Widget window;
    window.checkDevice();
    myQQuickView *view = window.uiControler->view;
    QQuickItem *root = view->rootObject();
    if (!root) {
        std::fprintf(stderr, "paintbench: the program's interface did not load\n");
        for (const QQmlError &e : view->errors())
            std::fprintf(stderr, "  %s\n", qPrintable(e.toString()));
        return 1;
    }
    window.showNormal();
    window.beginStartup();
    // Start-up reads the stored settings, animation speed included: shorten the animations
    // once that is done.
    waitFor(kStartWaitMs, [&] { return root->property("initialized").toBool(); });
    if (QObject *settings = root->findChild<QObject *>(QStringLiteral("page_Globalsetting"))) {
        settings->setProperty("_AnimationSpeed", 10);
        if (!background.isEmpty()) {
            root->setProperty("sourceCustomBackground", background);
            settings->setProperty("isCustomBackground", true);
        }
    }
    // The menus and pages are built once the start-up's first frames are on screen.
    QObject *area = nullptr;
    QObject *page = nullptr;
    waitFor(kStartWaitMs, [&] {
        area = root->findChild<QObject *>(QStringLiteral("pageArea"));
        page = root->findChild<QObject *>(QStringLiteral("page_Color"));
        return area && page;
    });
    if (!area || !page) {
        std::fprintf(stderr, "paintbench: the window has no %s\n", area ? "colour page" : "page area");
        return 1;
    }
    // The pages appear once the start-up animation is over.
    if (!waitFor(kStartWaitMs, [&] { return area->property("visible").toBool(); })) {
        std::fprintf(stderr, "paintbench: the pages did not appear within %d ms of start-up\n", kStartWaitMs);
        return 1;
    }
    QMetaObject::invokeMethod(area, "show", Q_ARG(QVariant, 2));
    // The page's controls load when it is first on show.
    QQuickItem *paint = nullptr;
    waitFor(kStartWaitMs, [&] {
        paint = root->findChild<QQuickItem *>(QStringLiteral("paintArea"));
        return paint != nullptr;
    });
    if (!paint) {
        std::fprintf(stderr, "paintbench: the colour page showed no painting area within %d ms\n", kStartWaitMs);
        return 1;
    }
    cpuPercentDuring(500);

    const int ms = seconds * 1000;
    auto play = [&](int category, int choice, int speed) {
        page->setProperty("category", category);
        page->setProperty(category == 0 ? "picture" : "effect", choice);
        page->setProperty("speedLevel", speed);
        page->setProperty("brightnessLevel", 7);
        QMetaObject::invokeMethod(page, "playEffect", Q_ARG(QVariant, true));
    };
    // Back and forth over most of the keyboard picture, 60 moves a second.
    const QPointF from = paint->mapToScene(QPointF(40, 40));
    const QPointF to = paint->mapToScene(QPointF(560, 200));
    auto dragStep = [&](int n) {
        const double t = (n % 120) < 60 ? (n % 60) / 60.0 : 1.0 - (n % 60) / 60.0;
        sendMouse(view, QEvent::MouseMove, from + (to - from) * t, Qt::LeftButton);
    };

    QList<double> idle, effect, rest, painting;
    for (int round = 0; round < rounds; ++round) {
        play(1, 0, 1);
        idle << cpuPercentDuring(ms);
        play(1, 2, 7);
        effect << cpuPercentDuring(ms);
        // Painting needs the painting category; user picture 1 is on show.
        play(0, 0, 7);
        rest << cpuPercentDuring(ms);
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        painting << cpuPercentDuring(ms, dragStep);
        sendMouse(view, QEvent::MouseButtonRelease, from, Qt::NoButton);
    }
    const QObject *legends = root->findChild<QObject *>(QStringLiteral("previewLegends"));
    std::printf("paintbench: %d rounds of %d s, process CPU in %% of one core (medians), legend layer %s\n", rounds,
                seconds, legends && legends->property("opaque").toBool() ? "opaque" : "translucent");
    std::printf("  page on show, effect 0 slowest   %6.1f\n", median(idle));
    std::printf("  row sweep (0x02), fastest        %6.1f\n", median(effect));
    std::printf("  user picture at rest             %6.1f\n", median(rest));
    std::printf("  user picture, painting drag      %6.1f\n", median(painting));
    std::printf("  drag / row sweep                 %6.2f\n",
                median(effect) > 0 ? median(painting) / median(effect) : 0.0);
    return 0;
}
