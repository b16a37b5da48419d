/*
 * Checks that the controller answers, by name through QMetaObject::invokeMethod, the slots the
 * interface calls, using the shipped files of a TestModules copy. The first test walks geometry,
 * key names, the firmware sync, the language list and a French string load. The second puts a
 * virtual keyboard on profile 4 as the device backend and runs Widget::checkDevice with the
 * keyboard plugged in and then unplugged.
 */
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/LanguageFile.h"
#include "controller/StringsVerified.h"
#include "controller/myQQuickView.h"
#include "device/DeviceBackend.h"
#include "device/VirtualKeyboard.h"
#include "support/TestModules.h"

#include <QtTest>

// The interface reaches geometry, key names and languages through ui_View's slots by name,
// and every device check ends with the firmware synchronisation.
class tst_DataSlots : public QObject
{
    Q_OBJECT
private slots:
    void slotsAnswerByName();
    void deviceCheckEndsWithSync();
};

void tst_DataSlots::slotsAnswerByName()
{
    TestModules modules;
    myQQuickView view;

    QVariantList hwDef;
    // invokeMethod returns false when no slot of that name and return type exists.
    QVERIFY(QMetaObject::invokeMethod(&view, "loadHWDef", Q_RETURN_ARG(QVariantList, hwDef)));
    // The shipped section [0] gives 104 rows of six values after the two counts, and 128 as its
    // second count.
    QCOMPARE(hwDef.size(), 2 + 6 * 104);
    QCOMPARE(hwDef.at(1).toInt(), 128);

    QVariantList names, codes;
    QVERIFY(QMetaObject::invokeMethod(&view, "loadUsbStr", Q_RETURN_ARG(QVariantList, names)));
    QVERIFY(QMetaObject::invokeMethod(&view, "loadUsbCode", Q_RETURN_ARG(QVariantList, codes)));
    QVERIFY(names.size() > 100);
    QCOMPARE(names.size(), codes.size());
    QCOMPARE(codes.at(names.indexOf(QVariant("ESC"))).toString(), QString("41"));

    // Loading the lists does not fill the map; only syncFW does.
    QVERIFY(view.state().keyNameMap.isEmpty());
    QVERIFY(QMetaObject::invokeMethod(&view, "syncFW"));
    QCOMPARE(int(view.state().keyNameMap.value("ESC")), 41);

    QVariantMap languages;
    QVERIFY(QMetaObject::invokeMethod(&view, "chkLanguages", Q_RETURN_ARG(QVariantMap, languages)));
    QCOMPARE(languages.keys(), QStringList({"CHINESE (Simp)", "CHINESE (Trad)", "ENGLISH", "FRENCH", "GERMAN"}));
    QCOMPARE(languages.value("GERMAN").toString(), QString("042000"));

    // Cleared first, so the check after the call shows that loading the shipped French file set it
    // again.
    keyloom::stringsVerified = false;
    QStringList strings;
    QVERIFY(QMetaObject::invokeMethod(&view, "getGlobalStrings", Q_RETURN_ARG(QStringList, strings),
                                      Q_ARG(QString, languages.value("FRENCH").toString())));
    QCOMPARE(strings.value(77), QString::fromUtf8("R\xc3\x89INITIALISER"));
    QVERIFY(keyloom::stringsVerified);
    // Loading the strings also fills state().messageStrings.
    QCOMPARE(view.state().messageStrings.value(0), QString("MACRO TROP LONGUE"));
}

void tst_DataSlots::deviceCheckEndsWithSync()
{
    TestModules modules;
    auto keyboard = std::make_shared<VirtualKeyboard>();
    VirtualKeyboardState state = keyboard->state();
    state.currentProfile = 4;
    keyboard->setState(state);
    // The backend is process-wide; it is unset at the end so later tests do not find this
    // keyboard.
    keyloom::setDeviceBackend(keyboard);
    keyloom::stringsVerified = true;
    {
        Widget window;
        myQQuickView &view = *window.uiControler->view;
        QVERIFY(view.state().keyNameMap.isEmpty());
        window.checkDevice();
        // The profile comes from the keyboard, which was set to 4 above.
        QCOMPARE(int(view.state().currentProfile), 4);
        QCOMPARE(int(view.state().keyNameMap.value("A")), 4);

        // Without a keyboard the check still synchronises; the current profile stays, so
        // setters keep writing the profile the pages show.
        keyboard->setUnplugged(true);
        window.checkDevice();
        QCOMPARE(int(view.state().currentProfile), 4);
        // The layout type is 0 after a check even when no keyboard answers.
        QCOMPARE(int(view.state().kbLayoutType), 0);
    }
    keyloom::setDeviceBackend(nullptr);
}

QTEST_MAIN(tst_DataSlots)
#include "tst_dataslots.moc"
