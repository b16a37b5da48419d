#include "controller/ControllerState.h"
#include "controller/HardwareDefinition.h"
#include "controller/HardwareLimits.h"
#include "input/InputHook.h"
#include "support/TestModules.h"

#include <QRect>
#include <QSet>
#include <QtTest>

// The shipped keyboard geometry and key names: what the pages, the lighting preview and
// the macro encoder rely on.
class tst_ShippedKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void limits();
    void layout_data();
    void layout();
    void vortexSpiralsCloseInOnTheCentre();
    void everyReportedUsageHasAName();
    void everyPhysicalKeyFindsItsPictureKey();

private:
    struct Key
    {
        QRect rect;
        int type;
        QString label;
        int matrix;
        uint usage;
    };
    static QList<Key> keys(quint8 layoutType, int *positions = nullptr);

    std::unique_ptr<TestModules> m_modules;
};

// Cap sizes of the key types (width, height), as the skins draw them.
static QSize capSize(int type)
{
    static const QMap<int, QSize> sizes{{1, {28, 28}}, {2, {36, 28}}, {3, {43, 28}}, {4, {51, 28}},
                                        {5, {58, 28}}, {6, {66, 28}}, {7, {81, 28}}, {8, {186, 28}},
                                        {9, {43, 58}}, {10, {28, 58}}};
    return sizes.value(type);
}

// The tall ISO Enter is an L: 1.5u on its top row, 1.25u flush right on the row below.
static QList<QRect> shape(const auto &key)
{
    if (key.type != 9)
        return {key.rect};
    const QRect top(key.rect.topLeft(), QSize(key.rect.width(), 28));
    const QRect bottom(key.rect.right() - 35, key.rect.top() + 30, 36, 28);
    return {top, bottom};
}

void tst_ShippedKeyboard::initTestCase()
{
    m_modules = std::make_unique<TestModules>();
    QVERIFY(m_modules->isValid());
}

QList<tst_ShippedKeyboard::Key> tst_ShippedKeyboard::keys(quint8 layoutType, int *positions)
{
    ControllerState state;
    state.kbLayoutType = layoutType;
    const QVariantList flat = HardwareDefinition(state).loadHWDef();
    QList<Key> result;
    for (int i = 2; i + 5 < flat.size(); i += 6) {
        const QSize size = capSize(flat.at(i + 2).toInt());
        result.append({QRect(QPoint(flat.at(i).toInt(), flat.at(i + 1).toInt()), size), flat.at(i + 2).toInt(),
                       flat.at(i + 3).toString(), flat.at(i + 4).toInt(), flat.at(i + 5).toUInt()});
    }
    if (positions)
        *positions = flat.value(1).toInt();
    return result;
}

void tst_ShippedKeyboard::limits()
{
    const HardwareLimits limits = HardwareLimits::read(HardwareDefinition::hwDefPath());
    QCOMPARE(int(limits.kbLayoutType), 0);
    QCOMPARE(int(limits.maxProfile), 10);
    QVERIFY(limits.maxMacro > 0);
}

void tst_ShippedKeyboard::layout_data()
{
    QTest::addColumn<int>("layoutType");
    QTest::addColumn<int>("keyCount");
    QTest::newRow("ANSI") << 0 << 104;
    QTest::newRow("ISO") << 1 << 105;
}

void tst_ShippedKeyboard::layout()
{
    QFETCH(int, layoutType);
    QFETCH(int, keyCount);

    int positions = 0;
    const QList<Key> all = keys(quint8(layoutType), &positions);
    QCOMPARE(all.size(), keyCount);
    QCOMPARE(positions, 128);

    // The pages place the picture at (22, 29) of a 738 x 250 area on the colour page and at
    // (23, 97) of the key page, whose gaming-mode box starts at y 305.
    const QRect room(0, 0, 738 - 22, 305 - 97);
    QSet<int> matrices;
    QSet<uint> usages;
    for (const Key &key : all) {
        QVERIFY2(key.type >= 1 && key.type <= 10, qPrintable(key.label));
        QVERIFY2(room.contains(key.rect), qPrintable(key.label));
        QVERIFY2(key.matrix >= 0 && key.matrix < positions, qPrintable(key.label));
        QVERIFY2(!matrices.contains(key.matrix), qPrintable(QString::number(key.matrix)));
        matrices.insert(key.matrix);
        QVERIFY2(key.usage == 0 || !usages.contains(key.usage), qPrintable(key.label));
        usages.insert(key.usage);
        QVERIFY(key.usage <= 0xFF);
    }
    // Caps never overlap.
    for (int i = 0; i < all.size(); ++i)
        for (int j = i + 1; j < all.size(); ++j)
            for (const QRect &a : shape(all.at(i)))
                for (const QRect &b : shape(all.at(j)))
                    QVERIFY2(!a.intersects(b), qPrintable(all.at(i).label + " / " + all.at(j).label));

    // The key page disables position 89: it must be the Fn key, which has no usage.
    const auto fn = std::find_if(all.begin(), all.end(), [](const Key &k) { return k.matrix == 89; });
    QVERIFY(fn != all.end());
    QCOMPARE(fn->label, QString("Fn"));
    QCOMPARE(fn->usage, 0u);
}

