#include "controller/ControllerState.h"
#include "controller/MediaSoundPlayer.h"
#include "controller/SoundEffects.h"
#include "controller/SoundModule.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A player that writes what is asked of it into a shared log ("2:stop", "2:source 02.wav",
// "2:play") and finishes when the test says so, as a real one does at the end of its sound.
class LoggingPlayer : public SoundPlayer
{
public:
    LoggingPlayer(int index, QStringList &log, QObject *parent)
        : SoundPlayer(parent), m_index(index), m_log(log)
    {
    }
    void setSource(const QUrl &source) override
    {
        m_source = source;
        note("source " + QFileInfo(source.toLocalFile()).fileName());
    }
    void play() override
    {
        m_playing = !m_source.isEmpty();
        note("play");
    }
    void stop() override
    {
        m_playing = false;
        note("stop");
    }
    // The sound reached its end. A stopped or cleared player has nothing to finish.
    void reachEnd()
    {
        if (!m_playing)
            return;
        m_playing = false;
        emit finished();
    }
    QUrl source() const { return m_source; }

private:
    void note(const QString &what) { m_log << QString::number(m_index) + ":" + what; }
    int m_index;
    QStringList &m_log;
    QUrl m_source;
    bool m_playing = false;
};

// Whether a library whose path contains `name` is loaded in this process.
bool loadedHere(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// The sound module the program finds in the build tree.
QString builtModule()
{
    return keyloom::soundModuleCandidates(QStringLiteral(KEYLOOM_PROGRAM_DIR)).constFirst();
}

struct Fixture
{
    TestModules modules;
    ControllerState state;
    QStringList log;
    int created = 0;
    SoundEffects sound{state, [this](QObject *parent) { return new LoggingPlayer(created++, log, parent); }};

    LoggingPlayer *player(int index) const { return static_cast<LoggingPlayer *>(sound.player(index)); }
};

} // namespace

class tst_Sound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void indexAboveFourIgnored_data();
    void indexAboveFourIgnored();
    void playIndex_data();
    void playIndex();
    void disabledBlocksIndexButNotBackground();
    void endOfPlayerStartsBackground_data();
    void endOfPlayerStartsBackground();
    void startSoundThenEndlessBackground();
    void clearAllStopsAllAndBackgroundStaysOff();
    // Before any other test plays a real sound.
    void firstSoundLoadsTheModule();
    void withoutModuleSilence_data();
    void withoutModuleSilence();
    void controllerForwards();

    void realPlayerNeverBlocksOrFails_data();
    void realPlayerNeverBlocksOrFails();
    void realPlayerClearedIsNotFinished();
    void realPlayerEndsAfterItsSound_data();
    void realPlayerEndsAfterItsSound();
    void realStartSoundLeadsToEndlessBackground();
};

void tst_Sound::initTestCase()
{
    // The sound players' own code needs nothing of the media library: it comes with the
    // sound module, at the first sound.
    QVERIFY(!loadedHere(QStringLiteral("libQt6Multimedia")));
    QVERIFY2(QFileInfo(builtModule()).isFile(), qPrintable(builtModule()));
}

void tst_Sound::indexAboveFourIgnored_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("5") << 5;
    QTest::newRow("6") << 6;
    QTest::newRow("255") << 255;
}

void tst_Sound::indexAboveFourIgnored()
{
    QFETCH(int, index);
    Fixture f;
    f.sound.playMedia_Index(uchar(index));
    QCOMPARE(f.log, QStringList());
}

void tst_Sound::playIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("0: background") << 0 << QStringList({"0:source 00.mp3", "0:play"});
    for (int i = 1; i <= 4; ++i) {
        const QString k = QString::number(i);
        QTest::addRow("%d", i) << i
                               << QStringList({k + ":stop", k + ":source ", k + ":source 0" + k + ".wav", k + ":play"});
    }
}

