#include "controller/ControllerState.h"
#include "controller/EffectControler.h"
#include "controller/HardwareDefinition.h"
#include "controller/LegendLayer.h"
#include "controller/PreviewTypes.h"
#include "support/TestModules.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTest>

// The preview's keyboard picture (Model_Color_V6 from the resource tree) built from the
// shipped hardware definition and skin, with key presses given as usage codes the way the
// input capture delivers them.
class tst_PreviewModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buildsShippedKeyboard();
    void shippedScripts();
    void shippedVortexCentre();
    void lightOnPress();
    void laserRunsAlongTheRow();
    void rippleSpreads();
    void legendsShowTheEffect();
    void redrawsAtMostOncePerFrame();
    void backdropCopyLooksTheSame_data();
    void backdropCopyLooksTheSame();

private:
    QQuickItem *model() const { return m_view->rootObject(); }
    EffectControler *effect() const
    {
        return qvariant_cast<EffectControler *>(model()->property("effectControler"));
    }
    // Record number of the key with this label (first match).
    int swIdOf(const QString &name) const;
    void press(int usbCode);

    std::unique_ptr<TestModules> m_modules;
    std::unique_ptr<QQuickView> m_view;
    QVariantList m_hwDef;
};

void tst_PreviewModel::initTestCase()
{
    qputenv("QT_QUICK_BACKEND", "software");
    registerPreviewTypes();
    m_modules = std::make_unique<TestModules>();
    QVERIFY(m_modules->isValid());
    ControllerState state;
    m_hwDef = HardwareDefinition(state).loadHWDef();
    QCOMPARE(m_hwDef.value(0).toInt(), 104);
}

void tst_PreviewModel::init()
{
    m_view = std::make_unique<QQuickView>();
    m_view->setColor(Qt::black);
    m_view->setResizeMode(QQuickView::SizeViewToRootObject);
    m_view->setSource(QUrl(QStringLiteral("qrc:/modules/qml/V6/Model_Color_V6.qml")));
    QCOMPARE(m_view->status(), QQuickView::Ready);
    QVERIFY(QMetaObject::invokeMethod(model(), "initUI", Q_ARG(QVariant, QVariant(m_hwDef))));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(effect());
}

void tst_PreviewModel::cleanup()
{
    m_view.reset();
}

int tst_PreviewModel::swIdOf(const QString &name) const
{
    for (int i = 0; i < m_hwDef.value(0).toInt(); ++i) {
        if (m_hwDef.value(2 + 6 * i + 3).toString() == name)
            return i;
    }
    return -1;
}

void tst_PreviewModel::press(int usbCode)
{
    QVERIFY(QMetaObject::invokeMethod(effect(), "detectKeyboard", Q_ARG(bool, true), Q_ARG(int, usbCode)));
}

void tst_PreviewModel::buildsShippedKeyboard()
{
    const QVariantList keys = model()->property("keys").toList();
    QCOMPARE(keys.size(), 104);
    const QVariantList getKey = model()->property("getKey").toList();
    QCOMPARE(getKey.size(), 128);
    // Position 63 has no key: a placeholder.
    QCOMPARE(getKey[63].toMap().value("matrix").toInt(), -1);
    QCOMPARE(getKey[63].toMap().value("_R").toInt(), 0);
    auto *a = qvariant_cast<QQuickItem *>(getKey[48]);
    QVERIFY(a);
    QCOMPARE(a->property("name").toString(), QStringLiteral("A"));
    QCOMPARE(a->property("swId").toInt(), swIdOf("A"));
    QCOMPARE(a->x(), 63.0);
    QCOMPARE(a->width(), 28.0); // the face picture's size
    QCOMPARE(a->property("x0").toInt(), 77);
    QCOMPARE(a->property("y0").toInt(), 119);
    QCOMPARE(a->property("posYId").toInt(), 3);
    QCOMPARE(effect()->keyCount(), 104);
    QCOMPARE(model()->property("keysPosX").toList(), effect()->keysPosX());
    // Esc and ` share the smallest centre (24); the number pad's right column the largest.
    const QVariantList posX = effect()->keysPosX();
    QCOMPARE(posX.first().toInt(), 24 << 8 | 0);
    QCOMPARE(posX[1].toInt(), 24 << 8 | 16);
    QCOMPARE(posX.last().toInt(), 669 << 8 | 90);
}

