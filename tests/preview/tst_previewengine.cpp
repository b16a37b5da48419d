#include "controller/EffectControler.h"
#include "controller/PreviewEngine.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The lighting preview's rules checked against values worked out by hand for a small
// keyboard. Fixture (x, y, size; matrix position; default code):
//
//   row 0:  k1 (0,0)  m1 c5    k0 (32,0)  m3 c4    k2 (64,2)  m4 c6     (28 x 28 each)
//   row 1:  k3 (10,40, 56 x 28) m0 c7              k4 (54,40) m2 c8
//   row 2:  k5 (20,80) m5 c9
//
// Seven matrix positions (6 has no key). Centres x: k1 14, k5 34, k3 38, k0 46, k4 68,
// k2 78, so the wave span is 64 and every wave position is an exact binary fraction.
namespace {

using Rgb = PreviewEngine::Rgb;

const Rgb R{255, 0, 0}, G{0, 255, 0}, Y{255, 255, 0}, B{0, 0, 255}, C{0, 255, 255}, M{255, 0, 255},
    W{255, 255, 255};

QList<PreviewKey> fixtureKeys()
{
    return {
        {0, 3, 32, 0, 28, 28, 4},
        {1, 1, 0, 0, 28, 28, 5},
        {2, 4, 64, 2, 28, 28, 6},
        {3, 0, 10, 40, 56, 28, 7},
        {4, 2, 54, 40, 28, 28, 8},
        {5, 5, 20, 80, 28, 28, 9},
    };
}
constexpr int kFixtureMatrix = 7;

// Brightness 5: bind alpha 45 + 150 = 195, a pressed key 182. Palette index 3 (blue) or
// loop.
void setUp(PreviewEngine &e, bool loop)
{
    e.setKeys(fixtureKeys(), kFixtureMatrix);
    e.buildScripts();
    e.brightnessLV = 5;
    e.paletteIndex = loop ? 7 : 3;
}

struct Shown
{
    Rgb colour;
    double alpha;
};
using Six = std::array<Shown, 6>;

} // namespace

Q_DECLARE_METATYPE(Six)

class tst_PreviewEngine : public QObject
{
    Q_OBJECT
private slots:
    void fixtureScripts();
    void wavePictures();
    void effectsAfterTicks_data();
    void effectsAfterTicks();
    void userPicture();
    void intervals_data();
    void intervals();
    void unknownEffectsPlayStatic_data();
    void unknownEffectsPlayStatic();
    void staticLoopStepsThroughPalette();
    void breathingCycle();
    void unknownKeyStartsNothing();
    void fourthRippleReplacesOldest();
    void laserEndsAndClearsAllLasers();
    void brightnessZeroShowsNothing_data();
    void brightnessZeroShowsNothing();
    void rainIsSeeded();
    void rowSweepWithoutKeys();
    void tmrTriggedBeforeTick_data();
    void tmrTriggedBeforeTick();
    void oneTimerAtATime();
    void releasesAndUnknownCodesAreIgnored();
};

void tst_PreviewEngine::fixtureScripts()
{
    PreviewEngine e;
    setUp(e, false);
    const PreviewScripts &s = e.scripts();
    QCOMPARE(s.keysPosX, (QList<int>{14 * 256 + 1, 34 * 256 + 5, 38 * 256 + 3, 46 * 256 + 0, 68 * 256 + 4, 78 * 256 + 2}));
    QCOMPARE(s.keysPosY, (QList<int>{14 * 256 + 0, 14 * 256 + 1, 16 * 256 + 2, 54 * 256 + 3, 54 * 256 + 4, 94 * 256 + 5}));
    // Row 0 left to right, row 1 right to left, row 2 left to right; -1 after each row.
    QCOMPARE(s.rowScript, (QList<int>{1, 3, 4, -1, 2, 0, -1, 5, -1}));
    QCOMPARE(s.rowLists, (QStringList{"004003001", "002000", "005"}));
    QCOMPARE(s.posYId, (QList<int>{0, 0, 0, 1, 1, 2}));
}