void tst_Sound::playIndex()
{
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    Fixture f;
    f.sound.playMedia_Index(uchar(index));
    QCOMPARE(f.log, expected);
    // The URL names the shipped file beside the program, whatever the current directory
    // becomes later.
    const QUrl url = f.player(index)->source();
    QVERIFY(url.isLocalFile());
    QVERIFY(QFileInfo(url.toLocalFile()).isAbsolute());
    QVERIFY2(QFileInfo::exists(url.toLocalFile()), qPrintable(url.toLocalFile()));
}

void tst_Sound::disabledBlocksIndexButNotBackground()
{
    Fixture f;
    QVERIFY(f.state.audioEnabled);
    f.sound.playMedia_Index(3);
    f.log.clear();
    f.sound.setEnableAudio(false);
    QVERIFY(!f.state.audioEnabled);
    QCOMPARE(f.log, QStringList()); // switching off alone stops nothing
    for (int i = 0; i <= 4; ++i)
        f.sound.playMedia_Index(uchar(i));
    QCOMPARE(f.log, QStringList());
    f.sound.playMedia_Background();
    QCOMPARE(f.log, QStringList({"0:source 00.mp3", "0:play"}));

    f.log.clear();
    f.sound.setEnableAudio(true);
    f.sound.playMedia_Index(4);
    QCOMPARE(f.log.last(), QString("4:play"));
}

void tst_Sound::endOfPlayerStartsBackground_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("startsBackground");
    QTest::newRow("0, the background itself: loops") << 0 << true;
    QTest::newRow("1, the start sound") << 1 << true;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("4") << 4 << false;
}

void tst_Sound::endOfPlayerStartsBackground()
{
    QFETCH(int, index);
    QFETCH(bool, startsBackground);
    Fixture f;
    f.sound.playMedia_Index(uchar(index));
    // Switching sound off while a sound plays does not keep its end from starting the
    // background: only clearing does.
    f.sound.setEnableAudio(false);
    f.log.clear();
    f.player(index)->reachEnd();
    QCOMPARE(f.log, startsBackground ? QStringList({"0:source 00.mp3", "0:play"}) : QStringList());
}

void tst_Sound::startSoundThenEndlessBackground()
{
    Fixture f;
    f.sound.playMedia_Index(1);
    f.sound.playMedia_Index(2); // a click over it on its own player
    f.log.clear();
    f.player(2)->reachEnd();
    f.player(1)->reachEnd();
    for (int i = 0; i < 3; ++i)
        f.player(0)->reachEnd();
    QCOMPARE(f.log.count("0:play"), 4);
    QCOMPARE(f.log.filter(QRegularExpression("^[1-4]:")), QStringList());
}

void tst_Sound::clearAllStopsAllAndBackgroundStaysOff()
{
    Fixture f;
    for (int i = 0; i <= 4; ++i)
        f.sound.playMedia_Index(uchar(i));
    f.log.clear();
    f.sound.clearAllMedia();
    QStringList expected;
    for (int i = 0; i <= 4; ++i)
        expected << QString::number(i) + ":stop" << QString::number(i) + ":source ";
    QCOMPARE(f.log, expected);

    f.log.clear();
    for (int i = 0; i <= 4; ++i)
        f.player(i)->reachEnd();
    QCOMPARE(f.log, QStringList());
}

void tst_Sound::firstSoundLoadsTheModule()
{
    TestModules modules;
    ControllerState state;
    SoundEffects sound(state);
    QSignalSpy finished(sound.player(4), &SoundPlayer::finished);
    // A sound asked for while sound is off plays nothing: the media library is not loaded.
    // (A sound started and cleared at once still reaches the sound thread, which loads it.)
    sound.setEnableAudio(false);
    sound.playMedia_Index(4);
    sound.playMedia_Index(2);
    QVERIFY(!loadedHere(QFileInfo(builtModule()).fileName()));
    QVERIFY(!loadedHere(QStringLiteral("libQt6Multimedia")));

    // Found where the program looks for it in the build tree: beside the program.
    sound.setEnableAudio(true);
    sound.playMedia_Index(4);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(loadedHere(QFileInfo(builtModule()).canonicalFilePath()));
    QVERIFY(loadedHere(QStringLiteral("libQt6Multimedia")));
}

