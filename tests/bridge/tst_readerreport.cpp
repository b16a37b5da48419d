// Lighting changed on the keyboard itself reaches the current profile: the reader reports
// it from its pool thread, the controller stores it on the GUI thread.
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/ProfileKeys.h"
#include "controller/myQQuickView.h"
#include "device/DeviceBackend.h"
#include "device/VirtualKeyboard.h"
#include "support/TestModules.h"

#include <QSettings>
#include <QtTest>

using namespace keyloom;

class tst_ReaderReport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keyboardChangeReachesCurrentProfile();
    void reportsOfWrongLengthAreDropped_data();
    void reportsOfWrongLengthAreDropped();

private:
    std::shared_ptr<VirtualKeyboard> keyboard;
};

void tst_ReaderReport::init()
{
    keyboard = std::make_shared<VirtualKeyboard>();
    setDeviceBackend(keyboard);
}

void tst_ReaderReport::cleanup()
{
    setDeviceBackend(nullptr);
    keyboard.reset();
}

void tst_ReaderReport::keyboardChangeReachesCurrentProfile()
{
    TestModules modules;
    Widget w;
    myQQuickView &view = *w.uiControler->view;
    w.checkDevice();
    QVERIFY(w.hid.isReaderRunning());
    // Profile index 3 is the profile whose file is setting/p4.bin, so indices count from zero.
    view.ui_21H_SetCurrentProfile(3);
    // Waiting for the send lets the profile switch reach the keyboard before it reports any
    // lighting change.
    w.hid.waitForSend();
    // The reader opens the event interface on the pool; a report sent before then is lost.
    QTRY_COMPARE(keyboard->openEventHandles(), 1);

    keyboard->changeLightingOnKeyboard({2, 4, 1, 0, 3, 5, 6});
    QSettings *p4 = view.state().profileSettings->profile(3);
    // QTRY is needed because the value comes from the reader's pool thread and is stored later on
    // the GUI thread.
    QTRY_COMPARE(p4->value(profileKeys::ledType).toStringList(), QStringList({"2", "4", "1", "0", "3", "5", "6"}));
    QCOMPARE(view.ui_88H_GetLEDType(), QVariantList({"2", "4", "1", "0", "3", "5", "6"}));
    // Profile 0 must stay without any lighting key, which shows that only the current profile
    // receives the report.
    QVERIFY(!view.state().profileSettings->profile(0)->contains(profileKeys::ledType));
    // The reader stops first so no late report can change the profile while the file is being
    // checked.
    w.hid.stopReader();
    // Syncing writes the profile to disk, so the separate QSettings on p4.bin reads the stored
    // values.
    p4->sync();
    QSettings file(modules.path("setting/p4.bin"), QSettings::IniFormat);
    QCOMPARE(file.value(profileKeys::ledType).toStringList(), QStringList({"2", "4", "1", "0", "3", "5", "6"}));
}

void tst_ReaderReport::reportsOfWrongLengthAreDropped_data()
{
    QTest::addColumn<QVariantList>("report");
    QTest::newRow("empty") << QVariantList();
    QTest::newRow("six values") << QVariantList{1, 2, 3, 4, 5, 6};
    QTest::newRow("eight values") << QVariantList{1, 2, 3, 4, 5, 6, 7, 8};
}

void tst_ReaderReport::reportsOfWrongLengthAreDropped()
{
    QFETCH(QVariantList, report);
    TestModules modules;
    myQQuickView view;
    view.ui_08H_SetLEDType(9, 9, 9, 9, 9, 9, 9);
    // Every wrong-length report, including an empty one, leaves the seven 9s unchanged.
    view.storeReportedLedType(report);
    QCOMPARE(view.ui_88H_GetLEDType(), QVariantList({"9", "9", "9", "9", "9", "9", "9"}));
    // 263 is read back as 7, which is 263 − 256, so each stored value keeps only its low byte.
    view.storeReportedLedType({1, 2, 3, 4, 5, 6, 263});
    QCOMPARE(view.ui_88H_GetLEDType(), QVariantList({"1", "2", "3", "4", "5", "6", "7"}));
}

QTEST_MAIN(tst_ReaderReport)
#include "tst_readerreport.moc"