void tst_PreviewEngine::wavePictures()
{
    PreviewEngine e;
    setUp(e, false);
    // Picture 1, t = 3 dx / 64: m0 t 1.125, m1 0, m2 2.53125, m3 1.5, m4 3, m5 0.9375.
    QCOMPARE(e.scripts().wavePicture1, (QList<int>{0, 223, 31, 255, 0, 0, 135, 0, 119, 0, 127, 127,
                                                   255, 0, 0, 15, 239, 0, 0, 0, 0}));
    // Picture 2, t = dx / 16: m0 1.5, m1 0, m2 3.375, m3 2, m4 4, m5 1.25.
    QCOMPARE(e.scripts().wavePicture2, (QList<int>{0, 127, 127, 255, 0, 0, 95, 159, 0, 0, 0, 255,
                                                   255, 0, 0, 0, 191, 63, 0, 0, 0}));
}

void tst_PreviewEngine::effectsAfterTicks_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("direct");
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QList<double>>("randoms");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<Six>("shown");

    const QList<int> none;
    const double breath = 3 * 5 * 5 / 7.0;
    auto all = [](Rgb c, double a) { return Six{{{c, a}, {c, a}, {c, a}, {c, a}, {c, a}, {c, a}}}; };

    QTest::newRow("static") << 0x00 << false << 1 << none << QList<double>() << 2 << all(B, 195);
    QTest::newRow("static loop") << 0x00 << true << 1 << none << QList<double>() << 2 << all(Y, 195);
    QTest::newRow("breathing") << 0x01 << false << 1 << none << QList<double>() << 3 << all(B, breath);
    QTest::newRow("breathing loop") << 0x01 << true << 1 << none << QList<double>() << 3 << all(R, breath);
    // Entries 1, 3, 4, (row end) 2 lit in turn, each fading by 10 a tick.
    QTest::newRow("row sweep") << 0x02 << false << 1 << none << QList<double>() << 4
                               << Six{{{B, 175}, {B, 165}, {B, 185}, {W, 0}, {B, 195}, {W, 0}}};
    QTest::newRow("row sweep loop") << 0x02 << true << 1 << none << QList<double>() << 4
                                    << Six{{{R, 175}, {R, 165}, {R, 185}, {W, 0}, {G, 195}, {W, 0}}};
    // k3 and k5 pressed (182), then two fades by 7.
    QTest::newRow("light on press") << 0x03 << false << 1 << QList<int>{7, 9} << QList<double>() << 2
                                    << Six{{{W, 0}, {W, 0}, {W, 0}, {B, 168}, {W, 0}, {B, 168}}};
    QTest::newRow("light on press loop") << 0x03 << true << 1 << QList<int>{7, 9} << QList<double>() << 2
                                         << Six{{{W, 0}, {W, 0}, {W, 0}, {R, 168}, {W, 0}, {G, 168}}};
    // Third tick at count 2: two fifths of the way from palette colour swId to the next.
    const Six cycled{{{{153, 102, 0}, 195}, {{102, 255, 0}, 195}, {{153, 153, 102}, 195},
                      {{0, 102, 255}, 195}, {{102, 153, 255}, 195}, {{255, 102, 255}, 195}}};
    QTest::newRow("colour cycling") << 0x04 << false << 1 << none << QList<double>() << 3 << cycled;
    QTest::newRow("colour cycling loop") << 0x04 << true << 1 << none << QList<double>() << 3 << cycled;
    // k0 pressed: row list 4, 3, 1; the centre on the first tick, m4 and m1 on the second.
    QTest::newRow("laser") << 0x05 << false << 1 << QList<int>{4} << QList<double>() << 2
                           << Six{{{B, 182}, {B, 182}, {B, 182}, {W, 0}, {W, 0}, {W, 0}}};
    QTest::newRow("laser loop") << 0x05 << true << 1 << QList<int>{4} << QList<double>() << 2
                                << Six{{{R, 182}, {R, 182}, {R, 182}, {W, 0}, {W, 0}, {W, 0}}};
    QTest::newRow("laser ended") << 0x05 << false << 1 << QList<int>{4} << QList<double>() << 3
                                 << Six{{{B, 0}, {B, 0}, {B, 0}, {W, 0}, {W, 0}, {W, 0}}};
    // Wave picture 1 shifted twice to the right; k3's blue runs below 0 and is clamped.
    const Six waved{{{{0, 159, 95}, 195}, {{223, 0, 32}, 195}, {{223, 0, 32}, 195},
                     {{0, 255, 0}, 195}, {{103, 0, 151}, 195}, {{47, 207, 0}, 195}}};
    QTest::newRow("wave") << 0x06 << false << 1 << none << QList<double>() << 2 << waved;
    QTest::newRow("wave loop") << 0x06 << true << 3 << none << QList<double>() << 2 << waved;
    QTest::newRow("neon") << 0x07 << false << 1 << none << QList<double>() << 3 << all({246, 0, 9}, 195);
    QTest::newRow("neon loop") << 0x07 << true << 1 << none << QList<double>() << 3 << all({246, 0, 9}, 195);
    // Drops on records floor(r x 5): 0, 2, 4; each fades by 3 a tick.
    QTest::newRow("rain") << 0x08 << false << 1 << none << QList<double>{0.1, 0.5, 0.99} << 3
                          << Six{{{B, 189}, {W, 0}, {B, 192}, {W, 0}, {B, 195}, {W, 0}}};
    QTest::newRow("rain loop") << 0x08 << true << 1 << none << QList<double>{0.1, 0.5, 0.99} << 3
                               << Six{{{R, 189}, {W, 0}, {G, 192}, {W, 0}, {Y, 195}, {W, 0}}};
    // k1 pressed: its own key lit at radius 0 and 15, then k0 (32 away) at radius 45.
    QTest::newRow("ripple") << 0x09 << false << 1 << QList<int>{5} << QList<double>() << 4
                            << Six{{{B, 195}, {B, 155}, {W, 0}, {W, 0}, {W, 0}, {W, 0}}};
    QTest::newRow("ripple loop") << 0x09 << true << 1 << QList<int>{5} << QList<double>() << 4
                                 << Six{{{Y, 195}, {G, 155}, {W, 0}, {W, 0}, {W, 0}, {W, 0}}};
    // Wave picture 2 shifted twice to the left.
    const Six waved2{{{{32, 0, 223}, 195}, {{223, 32, 0}, 195}, {{223, 32, 0}, 195},
                      {{0, 95, 159}, 195}, {{63, 191, 0}, 195}, {{0, 159, 95}, 195}}};
    QTest::newRow("wave 2") << 0x0A << false << 2 << none << QList<double>() << 2 << waved2;
    QTest::newRow("wave 2 loop") << 0x0A << true << 4 << none << QList<double>() << 2 << waved2;
    // Vortex lists: m0, m1, m2 on the first three ticks; fades by 28.
    QTest::newRow("vortex") << 0x0B << false << 1 << none << QList<double>() << 3
                            << Six{{{W, 0}, {B, 167}, {W, 0}, {B, 139}, {B, 195}, {W, 0}}};
    QTest::newRow("vortex loop") << 0x0B << true << 1 << none << QList<double>() << 3
                                 << Six{{{W, 0}, {G, 167}, {W, 0}, {R, 139}, {Y, 195}, {W, 0}}};
}

