// The profile and device slots as the interface reaches them: script calls on "ui_View",
// with script numbers and arrays, against the virtual keyboard.
#include "controller/ProfileKeys.h"
#include "controller/myQQuickView.h"
#include "device/LinkFixture.h"
#include "support/TestModules.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QSettings>
#include <QtTest>

using namespace keyloom;

// Each row evaluates a script against the view and then checks the script's result, one profile
// key and the first feature report sent to the virtual keyboard.
class tst_BridgeSlots : public QObject
{
    Q_OBJECT
private slots:
    void scriptCalls_data();
    void scriptCalls();
};

void tst_BridgeSlots::scriptCalls_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");   // the script value as text
    QTest::addColumn<QString>("key");      // a profile key the call writes, or ""
    QTest::addColumn<QString>("stored");   // its texts joined by ","
    QTest::addColumn<QString>("firstSent"); // the first report on the wire, or "" for none

    // Lighting values are stored verbatim and sent inside the command report itself.
    QTest::newRow("08 lighting") << "ui_View.ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7)" << "" << profileKeys::ledType
                                 << "1,2,3,4,5,6,7" << "00 08 01 02 03 04 05 06 07";
    // 256 values make 128 key pairs, so the last pair, position 127, is stored as "4,4".
    QTest::newRow("0C0D key matrix") << "ui_View.ui_0C0DH_SetKeyMatrix(Array(256).fill(4))" << ""
                                     << profileKeys::keydefine(0, 127) << "4,4" << "00 0C 00 00 00 00 55 AA 00";
    // A second argument of 0 sends the picture; with 255 in the next row it is only stored and
    // nothing goes on the wire.
    QTest::newRow("12 picture sent") << "ui_View.ui_12H_SetUserPicture(1, 0, Array(512).fill(16))" << ""
                                     << profileKeys::userPicture(1) << "16" + QString(",16").repeated(511)
                                     << "00 12 00 01 00 00 55 AA 00";
    QTest::newRow("12 picture stored") << "ui_View.ui_12H_SetUserPicture(2, 255, Array(512).fill(8))" << ""
                                       << profileKeys::userPicture(2) << "8" + QString(",8").repeated(511) << "";
    QTest::newRow("30 colours") << "ui_View.ui_30H_SetColor(Array(21).fill(255))" << "" << profileKeys::color
                                << "255" + QString(",255").repeated(20) << "00 30 00 00 00 00 55 AA 00";
    // The profile is switched and then read back. Switching changes which file
    // currentProfileSettings returns, so this row skips the empty-profile check below.
    QTest::newRow("21 profile") << "ui_View.ui_21H_SetCurrentProfile(2); ui_View.ui_A1H_GetCurrentProfile()" << "2"
                                << "" << "" << "00 21 02 00 00 00 55 AA 00";
    // Setting the mode first reads the keyboard's option bytes, so the first report is the read;
    // the write follows it.
    QTest::newRow("02 mode") << "ui_View.ui_02H_SetKeyboardMode(1)" << "" << "" << "" << "00 82 00 00 00 00 55 AA 00";
    QTest::newRow("04 sensitivity") << "ui_View.ui_04H_SetButtonSensitivity(9)" << "" << "" << ""
                                    << "00 04 09 00 00 00 55 AA 00";
    QTest::newRow("13 recovery") << "ui_View.ui_13H_SetRecoveryData()" << "" << "" << ""
                                 << "00 13 FF 1F 00 00 55 AA 00";
    // On device 0 the report rate call neither stores nor sends anything.
    QTest::newRow("01 report rate") << "ui_View.ui_01H_SetReportRate(3)" << "" << "" << "" << "";
    // The factory state of the virtual keyboard reports version 01.05.
    QTest::newRow("80 firmware") << "ui_View.ui_80H_GetFWVersion()" << "01.05" << "" << ""
                                 << "00 80 00 00 00 00 55 AA 00";
    // These two getters answer without any traffic to the keyboard.
    QTest::newRow("80 layout") << "ui_View.ui_80H_GetHWMode()" << "0" << "" << "" << "";
    QTest::newRow("81 report rate") << "ui_View.ui_81H_GetReportRate()" << "0" << "" << "" << "";
    QTest::newRow("82 mode") << "ui_View.ui_82H_GetKeyboardMode()" << "0" << "" << ""
                             << "00 82 00 00 00 00 55 AA 00";
    QTest::newRow("84 sensitivity") << "ui_View.ui_84H_GetButtonSensitivity()" << "0" << "" << ""
                                    << "00 84 00 00 00 00 55 AA 00";
    // With nothing stored, the lighting, colour and picture getters give an empty list or 512
    // zeros.
    QTest::newRow("88 lighting, none stored") << "ui_View.ui_88H_GetLEDType().length" << "0" << "" << "" << "";
    QTest::newRow("8C8D key matrix") << "ui_View.ui_8C8DH_GetKeyMatrix().length" << "256" << "" << ""
                                     << "00 8C 00 00 00 00 55 AA 00";
    QTest::newRow("92 picture, none stored")
        << "ui_View.ui_92H_GetUserPicture(0).join()" << "0" + QString(",0").repeated(511) << "" << "" << "";
    QTest::newRow("B0 colours, none stored") << "ui_View.ui_B0H_GetColor().length" << "0" << "" << "" << "";
    // syncLed reads the keyboard and stores its values. Each colour text is the keyboard's channel
    // value times 4, so 63 becomes 252.
    QTest::newRow("syncLed") << "ui_View.syncLed(); ui_View.ui_88H_GetLEDType().join()" << "2,63,4,0,7,224,60"
                             << profileKeys::color
                             << "252,0,0,0,252,0,0,0,252,252,252,0,0,252,252,252,0,252,252,252,252"
                             << "00 88 00 00 00 00 55 AA 00";
    // Four values make two pairs: pair 0 (41,0) is stored under position 0, and getKeydefine(1)
    // returns pair 1 (58,0).
    QTest::newRow("getKeydefine") << "ui_View.ui_0C0DH_SetKeyMatrix([41, 0, 58, 0]); ui_View.getKeydefine(1).join()"
                                  << "58,0" << profileKeys::keydefine(0, 0) << "41,0" << "00 0C 00 00 00 00 55 AA 00";
    // A list of bytes would reach the script as an opaque object; the page needs an array.
    QTest::newRow("macroIncode gives a script array")
        << "ui_View.syncFW();" // reads the key names
           " var b = ui_View.macroIncode(['A    [Down]', '100   [Delay]', 'A      [Up]']);"
           " Array.isArray(b) + ':' + b.map(function (x) { return x + 1 }).join(' ')"
        << "true:1 2 2 5 128 1 1 11 130 5 1 1" << "" << "" << "00 80 00 00 00 00 55 AA 00";
    // Reads a key from the default profile; the lighting list there has seven entries.
    QTest::newRow("loadDefaultProfile") << "ui_View.loadDefaultProfile('color/ledType').length" << "7" << "" << ""
                                        << "";
    // A key missing from the default profile reaches the script as undefined.
    QTest::newRow("loadDefaultProfile, missing key")
        << "ui_View.loadDefaultProfile('color/none') === undefined" << "true" << "" << "" << "";
}