void tst_PreviewModel::shippedScripts()
{
    const QStringList rows = effect()->rowLists();
    // The tall "+" and "Ent" keys are lower than half a key below their neighbours'
    // centres, so each opens the row under its own.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], QStringLiteral("015014013012011010009008007006005004003002001000"));
    QCOMPARE(rows[3], QStringLiteral("108062061060059058057056055054053052051050049048098"));
    QCOMPARE(rows[5], QStringLiteral("115109100079095094091090089088083082081080"));
    QList<int> script;
    for (const QVariant &v : effect()->rowScript())
        script << v.toInt();
    QCOMPARE(script.size(), 104 + 6);
    QCOMPARE(script.mid(0, 17), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1}));
    QCOMPARE(script.mid(script.size() - 15),
             (QList<int>{115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 83, 82, 81, 80, -1}));
    QCOMPARE(script.count(-1), 6);
    // Wave picture 1: Esc at the start (t 0), "-" of the number pad at the end (t 3),
    // G (centre 197) at t = 173 x 3 / 645.
    const QVariantList wave = effect()->wavePicture1();
    QCOMPARE(wave.size(), 3 * 128);
    QCOMPARE(wave.mid(0, 3), (QVariantList{255, 0, 0}));
    QCOMPARE(wave.mid(3 * 104, 3), (QVariantList{255, 0, 0}));
    QCOMPARE(wave.mid(3 * 52, 3), (QVariantList{49, 205, 0}));
    // Wave picture 2 at G: t = 173 x 4 / 645 = 1.0729: (0, 236, 18).
    QCOMPARE(effect()->wavePicture2().mid(3 * 52, 3), (QVariantList{0, 236, 18}));
}

void tst_PreviewModel::shippedVortexCentre()
{
    effect()->play(0x0B);
    // Centres of ";" (347, 119), "P" (339, 89), "[" (369, 89) and "'" (377, 119).
    QCOMPARE(effect()->engine().vortex().centreX, 358);
    QCOMPARE(effect()->engine().vortex().centreY, 104);
    // The ring grows from count 17 and is reset at count 44.
    for (int t = 0; t < 19; ++t)
        effect()->tick();
    QCOMPARE(effect()->engine().vortex().radius, 30);
    for (int t = 19; t < 45; ++t)
        effect()->tick();
    QCOMPARE(effect()->engine().vortex().radius, 0);
    QCOMPARE(effect()->count(), 0);
}

void tst_PreviewModel::lightOnPress()
{
    effect()->setPaletteIndex(1);
    effect()->play(0x03);
    const int a = swIdOf("A");
    QVERIFY(QMetaObject::invokeMethod(effect(), "detectKeyboard", Q_ARG(bool, false), Q_ARG(int, 4)));
    QCOMPARE(effect()->keyAlpha(a), 0);
    press(0xE8); // no key of the picture has it by default
    for (int k = 0; k < 104; ++k)
        QCOMPARE(effect()->keyAlpha(k), 0);
    press(4);
    QCOMPARE(effect()->keyAlpha(a), 255);
    QCOMPARE(effect()->keyColor(a), QColor(0, 255, 0));
    effect()->tick();
    QCOMPARE(effect()->keyAlpha(a), 255 - 9); // fade by 30: nearest(8.5)
}

void tst_PreviewModel::laserRunsAlongTheRow()
{
    effect()->play(0x05);
    press(4);
    effect()->tick();
    effect()->tick();
    QSet<int> lit;
    for (int k = 0; k < 104; ++k) {
        if (effect()->keyAlpha(k) > 0)
            lit << k;
    }
    QCOMPARE(lit, (QSet<int>{swIdOf("A"), swIdOf("S"), swIdOf("Caps")}));
    effect()->tick();
    QVERIFY(effect()->keyAlpha(swIdOf("D")) > 0);
    QCOMPARE(effect()->keyAlpha(swIdOf("Tab")), 0);
}