void tst_PreviewEngine::effectsAfterTicks()
{
    QFETCH(int, effect);
    QFETCH(bool, loop);
    QFETCH(int, direct);
    QFETCH(QList<int>, presses);
    QFETCH(QList<double>, randoms);
    QFETCH(int, ticks);
    QFETCH(Six, shown);

    PreviewEngine e;
    setUp(e, loop);
    e.directLV = direct;
    e.effectIndex = effect;
    qsizetype next = 0;
    e.setRandomSource([&] { return next < randoms.size() ? randoms[next++] : 0.0; });
    e.start(effect);
    for (int code : std::as_const(presses))
        QVERIFY(e.press(code));
    for (int t = 0; t < ticks; ++t)
        e.tick();
    for (int k = 0; k < 6; ++k) {
        const PreviewEngine::Legend l = e.legend(k);
        QVERIFY2(l.colour == shown[k].colour,
                 qPrintable(QStringLiteral("key %1: %2,%3,%4").arg(k).arg(l.colour.r).arg(l.colour.g).arg(l.colour.b)));
        QVERIFY2(qAbs(l.alpha - shown[k].alpha) < 1e-9,
                 qPrintable(QStringLiteral("key %1: alpha %2, expected %3").arg(k).arg(l.alpha).arg(shown[k].alpha)));
    }
}

