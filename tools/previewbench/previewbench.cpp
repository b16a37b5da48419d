// Runs the real lighting preview in a window the size of the program's and prints, per
// effect at the fastest speed (and for a painted user picture), the process CPU time as a
// percentage of one core, the frame floor measured the same way in the same run (one 2 x 2
// rectangle changing colour at the preview's frame rate in the same window), their ratio,
// the frames drawn per second and the engine's cost per tick. Every figure is the median
// of several rounds; each round measures the floor and every effect once, in turn.
//
// Usage: previewbench [--seconds S] [--rounds N] [--effect N (only the floor and this one)]
// Run it under X (xvfb-run -a ./build/previewbench); QT_QUICK_BACKEND chooses another
// scene-graph back end than the program's.

#include "app/SceneGraphBackend.h"
#include "controller/ControllerState.h"
#include "controller/EffectControler.h"
#include "controller/HardwareDefinition.h"
#include "controller/LegendLayer.h"
#include "controller/PreviewEngine.h"
#include "controller/PreviewTypes.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSGRendererInterface>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

struct Run
{
    QString name;
    int effect; // -1: the frame floor
};

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long voluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the event loop for ms, sleeping while there is nothing to do.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool reactsToKeys(int effect)
{
    return effect == 0x03 || effect == 0x05 || effect == 0x09;
}

// Engine ticks alone, with a key press every 20 ticks for the effects that react to keys.
double nanosecondsPerTick(const PreviewEngine &shipped, int effect, const QList<int> &codes)
{
    PreviewEngine e = shipped;
    e.seedRandom(1);
    e.effectIndex = effect;
    e.start(effect);
    constexpr int kTicks = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < kTicks; ++t) {
        if (reactsToKeys(effect) && t % 20 == 0)
            e.press(codes[t / 20 % codes.size()]);
        e.tick();
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Keep the work observable so that it cannot be optimised away.
    if (e.keyAlpha(0) < 0)
        std::printf(" ");
    return ns / kTicks;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    keyloom::chooseSceneGraphBackend();
    registerPreviewTypes();
    int seconds = 3;
    int rounds = 3;
    int only = -2; // every effect
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--effect"))
            only = args[i + 1].toInt(nullptr, 0);
    }

    const QString filePath = QCoreApplication::applicationFilePath();
    QDir::setCurrent(filePath.left(filePath.lastIndexOf(QLatin1Char('/'))));

    // The program's window: frameless, translucent, a 1000 x 600 view.
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto *view = new QQuickWidget(&window);
    view->setClearColor(Qt::transparent);
    view->setSource(QUrl(QStringLiteral("qrc:/previewbench/PreviewBench.qml")));
    if (view->status() != QQuickWidget::Ready) {
        for (const QQmlError &e : view->errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    window.resize(view->size());
    QQuickItem *root = view->rootObject();
    auto *model = root->findChild<QQuickItem *>(QStringLiteral("model"));
    auto *effect = qvariant_cast<EffectControler *>(model->property("effectControler"));
    auto *legends = model->findChild<LegendLayer *>(QStringLiteral("previewLegends"));
    ControllerState state;
    const QVariantList hwDef = HardwareDefinition(state).loadHWDef();
    QMetaObject::invokeMethod(model, "initUI", Q_ARG(QVariant, QVariant(hwDef)));
    window.show();
    spin(1000);

    effect->setBrightnessLV(7);
    effect->setSpeedLV(1);
    effect->setPaletteIndex(7);
    // A painted picture: every key its own colour, static mode.
    QVariantList picture;
    for (int m = 0; m < 128; ++m)
        picture << 0x10 << (m * 37) % 256 << (m * 91) % 256 << (m * 53) % 256;
    effect->setPic_01(picture);
    QList<int> codes;
    for (int i = 0; i < hwDef.value(0).toInt(); ++i)
        codes << hwDef.value(2 + 6 * i + 5).toInt();

    QList<Run> runs = {
        {"frame floor", -1},     {"0x00 static", 0x00},   {"0x01 breathing", 0x01},
        {"0x02 row sweep", 0x02}, {"0x03 light on press", 0x03}, {"0x04 colour cycling", 0x04},
        {"0x05 laser", 0x05},    {"0x06 wave", 0x06},     {"0x07 neon", 0x07},
        {"0x08 rain", 0x08},     {"0x09 ripple", 0x09},   {"0x0A wave 2", 0x0A},
        {"0x0B vortex", 0x0B},   {"0x33 user picture", 0x33},
    };
    if (only != -2)
        runs.removeIf([only](const Run &r) { return r.effect >= 0 && r.effect != only; });
    QHash<QString, QList<double>> cpu, ratio, fps, wakeups;
    QTimer presser;
    int pressed = 0;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        effect->detectKeyboard(true, codes[pressed++ % codes.size()]);
    });

    for (int round = 0; round < rounds; ++round) {
        double floorCpu = 0;
        for (const Run &run : runs) {
            effect->stop();
            root->setProperty("floorRunning", run.effect < 0);
            if (run.effect >= 0) {
                effect->setEffectIndex(run.effect);
                effect->play(run.effect);
                if (reactsToKeys(run.effect))
                    presser.start(100);
            }
            spin(300);
            const int frames0 = legends->frames();
            const double cpu0 = processCpuSeconds();
            const long switches0 = voluntarySwitches();
            QElapsedTimer wall;
            wall.start();
            spin(seconds * 1000);
            const double used = processCpuSeconds() - cpu0;
            const double elapsed = wall.elapsed() / 1000.0;
            presser.stop();
            wakeups[run.name] << (voluntarySwitches() - switches0) / elapsed;
            const double percent = 100.0 * used / elapsed;
            if (run.effect < 0)
                floorCpu = percent;
            cpu[run.name] << percent;
            ratio[run.name] << (floorCpu > 0 ? percent / floorCpu : 0);
            fps[run.name] << (run.effect < 0 ? 1000.0 / legends->frameInterval() : (legends->frames() - frames0) / elapsed);
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    effect->stop();
    root->setProperty("floorRunning", false);

    const char *api = "other";
    switch (view->quickWindow()->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: api = "software"; break;
    case QSGRendererInterface::OpenGL: api = "OpenGL"; break;
    default: break;
    }
    std::printf("previewbench: %d rounds of %d s per run, scene graph %s, window 1000 x 600, "
                "%d keys, speed 1, brightness 7, loop palette, legend layer %s\n\n",
                rounds, seconds, api, effect->keyCount(), legends->isOpaque() ? "opaque" : "translucent");
    std::printf("| run | CPU %% of a core | ratio to floor | frames/s | sleeps/s | engine ns/tick |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const Run &run : runs) {
        const QString tick = run.effect < 0 ? QStringLiteral("-")
                                            : QString::number(nanosecondsPerTick(effect->engine(), run.effect, codes), 'f', 0);
        std::printf("| %s | %.1f | %.2f | %.0f | %.0f | %s |\n", qPrintable(run.name), median(cpu[run.name]),
                    median(ratio[run.name]), median(fps[run.name]), median(wakeups[run.name]), qPrintable(tick));
    }
    return 0;
}