void tst_PreviewModel::rippleSpreads()
{
    effect()->play(0x09);
    press(4); // A, centre (77, 119)
    for (int t = 0; t < 4; ++t)
        effect()->tick();
    // Radius 45 on the fourth tick: keys 30 to 45 away light up.
    for (const QString &name : {QStringLiteral("Q"), QStringLiteral("W"), QStringLiteral("Z"), QStringLiteral("Caps")})
        QCOMPARE(effect()->keyAlpha(swIdOf(name)), 255);
    QCOMPARE(effect()->keyAlpha(swIdOf("S")), 255); // 30 away: on the ring at radius 30 and 45
    QCOMPARE(effect()->keyAlpha(swIdOf("A")), 203);
    QCOMPARE(effect()->keyAlpha(swIdOf("X")), 0);
    QCOMPARE(effect()->keyAlpha(swIdOf("D")), 0);
}

void tst_PreviewModel::legendsShowTheEffect()
{
    const QVariantList keys = model()->property("keys").toList();
    auto *key = qvariant_cast<QQuickItem *>(keys[swIdOf("W")]);
    const QRect rect = key->mapRectToScene(QRectF(0, 0, key->width(), key->height())).toRect();
    // Pixels of the legend: those that differ between brightness 7 and brightness 0.
    auto grab = [&] {
        auto *layer = model()->findChild<LegendLayer *>(QStringLiteral("previewLegends"));
        const int frames = layer->frames();
        layer->update();
        if (!QTest::qWaitFor([&] { return layer->frames() > frames; }, 5000))
            return QImage();
        return m_view->grabWindow().copy(rect);
    };
    effect()->setEffectIndex(0);
    effect()->setPaletteIndex(0);
    effect()->setBrightnessLV(0);
    const QImage dark = grab();
    effect()->setBrightnessLV(7);
    const QImage red = grab();
    effect()->setPaletteIndex(3);
    const QImage blue = grab();
    QVERIFY(!dark.isNull() && !red.isNull() && !blue.isNull());
    // Where the legend's glyphs are solid, red and then blue show plainly; nowhere does the
    // red legend add blue or the blue one red.
    int solid = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QColor d = dark.pixelColor(x, y), r = red.pixelColor(x, y), b = blue.pixelColor(x, y);
            QVERIFY(r.blue() <= d.blue());
            QVERIFY(b.red() <= d.red());
            if (r.red() > d.red() + 60 && b.blue() > d.blue() + 60)
                ++solid;
        }
    }
    QVERIFY2(solid > 10, "the legend W is not drawn");
    // For a look at the picture: KEYLOOM_SCREENSHOT_DIR=folder.
    const QString shots = qEnvironmentVariable("KEYLOOM_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        m_view->grabWindow().save(shots + QStringLiteral("/preview-static-blue.png"));
}

void tst_PreviewModel::redrawsAtMostOncePerFrame()
{
    auto *layer = model()->findChild<LegendLayer *>(QStringLiteral("previewLegends"));
    QVERIFY(layer);
    QCOMPARE(layer->frameInterval(), 33);
    effect()->setEffectIndex(0x06);
    effect()->setSpeedLV(1); // 7 ms ticks
    QSignalSpy ticks(effect(), &EffectControler::stepped);
    QElapsedTimer clock;
    clock.start();
    const int frames = layer->frames();
    effect()->play(0x06);
    QTest::qWait(700);
    const qint64 elapsed = clock.elapsed();
    const int drawn = layer->frames() - frames;
    QVERIFY(drawn >= 1);
    QVERIFY2(drawn <= elapsed / 33 + 2, qPrintable(QStringLiteral("%1 frames in %2 ms").arg(drawn).arg(elapsed)));
    QVERIFY(ticks.count() > drawn);
}

void tst_PreviewModel::backdropCopyLooksTheSame_data()
{
    QTest::addColumn<bool>("holed");     // the page's picture has a transparent hole under keys
    QTest::addColumn<QString>("change"); // made while the preview is on show
    QTest::addColumn<bool>("opaque");    // the layer then covers what is beneath it
    QTest::newRow("opaque picture") << false << QString() << true;
    QTest::newRow("hole under the keys") << true << QString() << false;
    QTest::newRow("page moved") << false << QStringLiteral("pageMoved") << true;
    QTest::newRow("page half transparent") << false << QStringLiteral("pageDimmed") << false;
    QTest::newRow("picture hidden") << false << QStringLiteral("pictureHidden") << false;
    QTest::newRow("picture half a pixel off") << false << QStringLiteral("pictureHalfPixel") << false;
}