void tst_PreviewEngine::userPicture()
{
    PreviewEngine e;
    setUp(e, false);
    // Picture 2: mode, then R = 10 m, G = 20 + m, B = 200 - m at matrix position m.
    QList<int> picture;
    for (int m = 0; m < kFixtureMatrix; ++m)
        picture << 0x10 << 10 * m << 20 + m << 200 - m;
    e.pictures[1] = picture;
    e.effectIndex = 0x34;
    e.start(0x34);
    e.tick();
    const Rgb expected[6] = {{30, 23, 197}, {10, 21, 199}, {40, 24, 196}, {0, 20, 200}, {20, 22, 198}, {50, 25, 195}};
    for (int k = 0; k < 6; ++k) {
        QVERIFY(e.legend(k).colour == expected[k]);
        QCOMPARE(e.legend(k).alpha, 195.0);
    }
    // Picture 1 is empty: black.
    e.effectIndex = 0x33;
    QVERIFY(e.legend(0).colour == (Rgb{0, 0, 0}));
    // Not an effect number: black, invisible.
    e.effectIndex = 0x38;
    QCOMPARE(e.legend(0).alpha, 0.0);
    e.effectIndex = -1;
    QCOMPARE(e.legend(0).alpha, 0.0);
}

void tst_PreviewEngine::intervals_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QList<int>>("ms");
    QTest::newRow("static") << 0x00 << QList<int>{600, 900, 1200, 1500, 1800, 2100, 2400};
    QTest::newRow("breathing") << 0x01 << QList<int>{16, 48, 64, 96, 112, 144, 160};
    QTest::newRow("row sweep") << 0x02 << QList<int>{10, 15, 20, 25, 30, 35, 40};
    QTest::newRow("light on press") << 0x03 << QList<int>{22, 66, 88, 132, 154, 198, 220};
    QTest::newRow("colour cycling") << 0x04 << QList<int>{15, 30, 45, 60, 75, 90, 105};
    QTest::newRow("laser") << 0x05 << QList<int>{10, 20, 25, 35, 40, 50, 55};
    QTest::newRow("wave") << 0x06 << QList<int>{7, 21, 28, 42, 49, 63, 70};
    QTest::newRow("neon") << 0x07 << QList<int>{15, 20, 25, 30, 35, 40, 45};
    QTest::newRow("rain") << 0x08 << QList<int>{30, 40, 50, 60, 70, 80, 90};
    QTest::newRow("ripple") << 0x09 << QList<int>{10, 20, 25, 35, 40, 50, 55};
    QTest::newRow("wave 2") << 0x0A << QList<int>{7, 21, 28, 42, 49, 63, 70};
    QTest::newRow("vortex") << 0x0B << QList<int>{10, 15, 20, 25, 30, 35, 40};
}