void tst_ShippedKeyboard::vortexSpiralsCloseInOnTheCentre()
{
    const QList<int> first{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41};
    const QList<int> second{115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40, 25, 26, 42, 58};

    const QList<Key> all = keys(0);
    QMap<int, QPointF> centre;
    QRect bounds;
    for (const Key &key : all) {
        centre.insert(key.matrix, QRectF(key.rect).center());
        bounds |= key.rect;
    }
    const QPointF middle = QRectF(bounds).center();
    const QPointF core = (centre.value(41) + centre.value(42) + centre.value(57) + centre.value(58)) / 4;
    // The vortex circle starts between these four keys: within a key of the middle.
    QVERIFY2(qAbs(core.x() - middle.x()) < 30 && qAbs(core.y() - middle.y()) < 30,
             qPrintable(QString("%1,%2 vs %3,%4").arg(core.x()).arg(core.y()).arg(middle.x()).arg(middle.y())));

    for (const QList<int> &path : {first, second}) {
        // Each path starts on the edge of the keyboard ...
        const QPointF start = centre.value(path.first());
        QVERIFY(centre.contains(path.first()));
        QVERIFY(start.y() < bounds.top() + 30 || start.y() > bounds.bottom() - 45 || start.x() < bounds.left() + 30
                || start.x() > bounds.right() - 30);
        // ... walks from key to neighbouring key ...
        for (int i = 1; i < path.size(); ++i) {
            QVERIFY2(centre.contains(path.at(i)), qPrintable(QString::number(path.at(i))));
            const QPointF step = centre.value(path.at(i)) - centre.value(path.at(i - 1));
            QVERIFY2(qAbs(step.x()) <= 75 && qAbs(step.y()) <= 45,
                     qPrintable(QString("%1 -> %2").arg(path.at(i - 1)).arg(path.at(i))));
        }
        // ... and ends next to the centre.
        const QPointF end = centre.value(path.last());
        QVERIFY(qAbs(end.x() - core.x()) < 30 && qAbs(end.y() - core.y()) < 30);
        const double startDistance = QLineF(start, core).length();
        QVERIFY(startDistance > 4 * QLineF(end, core).length());
    }
}

void tst_ShippedKeyboard::everyReportedUsageHasAName()
{
    ControllerState state;
    HardwareDefinition hwDef(state);
    const QVariantList names = hwDef.loadUsbStr();
    const QVariantList codes = hwDef.loadUsbCode();
    QCOMPARE(names.size(), codes.size());

    QMap<uint, QString> nameOf;
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).toString();
        bool ok = false;
        const uint code = codes.at(i).toString().toUInt(&ok);
        QVERIFY(ok && code > 0 && code <= 0xFF);
        QVERIFY2(!name.isEmpty() && name == name.trimmed(), qPrintable(name));
        QVERIFY2(!seen.contains(name), qPrintable(name));
        QVERIFY2(!nameOf.contains(code), qPrintable(QString::number(code, 16)));
        seen.insert(name);
        nameOf.insert(code, name);
    }

    // Everything the input capture can report, with either backslash setting.
    for (bool isoHashKey : {true, false}) {
        InputHook hook;
        hook.initInputHook(isoHashKey);
        for (const auto &[vk, usage] : InputHook::vkToUsbCode())
            QVERIFY2(nameOf.contains(usage), qPrintable(QString::number(usage, 16)));
    }
    for (quint8 layout : {quint8(0), quint8(1)})
        for (const Key &key : keys(layout))
            QVERIFY2(key.usage == 0 || nameOf.contains(key.usage), qPrintable(key.label));

    // The names the macro files use for a few keys.
    QCOMPARE(nameOf.value(0x04), QString("A"));
    QCOMPARE(nameOf.value(0x36), QString(","));
    QCOMPARE(nameOf.value(0x32), QString("\\"));
    QCOMPARE(nameOf.value(0x85), QString("NUM ,"));

    hwDef.rebuildKeyNameMap();
    QCOMPARE(state.keyNameMap.size(), names.size());
    QCOMPARE(int(state.keyNameMap.value("SPACE")), 0x2C);
}

// The preview lights the key whose factory code the input capture reports, and the key
// page's drag-and-drop uses the same codes: every key a 104-key board has must be found.
void tst_ShippedKeyboard::everyPhysicalKeyFindsItsPictureKey()
{
    QSet<uint> factory;
    for (const Key &key : keys(0))
        factory.insert(key.usage);

    // Layout 0, which the device check always leaves, reports the backslash key as 0x32.
    InputHook hook;
    hook.initInputHook(true);
    const QSet<uint> notOnTheBoard{0x64 /* ISO extra key */, 0x72 /* F23 */};
    int found = 0;
    for (const auto &[scan, vk] : InputHook::scanCodeToVk()) {
        const auto usage = InputHook::vkToUsbCode().find(vk);
        QVERIFY(usage != InputHook::vkToUsbCode().end());
        if (notOnTheBoard.contains(usage->second))
            continue;
        QVERIFY2(factory.contains(usage->second), qPrintable(QString::number(usage->second, 16)));
        ++found;
    }
    // All keys but the right Windows key, which is Fn here and reports nothing.
    QCOMPARE(found, 103);
}

QTEST_MAIN(tst_ShippedKeyboard)
#include "tst_shippedkeyboard.moc"
