// The shipped factory profile: complete, in step with the shipped hardware definition, and
// what a reset profile then shows the pages and sends to the keyboard.
#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/HardwareDefinition.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileService.h"
#include "support/TestModules.h"

#include <QSet>
#include <QSettings>
#include <QtTest>

using namespace keyloom;

// Each test builds its own TestModules and reads pD.bin as an INI QSettings. Stored lists are
// decoded through numbers, which also reports whether every entry is a number from 0 to 255. Key
// assignments are compared per matrix position against a map built from the hardware records.
// Lighting values and pictures are range-checked, and a reset is checked byte for byte against the
// factory file.
class tst_FactoryProfile : public QObject
{
    Q_OBJECT
private slots:
    void keyAssignmentsAreTheFactoryUsages();
    void lightingPaletteAndPictures();
    void resetProfileShowsFactoryValues();
};

namespace {

// Entries are parsed as decimal text, and ok stays true only if all of them parse and lie in
// 0..255; an empty list leaves it true. A bad entry is still appended (as 0 when unparsable), so
// the length always matches the stored list.
QList<int> numbers(const QVariant &stored, bool *ok)
{
    QList<int> values;
    *ok = true;
    for (const QVariant &v : profileKeys::listValue(stored)) {
        bool one = false;
        const int n = v.toString().toInt(&one);
        *ok = *ok && one && n >= 0 && n <= 255;
        values.append(n);
    }
    return values;
}

} // namespace

void tst_FactoryProfile::keyAssignmentsAreTheFactoryUsages()
{
    TestModules modules;
    ControllerState state;
    state.kbLayoutType = 0;
    const QVariantList hw = HardwareDefinition(state).loadHWDef();
    QVERIFY(hw.size() > 2);
    const int rows = hw.at(0).toInt();
    // The list is a two-entry header followed by six entries per record, so 104 records make 626
    // entries.
    QCOMPARE(hw.size(), 2 + 6 * rows);

    QMap<int, uint> factory;
    // Fields 4 and 5 of record r, at indexes 6+6r and 7+6r, hold its matrix position and usage
    // code. A position with no record expects code 0, stored as {0, 0}.
    for (int r = 0; r < rows; ++r)
        factory.insert(hw.at(6 + 6 * r).toInt(), hw.at(7 + 6 * r).toUInt());

    const QSettings pD(modules.path("setting/pD.bin"), QSettings::IniFormat);
    for (int position = 0; position < profileKeys::matrixPositions; ++position) {
        bool ok = false;
        const QList<int> pair = numbers(pD.value(profileKeys::keydefine(0, position)), &ok);
        QVERIFY2(ok && pair.size() == 2, qPrintable(QString("position %1").arg(position)));
        const uint code = factory.value(position, 0);
        // The low byte is stored first, so usage 0x29 becomes {41, 0}.
        QCOMPARE(pair, QList<int>({int(code & 0xFF), int(code >> 8)}));
    }
}

void tst_FactoryProfile::lightingPaletteAndPictures()
{
    TestModules modules;
    const QSettings pD(modules.path("setting/pD.bin"), QSettings::IniFormat);
    bool ok = false;
    const QList<int> ledType = numbers(pD.value(profileKeys::ledType), &ok);
    QVERIFY(ok);
    QCOMPARE(ledType.size(), 7);
    // A type the colour page offers, with its brightness, speed and palette index in range.
    QVERIFY(ledType[0] <= 0x0B || (ledType[0] >= 0x33 && ledType[0] <= 0x37));
    QVERIFY(ledType[1] <= 63);
    QVERIFY(ledType[2] >= 1 && ledType[2] <= 7);
    QVERIFY(ledType[4] <= 7);

    QCOMPARE(numbers(pD.value(profileKeys::color), &ok).size(), 21);
    QVERIFY(ok);

    const QSet<int> modes{0, 0x10, 0x17, 0x20, 0x27, 0x30};
    for (int p = 0; p < profileKeys::pictureCount; ++p) {
        const QList<int> picture = numbers(pD.value(profileKeys::userPicture(p)), &ok);
        QVERIFY(ok);
        QCOMPARE(picture.size(), 512);
        int painted = 0;
        // Each picture is 128 keys of four bytes each. The first byte of each key must be one of
        // the listed modes, and more than 100 keys must have a non-zero first byte.
        for (int k = 0; k < 128; ++k) {
            QVERIFY2(modes.contains(picture[4 * k]), qPrintable(QString("picture %1 key %2").arg(p).arg(k)));
            painted += picture[4 * k] != 0;
        }
        QVERIFY(painted > 100);
    }
}

void tst_FactoryProfile::resetProfileShowsFactoryValues()
{
    TestModules modules;
    ControllerState state;
    state.currentProfile = 4;
    DeviceSettings settings(state);
    // Lighting is dirtied first, so the comparisons below pass only if the reset overwrote it.
    settings.setLedType(1, 1, 1, 1, 1, 1, 1);
    QVERIFY(ProfileService(state).resetProfile(4));
    // Profile index 4 lives in p5.bin, and after the reset that file equals the factory file.
    QCOMPARE(modules.read("setting/p5.bin"), modules.read("setting/pD.bin"));

    const QVariant factoryLedType = ProfileService(state).loadDefaultProfile(profileKeys::ledType);
    QCOMPARE(settings.ledType(), profileKeys::listValue(factoryLedType));
    QCOMPARE(settings.ledType().size(), 7);
    QCOMPARE(settings.color().size(), 21);
    QVERIFY(settings.userPicture(0) != QVariantList(512, 0));
    // Escape keeps its usage, 0x29.
    QCOMPARE(ProfileService(state).getKeydefine(0), QVariantList({"41", "0"}));
}

QTEST_GUILESS_MAIN(tst_FactoryProfile)
#include "tst_factoryprofile.moc"