void tst_PreviewEngine::intervals()
{
    QFETCH(int, effect);
    QFETCH(QList<int>, ms);
    QCOMPARE(PreviewEngine::interval(effect, 0), 0);
    for (int speed = 1; speed <= 7; ++speed)
        QCOMPARE(PreviewEngine::interval(effect, speed), ms[speed - 1]);

    // The running timer follows the table; speed changes only the pace.
    EffectControler c;
    c.setKeys({}, 0);
    c.setSpeedLV(3);
    c.play(effect);
    QCOMPARE(c.interval(), ms[2]);
    QVERIFY(c.isRunning());
    c.setSpeedLV(7);
    QCOMPARE(c.interval(), ms[6]);
    QVERIFY(c.isRunning());
}

void tst_PreviewEngine::unknownEffectsPlayStatic_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("0x0C") << 0x0C;
    QTest::newRow("picture 0x33") << 0x33;
    QTest::newRow("picture 0x37") << 0x37;
}

void tst_PreviewEngine::unknownEffectsPlayStatic()
{
    QFETCH(int, index);
    PreviewEngine e;
    setUp(e, true);
    e.start(0x07);
    e.tick();
    QCOMPARE(e.count, 1);
    e.loopIndex = 4;
    e.start(index);
    QCOMPARE(e.playing(), 0);
    QCOMPARE(e.loopIndex, 0);
    QCOMPARE(e.count, 0);
    QCOMPARE(PreviewEngine::interval(index, 1), 600);
}

void tst_PreviewEngine::staticLoopStepsThroughPalette()
{
    PreviewEngine e;
    setUp(e, true);
    e.effectIndex = 0;
    e.start(0);
    const Rgb order[] = {R, G, Y, B, C, M, W, R, G};
    for (const Rgb &c : order) {
        QVERIFY(e.legend(3).colour == c);
        e.tick();
    }
    // Loop off: the palette colour of the index, whatever the ticks.
    e.paletteIndex = 5;
    for (int t = 0; t < 9; ++t) {
        QVERIFY(e.legend(0).colour == M);
        QCOMPARE(e.legend(0).alpha, 195.0);
        e.tick();
    }
}

void tst_PreviewEngine::breathingCycle()
{
    PreviewEngine e;
    setUp(e, true);
    e.brightnessLV = 7;
    e.effectIndex = 1;
    e.start(1);
    double peak = -1;
    int peakAt = -1;
    for (int t = 1; t <= 101; ++t) {
        e.tick();
        QCOMPARE(e.count, t);
        QCOMPARE(e.loopIndex, 0);
        if (e.legend(0).alpha > peak) {
            peak = e.legend(0).alpha;
            peakAt = e.count;
        }
    }
    QCOMPARE(peakAt, 51);
    QCOMPARE(peak, 255.0);
    QCOMPARE(e.legend(0).alpha, 5.0); // count 101: (102 - 101) x 5
    e.tick();                         // the 102nd tick closes the cycle
    QCOMPARE(e.count, 0);
    QCOMPARE(e.loopIndex, 1);
    QVERIFY(e.legend(0).colour == G);
    QCOMPARE(e.legend(0).alpha, 0.0);

    // At brightness 3 the peak is 255 x 3 / 7.
    e.brightnessLV = 3;
    for (int t = 0; t < 51; ++t)
        e.tick();
    QVERIFY(qAbs(e.legend(0).alpha - 255.0 * 3 / 7) < 1e-9);
}

void tst_PreviewEngine::unknownKeyStartsNothing()
{
    PreviewEngine e;
    setUp(e, false);
    e.start(0x05);
    QVERIFY(!e.press(200)); // nobody's default code
    QVERIFY(!e.press(41));
    QVERIFY(e.lasers().isEmpty());
    e.start(0x09);
    QVERIFY(!e.press(200));
    for (const PreviewEngine::Ring &ring : e.ripples())
        QVERIFY(!ring.enabled);
    QCOMPARE(e.rippleIndex(), 0);
    e.tick();
    for (int k = 0; k < 6; ++k)
        QCOMPARE(e.keyAlpha(k), 0);
}

