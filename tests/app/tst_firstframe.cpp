// The program's start with a stored configuration: every frame that shows the interface
// shows the stored look, and the sound service plays only what the stored sound switch
// allows. The frames drawn are recorded as the view paints them.
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

class tst_FirstFrame : public QObject
{
    Q_OBJECT
private slots:
    void storedLookFromFirstFrame_data();
    void storedLookFromFirstFrame();
    void visibleFrameWithoutDelay();
};

namespace {

// What one painted frame showed.
struct Frame
{
    bool rootVisible = false;
    int skin = 0;
    int textSize = 0;
    QString languageLabel; // string 29
    bool audioEnabled = true;
};

class FrameRecorder : public QObject
{
public:
    FrameRecorder(myQQuickView *view)
        : m_view(view)
    {
        view->installEventFilter(this);
    }

    QList<Frame> frames;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QQuickItem *root = m_view->rootObject();
            Frame frame;
            frame.rootVisible = root->isVisible();
            frame.skin = root->property("skin_No").toInt();
            frame.textSize = root->property("globalSetting_size").toInt();
            frame.languageLabel = root->property("globalSetting_stringList").toStringList().value(29);
            frame.audioEnabled = m_view->state().audioEnabled;
            frames.append(frame);
        }
        return false;
    }

private:
    myQQuickView *m_view;
};

// The shipped configuration file with some entries replaced.
void storeConfig(const TestModules &modules, const QMap<int, QVariant> &changes, const QString &languageCode)
{
    QSettings config(modules.path("setting/apConfig.bin"), QSettings::IniFormat);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        config.setValue("common/" + QString::number(it.key()), it.value());
    config.setValue("common/languageCode", languageCode);
}

} // namespace

void tst_FirstFrame::storedLookFromFirstFrame_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("sound");        // 0 on, 1 off
    QTest::addColumn<QString>("language"); // code
    QTest::addColumn<int>("textSize");     // 0 normal, 1 larger
    QTest::addColumn<QString>("label");    // string 29 in that language
    QTest::addColumn<int>("startSounds");  // times the start sound is played

    QTest::newRow("skin 2, sound off, German, larger text") << 2 << 1 << "042000" << 1 << "SPRACHE" << 0;
    QTest::newRow("skin 1, sound on, Chinese (Simplified)") << 1 << 0 << "025044" << 0 << "语言" << 1;
}

void tst_FirstFrame::storedLookFromFirstFrame()
{
    QFETCH(int, skin);
    QFETCH(int, sound);
    QFETCH(QString, language);
    QFETCH(int, textSize);
    QFETCH(QString, label);
    QFETCH(int, startSounds);

    TestModules modules;
    // The position is stale on purpose: the stored code decides.
    storeConfig(modules, {{1, skin}, {2, sound}, {3, 1}, {4, 0}, {7, textSize}}, language);

    Widget window;
    myQQuickView *view = window.uiControler->view;
    QQuickItem *root = view->rootObject();
    QVERIFY(root);
    FrameRecorder recorder(view);
    window.checkDevice();
    window.showNormal();
    window.beginStartup();

    // The start-up animation runs to its end: the menus are in and the page area shows.
    // Built once the first frames are on screen.
    QQuickItem *pageArea = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((pageArea = root->findChild<QQuickItem *>("pageArea")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageArea->isVisible(), 10000);
    view->update();
    const int framesBefore = int(recorder.frames.size());
    QTRY_VERIFY(recorder.frames.size() > framesBefore);

    int shown = 0;
    for (const Frame &frame : recorder.frames) {
        if (!frame.rootVisible)
            continue;
        ++shown;
        QCOMPARE(frame.skin, skin);
        QCOMPARE(frame.textSize, textSize == 1 ? 12 : 11);
        QCOMPARE(frame.languageLabel, label);
        QCOMPARE(frame.audioEnabled, sound == 0);
    }
    QVERIFY(shown > 0);

    const SoundEffects &sounds = view->sound();
    QCOMPARE(sounds.timesStarted(1), startSounds);
    // Sound 0 follows only when the start sound plays to its end; nothing else plays.
    for (int i = 2; i < SoundEffects::playerCount; ++i)
        QCOMPARE(sounds.timesStarted(i), 0);
    if (startSounds == 0)
        QCOMPARE(sounds.timesStarted(0), 0);

    // The finished start, for whoever wants to look at it.
    const QString shots = qEnvironmentVariable("KEYLOOM_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        const QImage image = view->grabFramebuffer();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(shots).filePath(QString("first-start-%1.png").arg(language))));
    }
}

// The first frame that shows the interface is rendered as soon as the start-up makes the
// root visible: only posted events are delivered here, no timer fires, and yet the visible
// root is rendered. A frame held back for the view's next batch of changes (a timer) would
// leave the window empty for that long at every start.
void tst_FirstFrame::visibleFrameWithoutDelay()
{
    TestModules modules;
    Widget window;
    myQQuickView *view = window.uiControler->view;
    QQuickItem *root = view->rootObject();
    QVERIFY(root);
    int visibleRenders = 0;
    connect(view->quickWindow(), &QQuickWindow::afterRendering, this,
            [&] { visibleRenders += root->isVisible() ? 1 : 0; }, Qt::DirectConnection);
    window.checkDevice();
    window.showNormal();
    window.beginStartup();

    for (int pass = 0; pass < 10 && visibleRenders == 0; ++pass)
        QCoreApplication::sendPostedEvents();
    QVERIFY(root->isVisible());
    QCOMPARE(visibleRenders, 1);
}

QTEST_MAIN(tst_FirstFrame)
#include "tst_firstframe.moc"
