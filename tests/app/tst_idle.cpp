#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/MediaSoundPlayer.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"
#include "support/ThreadWakeups.h"

#include <QDir>
#include <QQuickItem>
#include <QtTest>

// The finished window at rest: once the start-up animations are over and nothing on show
// moves, the main thread sleeps until something happens.
class tst_Idle : public QObject
{
    Q_OBJECT
private slots:
    void idleWindowSleeps_data();
    void idleWindowSleeps();
    void soundOffStartsNoMediaPlayer();
};

namespace {

// Starts the window as the program does and waits until its start-up has played out.
bool startAndSettle(Widget &w)
{
    w.showNormal();
    w.beginStartup();
    QQuickItem *root = w.uiControler->view->rootObject();
    // The menus and pages are built once the first frames are on screen.
    QQuickItem *pageArea = nullptr;
    (void)QTest::qWaitFor([&] {
        return root && (pageArea = root->findChild<QQuickItem *>(QStringLiteral("pageArea")));
    }, 10000);
    if (!pageArea)
        return false;
    const bool settled = QTest::qWaitFor([&] {
        return pageArea->isVisible() && !pageArea->property("sliding").toBool()
            && w.uiControler->view->isEnabled();
    }, 30000);
    if (!settled)
        qWarning() << "not settled: page area visible" << pageArea->isVisible()
                   << "sliding" << pageArea->property("sliding")
                   << "enabled" << w.uiControler->view->isEnabled();
    return settled;
}

// Wake-ups allowed in the counted window: the window's own end, a stray late event
// (an image decoded on its thread, a deferred deletion). A timer of 1 Hz or faster
// exceeds it.
constexpr int countedMs = 4000;
constexpr int allowedWakeups = 3;

} // namespace

void tst_Idle::idleWindowSleeps_data()
{
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<bool>("soundFiles");
    QTest::newRow("sound off") << false << true;
    // The start sound, then the background loop plays on: the sound itself may keep its own
    // thread busy, never this one.
    QTest::newRow("sound on, background playing") << true << true;
    // The sounds cannot be played: no player may be left polling a sound that never plays.
    QTest::newRow("sound on, no sound files") << true << false;
}

void tst_Idle::idleWindowSleeps()
{
    QFETCH(bool, soundOn);
    QFETCH(bool, soundFiles);
    TestModules modules;
    if (!soundFiles)
        QVERIFY(QDir(modules.path("media")).removeRecursively());
    // The settings page applies the stored sound switch (entry 2: 0 on, 1 off) as it starts.
    QString config = QString::fromUtf8(modules.read("setting/apConfig.bin"));
    static const QRegularExpression soundEntry(QStringLiteral("(?m)^2=.*$"));
    QVERIFY(config.contains(soundEntry));
    config.replace(soundEntry, soundOn ? QStringLiteral("2=0") : QStringLiteral("2=1"));
    QVERIFY(modules.write("setting/apConfig.bin", config.toUtf8()));
    Widget w;
    w.uiControler->view->setEnableAudio(soundOn);
    QVERIFY(startAndSettle(w));
    QCOMPARE(w.uiControler->view->state().audioEnabled, soundOn);
    if (soundOn && soundFiles) {
        auto *background = qobject_cast<MediaSoundPlayer *>(w.uiControler->view->sound().player(0));
        QVERIFY(background);
        QVERIFY2(QTest::qWaitFor([&] { return background->isPlaying(); }, 20000),
                 "the background sound did not start after the start sound");
    }

    // Late arrivals of the start-up (pictures decoded after the first frame) settle within a
    // quiet second; something periodic never does.
    qint64 wakeups = 0;
    QVERIFY2(QTest::qWaitFor([&] { return (wakeups = wakeupsWhileIdle(1000)) <= allowedWakeups; }, 20000),
             qPrintable(QString("the main thread still wakes %1 times a second").arg(wakeups)));

    wakeups = wakeupsWhileIdle(countedMs);
    QVERIFY2(wakeups >= 1, "the wake-up count does not work here");
    QVERIFY2(wakeups <= allowedWakeups,
             qPrintable(QString("the idle main thread woke %1 times in %2 ms").arg(wakeups).arg(countedMs)));
}

void tst_Idle::soundOffStartsNoMediaPlayer()
{
    TestModules modules;
    Widget w;
    myQQuickView *view = w.uiControler->view;
    view->setEnableAudio(false);
    QVERIFY(startAndSettle(w));
    // Clicks with sound off play nothing, so nothing of the media library is made.
    view->playMedia_Index(2);
    view->clearAllMedia();
    for (int i = 0; i < SoundEffects::playerCount; ++i) {
        auto *player = qobject_cast<MediaSoundPlayer *>(view->sound().player(i));
        QVERIFY(player);
        QVERIFY2(!player->hasVoice(), qPrintable(QString("player %1 made its voice").arg(i)));
    }
    // The first sound makes its player.
    view->setEnableAudio(true);
    view->playMedia_Index(4);
    auto *clickPlayer = qobject_cast<MediaSoundPlayer *>(view->sound().player(4));
    QVERIFY(clickPlayer->hasVoice());
    QCOMPARE(clickPlayer->source(), SoundEffects::soundUrl(4));
    view->clearAllMedia();
}

QTEST_MAIN(tst_Idle)
#include "tst_idle.moc"