void tst_PreviewEngine::fourthRippleReplacesOldest()
{
    PreviewEngine e;
    setUp(e, false);
    e.start(0x09);
    QVERIFY(e.press(4)); // k0, centre (46, 14)
    e.tick();
    QVERIFY(e.press(5)); // k1 (14, 14)
    e.tick();
    QVERIFY(e.press(6)); // k2 (78, 16)
    QCOMPARE(e.rippleIndex(), 0);
    QVERIFY(e.press(9)); // k5 (34, 94) takes the oldest slot
    const auto &r = e.ripples();
    QCOMPARE(r[0].centreX, 34);
    QCOMPARE(r[0].centreY, 94);
    QCOMPARE(r[0].radius, 0);
    QCOMPARE(r[1].centreX, 14);
    QCOMPARE(r[1].radius, 15);
    QCOMPARE(r[2].centreX, 78);
    QCOMPARE(r[2].radius, 0);
    QCOMPARE(e.rippleIndex(), 1);
    // A slot ends once its radius passes 700: slot 1 (at 15) after 46 more ticks.
    for (int t = 0; t < 46; ++t)
        e.tick();
    QVERIFY(!e.ripples()[1].enabled);
    QCOMPARE(e.ripples()[1].radius, 0);
    QVERIFY(e.ripples()[0].enabled);
    QCOMPARE(e.ripples()[0].radius, 690);
}

void tst_PreviewEngine::laserEndsAndClearsAllLasers()
{
    PreviewEngine e;
    setUp(e, false);
    e.start(0x05);
    QVERIFY(e.press(5)); // k1: row list 4, 3, 1; runs [1] and [1, 3, 4]
    e.tick();
    QVERIFY(e.press(8)); // k4 in row 1: runs [2] and [2, 0]
    QCOMPARE(e.lasers().size(), 2);
    e.tick(); // k1's laser: m3; k4's laser: its centre
    e.tick(); // k1's laser: m4; k4's: m0
    QCOMPARE(e.keyAlpha(2), 182);
    QCOMPARE(e.keyAlpha(3), 182);
    e.tick(); // k1's laser passes its ends: everything it lit goes dark, all lasers go
    QVERIFY(e.lasers().isEmpty());
    QCOMPARE(e.keyAlpha(0), 0);
    QCOMPARE(e.keyAlpha(1), 0);
    QCOMPARE(e.keyAlpha(2), 0);
    // The other laser's keys stay lit: only the finished laser's keys are switched off.
    QCOMPARE(e.keyAlpha(3), 182);
    QCOMPARE(e.keyAlpha(4), 182);
}

void tst_PreviewEngine::brightnessZeroShowsNothing_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("press");
    for (int effect = 0; effect <= 0x0B; ++effect)
        QTest::addRow("effect %d", effect) << effect << 7;
    QTest::newRow("picture") << 0x35 << 7;
}

void tst_PreviewEngine::brightnessZeroShowsNothing()
{
    QFETCH(int, effect);
    QFETCH(int, press);
    for (bool loop : {false, true}) {
        PreviewEngine e;
        setUp(e, loop);
        e.brightnessLV = 0;
        e.pictures[2] = QList<int>(4 * kFixtureMatrix, 200);
        e.effectIndex = effect;
        e.setRandomSource([] { return 0.5; });
        e.start(effect);
        for (int t = 0; t < 5; ++t) {
            e.press(press);
            e.tick();
            for (int k = 0; k < 6; ++k)
                QCOMPARE(e.legend(k).alpha, 0.0);
        }
    }
}

void tst_PreviewEngine::rainIsSeeded()
{
    auto drops = [](quint32 seed) {
        PreviewEngine e;
        setUp(e, true);
        e.seedRandom(seed);
        e.start(0x08);
        QList<int> lit;
        for (int t = 0; t < 20; ++t) {
            e.tick();
            for (int k = 0; k < 6; ++k) {
                if (e.keyAlpha(k) == e.bindAlpha())
                    lit << k;
            }
        }
        return lit;
    };
    const QList<int> first = drops(7);
    QCOMPARE(drops(7), first);
    // floor(r x (keys - 1)): the last record is never chosen.
    QVERIFY(!first.contains(5));
    QCOMPARE(first.size(), 20);
}