void tst_Sound::withoutModuleSilence_data()
{
    QTest::addColumn<QByteArray>("moduleFile"); // empty: none
    QTest::newRow("no module") << QByteArray();
    QTest::newRow("not a library") << QByteArray("this is no sound module\n");
}

void tst_Sound::withoutModuleSilence()
{
    // A program whose sound module cannot be loaded plays on in silence: it warns once,
    // no sound ends (so the background loop is not started) and nothing crashes.
    QFETCH(QByteArray, moduleFile);
    TestModules modules;
    QTemporaryDir programFolder;
    QVERIFY(programFolder.isValid());
    if (!moduleFile.isEmpty()) {
        QFile file(QDir(programFolder.path()).filePath(QFileInfo(builtModule()).fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(moduleFile), moduleFile.size());
    }
    keyloom::setSoundModuleFolder(programFolder.path());
    const QRegularExpression warning(QStringLiteral("^sound: no sound module"));
    QTest::ignoreMessage(QtWarningMsg, warning);
    QTest::failOnWarning(warning);

    ControllerState state;
    SoundEffects sound(state);
    QList<MediaSoundPlayer *> players;
    QList<QSharedPointer<QSignalSpy>> finished;
    for (int i = 0; i < SoundEffects::playerCount; ++i) {
        players << static_cast<MediaSoundPlayer *>(sound.player(i));
        finished << QSharedPointer<QSignalSpy>::create(players.last(), &SoundPlayer::finished);
    }
    sound.playMedia_Index(1); // the start sound: its end would start the background
    sound.playMedia_Index(4);
    QTRY_VERIFY_WITH_TIMEOUT(!players[1]->isPlaying() && !players[4]->isPlaying(), 10000);
    sound.playMedia_Index(3); // searched once: no second warning
    QTRY_VERIFY_WITH_TIMEOUT(!players[3]->isPlaying(), 10000);
    // Longer than the start sound (1.18 s).
    QTest::qWait(1500);
    for (int i = 0; i < SoundEffects::playerCount; ++i)
        QCOMPARE(finished[i]->size(), 0);
    QCOMPARE(sound.timesStarted(0), 0);
    QVERIFY(!players[0]->isPlaying());
    sound.clearAllMedia();
}

void tst_Sound::controllerForwards()
{
    TestModules modules;
    myQQuickView view;
    view.setEnableAudio(false);
    QVERIFY(!view.state().audioEnabled);
    view.playMedia_Index(1);
    auto *player = qobject_cast<MediaSoundPlayer *>(view.sound().player(1));
    QVERIFY(player); // the program uses the real players
    // Blocked: nothing was given to play, so nothing of the media library was made.
    QVERIFY(!player->hasVoice());
    view.setEnableAudio(true);
    view.playMedia_Index(1);
    QVERIFY(player->hasVoice());
    QCOMPARE(player->source(), SoundEffects::soundUrl(1));
    QVERIFY(player->isPlaying());
    view.clearAllMedia();
    QVERIFY(player->source().isEmpty());
    QVERIFY(!player->isPlaying());
    view.playMedia_Background();
    auto *background = static_cast<MediaSoundPlayer *>(view.sound().player(0));
    QCOMPARE(background->source(), SoundEffects::soundUrl(0));
    QVERIFY(background->isPlaying());
    view.clearAllMedia();
}

void tst_Sound::realPlayerNeverBlocksOrFails_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("shipped click") << "media/04.wav";
    QTest::newRow("missing file") << "media/none.wav";
    QTest::newRow("not a sound") << "setting/apConfig.bin";
}