// The keyboard picture on a page whose own picture lies beneath it, in a view that redraws
// only what changed: with the picture given as the layer's backdrop, every frame looks as
// without it, whether the layer takes the copy (opaque) or cannot (translucent).
void tst_PreviewModel::backdropCopyLooksTheSame()
{
    QFETCH(bool, holed);
    QFETCH(QString, change);
    QFETCH(bool, opaque);
    // A picture whose every pixel differs from its neighbours, so a misplaced copy shows.
    QImage picture(740, 290, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 13) % 256));
    }
    if (holed) {
        QPainter p(&picture);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(300, 120, 40, 40), Qt::transparent);
    }
    QVERIFY(picture.save(m_modules->base() + QStringLiteral("/backdrop.png")));
    QFile scene(m_modules->base() + QStringLiteral("/scene.qml"));
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.write(R"(import QtQuick
import "qrc:/modules/qml/V6"
Rectangle {
    id: root
    width: 800
    height: 320
    color: "#203040"
    property bool withBackdrop: true
    Item {
        objectName: "page"
        x: 8
        y: 6
        Image { id: picture; objectName: "picture"; source: "file:backdrop.png" }
        Model_Color_V6 {
            objectName: "model"
            x: 23
            y: 31
            backdrop: root.withBackdrop ? picture : null
        }
    }
})");
    scene.close();

    QQuickWidget view;
    view.setSource(QUrl::fromLocalFile(scene.fileName()));
    QCOMPARE(view.status(), QQuickWidget::Ready);
    QObject *root = view.rootObject();
    auto *model = root->findChild<QQuickItem *>(QStringLiteral("model"));
    QVERIFY(QMetaObject::invokeMethod(model, "initUI", Q_ARG(QVariant, QVariant(m_hwDef))));
    auto *layer = model->findChild<LegendLayer *>(QStringLiteral("previewLegends"));
    auto *engine = qvariant_cast<EffectControler *>(model->property("effectControler"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto frame = [&] {
        const int frames = layer->frames();
        layer->update();
        return QTest::qWaitFor([&] { return layer->frames() > frames; }, 5000);
    };
    // Legends redrawn in place several times around the change, then the window as drawn.
    auto play = [&] {
        engine->setEffectIndex(0);
        engine->setBrightnessLV(7);
        engine->setPaletteIndex(0);
        engine->play(0);
        if (!frame())
            return QImage();
        engine->setPaletteIndex(3);
        if (!frame())
            return QImage();
        QQuickItem *page = root->findChild<QQuickItem *>(QStringLiteral("page"));
        QQuickItem *backdrop = root->findChild<QQuickItem *>(QStringLiteral("picture"));
        if (change == QLatin1String("pageMoved"))
            page->setX(48);
        else if (change == QLatin1String("pageDimmed"))
            page->setOpacity(0.5);
        else if (change == QLatin1String("pictureHidden"))
            backdrop->setVisible(false);
        else if (change == QLatin1String("pictureHalfPixel"))
            backdrop->setX(0.5);
        if (!frame())
            return QImage();
        engine->setPaletteIndex(5);
        engine->setBrightnessLV(4);
        if (!frame())
            return QImage();
        return view.grabFramebuffer();
    };
    const QImage withCopy = play();
    QVERIFY(!withCopy.isNull());
    QCOMPARE(layer->isOpaque(), opaque);

    // The same without the backdrop, from where the view started.
    root->setProperty("withBackdrop", false);
    root->findChild<QQuickItem *>(QStringLiteral("page"))->setX(8);
    root->findChild<QQuickItem *>(QStringLiteral("page"))->setOpacity(1);
    root->findChild<QQuickItem *>(QStringLiteral("picture"))->setVisible(true);
    root->findChild<QQuickItem *>(QStringLiteral("picture"))->setX(0);
    const QImage without = play();
    QVERIFY(!without.isNull());
    QVERIFY(!layer->isOpaque());
    QCOMPARE(withCopy.size(), without.size());
    int differing = 0;
    for (int y = 0; y < without.height(); ++y) {
        for (int x = 0; x < without.width(); ++x)
            differing += withCopy.pixel(x, y) != without.pixel(x, y);
    }
    QCOMPARE(differing, 0);
}

QTEST_MAIN(tst_PreviewModel)
#include "tst_previewmodel.moc"