void tst_PreviewEngine::rowSweepWithoutKeys()
{
    PreviewEngine e;
    e.setKeys({}, 0);
    e.buildScripts();
    QCOMPARE(e.scripts().rowScript, QList<int>{-1});
    e.start(0x02);
    e.tick(); // must return: the script holds no key to stop at
    QCOMPARE(e.count, 0);
}

void tst_PreviewEngine::tmrTriggedBeforeTick_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("keyTick");
    const bool expected[12] = {false, false, true, true, true, true, true, false, true, true, true, true};
    for (int effect = 0; effect < 12; ++effect)
        QTest::addRow("effect %d", effect) << effect << expected[effect];
}

void tst_PreviewEngine::tmrTriggedBeforeTick()
{
    QFETCH(int, effect);
    QFETCH(bool, keyTick);
    EffectControler c;
    QList<PreviewKey> keys = fixtureKeys();
    QVariantList list;
    for (const PreviewKey &k : keys)
        list << QVariantMap{{"swId", k.swId}, {"matrix", k.matrix}, {"x", k.x}, {"y", k.y},
                            {"width", k.width}, {"height", k.height}, {"code", k.defaultCode}};
    c.setKeys(list, kFixtureMatrix);
    c.initUI();
    c.play(effect);
    int countAtSignal = -1;
    connect(&c, &EffectControler::tmrTrigged, this, [&] { countAtSignal = c.count(); });
    QSignalSpy spy(&c, &EffectControler::tmrTrigged);
    const int before = c.count();
    c.tick();
    QCOMPARE(spy.count(), keyTick ? 1 : 0);
    if (keyTick)
        QCOMPARE(countAtSignal, before); // the engine's own step comes after
}

void tst_PreviewEngine::oneTimerAtATime()
{
    EffectControler c;
    c.setKeys({}, 0);
    auto running = [&] {
        int n = 0;
        for (QTimer *t : c.findChildren<QTimer *>())
            n += t->isActive() ? 1 : 0;
        return n;
    };
    QCOMPARE(running(), 0);
    for (int effect : {2, 5, 0x0A, 0, -1, 0x33, 11}) {
        c.play(effect);
        QCOMPARE(running(), 1);
    }
    // Speed 0 gives 0 ms in the table; the timer still paces itself.
    c.setSpeedLV(0);
    QCOMPARE(c.interval(), 0);
    QCOMPARE(running(), 1);
    for (QTimer *t : c.findChildren<QTimer *>())
        QVERIFY(!t->isActive() || t->interval() > 0);
    c.stop();
    QCOMPARE(running(), 0);
}

void tst_PreviewEngine::releasesAndUnknownCodesAreIgnored()
{
    EffectControler c;
    QVariantList list;
    for (const PreviewKey &k : fixtureKeys())
        list << QVariantMap{{"swId", k.swId}, {"matrix", k.matrix}, {"x", k.x}, {"y", k.y},
                            {"width", k.width}, {"height", k.height}, {"code", k.defaultCode}};
    c.setKeys(list, kFixtureMatrix);
    c.initUI();
    c.setBrightnessLV(7);
    c.play(0x03);
    c.detectKeyboard(false, 7);
    QCOMPARE(c.keyAlpha(3), 0);
    c.detectKeyboard(true, 300);
    c.detectKeyboard(true, -4);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(c.keyAlpha(k), 0);
    c.detectKeyboard(true, 7);
    QCOMPARE(c.keyAlpha(3), 255);
    QCOMPARE(c.keyColor(3), QColor(255, 0, 0));
}

QTEST_GUILESS_MAIN(tst_PreviewEngine)
#include "tst_previewengine.moc"