void tst_Sound::realPlayerNeverBlocksOrFails()
{
    // Whatever the machine has (no audio device here, often), playing returns at once and
    // nothing reports an end that did not happen.
    QFETCH(QString, file);
    TestModules modules;
    MediaSoundPlayer player;
    QSignalSpy finished(&player, &SoundPlayer::finished);
    QElapsedTimer timer;
    timer.start();
    player.setSource(QUrl::fromLocalFile(modules.path(file)));
    player.play();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    // Played to its end or found unplayable, the player rests.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    QTest::qWait(300);
    // A shipped sound ends once (also in silence, without an audio device); a file that
    // cannot be played never ends.
    QCOMPARE(finished.size(), file == "media/04.wav" ? 1 : 0);
    player.stop();
    player.setSource(QUrl());
}

void tst_Sound::realPlayerClearedIsNotFinished()
{
    TestModules modules;
    ControllerState state;
    SoundEffects sound(state);
    auto *start = static_cast<MediaSoundPlayer *>(sound.player(1));
    auto *background = static_cast<MediaSoundPlayer *>(sound.player(0));
    QSignalSpy finished(start, &SoundPlayer::finished);
    sound.playMedia_Index(1);
    sound.clearAllMedia();
    // Longer than the start sound: had clearing counted as its end, the background would
    // have been started again.
    QTest::qWait(1500);
    QCOMPARE(finished.size(), 0);
    // Never given a sound, the background player made nothing.
    QVERIFY(!background->hasVoice());
    QVERIFY(!start->isPlaying());
    QCOMPARE(sound.timesStarted(0), 0);
}

void tst_Sound::realPlayerEndsAfterItsSound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<int>("minimumMs");
    // The start sound lasts 1.18 s.
    QTest::newRow("start sound") << "media/01.wav" << QString() << 1100;
    QTest::newRow("click") << "media/04.wav" << QString() << 0;
    // Decoded once and kept, but a file changed since is decoded again.
    QTest::newRow("click replaced by the start sound") << "media/04.wav" << "media/01.wav" << 1100;
}

void tst_Sound::realPlayerEndsAfterItsSound()
{
    QFETCH(QString, file);
    QFETCH(QString, changedTo);
    QFETCH(int, minimumMs);
    TestModules modules;
    MediaSoundPlayer player;
    QSignalSpy finished(&player, &SoundPlayer::finished);
    player.setSource(QUrl::fromLocalFile(modules.path(file)));
    if (!changedTo.isEmpty()) {
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        finished.clear();
        QVERIFY(modules.write(file, modules.read(changedTo)));
    }
    QElapsedTimer timer;
    timer.start();
    player.play();
    QVERIFY(player.isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY2(timer.elapsed() >= minimumMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!player.isPlaying());
    // Ended means ended: no second report.
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
}

void tst_Sound::realStartSoundLeadsToEndlessBackground()
{
    // The whole chain on the real players: the start sound's end starts the background,
    // whose end starts it again; clearing ends the chain.
    TestModules modules;
    ControllerState state;
    SoundEffects sound(state);
    auto *background = static_cast<MediaSoundPlayer *>(sound.player(0));
    QElapsedTimer timer;
    timer.start();
    sound.playMedia_Index(1);
    QTRY_COMPARE_WITH_TIMEOUT(sound.timesStarted(0), 1, 15000);
    QVERIFY2(timer.elapsed() >= 1100, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(background->isPlaying());
    // A shorter loop than the shipped one, so that it comes round within the test.
    QVERIFY(modules.write("media/00.mp3", modules.read("media/02.wav")));
    sound.clearAllMedia();
    sound.playMedia_Background();
    QTRY_VERIFY_WITH_TIMEOUT(sound.timesStarted(0) >= 4, 15000);
    sound.clearAllMedia();
    const int started = sound.timesStarted(0);
    QTest::qWait(300);
    QCOMPARE(sound.timesStarted(0), started);
    QVERIFY(!background->isPlaying());
}

QTEST_MAIN(tst_Sound)
#include "tst_sound.moc"