void tst_BridgeSlots::scriptCalls()
{
    QFETCH(QString, script);
    QFETCH(QString, result);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, firstSent);

    // TestModules is created first, so the profile files the view opens lie in its scratch folder.
    TestModules modules;
    LinkFixture link;
    myQQuickView view;
    view.state().deviceLink = link.hid.get();
    // Registered under the same name the pages use, so the scripts resolve ui_View as a context
    // property.
    view.rootContext()->setContextProperty("ui_View", &view);

    // A null scope object means names are looked up only in the root context.
    QQmlExpression expression(view.rootContext(), nullptr, script);
    const QVariant value = expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    // An undefined script value gives an invalid QVariant, which is compared as an empty string;
    // setter rows therefore expect "".
    QCOMPARE(value.isValid() ? value.toString() : QString(), result);

    QSettings *profile = view.state().currentProfileSettings();
    // Without a key, the call must leave the current profile without keys; the profile switch row
    // is exempt because another profile's file is then current.
    if (!key.isEmpty())
        QCOMPARE(profile->value(key).toStringList().join(','), stored);
    else if (!script.contains("SetCurrentProfile"))
        QVERIFY(profile->allKeys().isEmpty());

    // Blocks until queued reports have been written, so the log is complete before it is read.
    link.hid->waitForSend();
    const QList<WireLog::Entry> sent = link.reports({WireLog::Kind::FeatureOut});
    if (firstSent.isEmpty())
        QVERIFY(sent.isEmpty());
    else
        QCOMPARE(QString(sent.value(0).data.toHex(' ').toUpper()), firstSent);
}

QTEST_MAIN(tst_BridgeSlots)
#include "tst_bridgeslots.moc"
