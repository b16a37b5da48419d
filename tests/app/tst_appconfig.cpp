#include "controller/AppConfig.h"
#include "controller/HardwareLimits.h"
#include "controller/ProfileStore.h"
#include "controller/myQQuickView.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

class tst_AppConfig : public QObject
{
    Q_OBJECT
private slots:
    void limits_data();
    void limits();
    void profileFilesFollowMaxProfile();
    void saveLoadRoundTrip();
    void shorterListKeepsOldEntries();
    void resetRestoresFactory();
    void factoryChoosesEnglish();
    void languageKeptByCode_data();
    void languageKeptByCode();
    void resetWithoutFactoryKeepsCurrent();
    void skinShow_data();
    void skinShow();
    void customFilePath_data();
    void customFilePath();
};

static QVariantList factoryList()
{
    QSettings factory(TestModules::shippedModules() + "/setting/apConfigD.bin", QSettings::IniFormat);
    QVariantList list;
    for (int i = 0; i < factory.value("common/total").toInt(); ++i)
        list << factory.value("common/" + QString::number(i));
    return list;
}

void tst_AppConfig::limits_data()
{
    QTest::addColumn<QByteArray>("common");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("macros");
    QTest::addColumn<int>("profiles");

    QTest::newRow("profiles above ten") << QByteArray("maxProfile=12") << 0 << 0 << 10;
    QTest::newRow("profiles ten") << QByteArray("maxProfile=10") << 0 << 0 << 10;
    QTest::newRow("profiles nine") << QByteArray("maxProfile=9") << 0 << 0 << 9;
    QTest::newRow("macros 300") << QByteArray("maxMacro=300") << 0 << 255 << 0;
    QTest::newRow("macros 255") << QByteArray("maxMacro=255") << 0 << 255 << 0;
    QTest::newRow("macros 254") << QByteArray("maxMacro=254") << 0 << 254 << 0;
    QTest::newRow("layout low byte") << QByteArray("kbLayoutType=257") << 1 << 0 << 0;
    QTest::newRow("not a number") << QByteArray("maxProfile=ten\nmaxMacro=-3") << 0 << 0 << 0;
    QTest::newRow("missing keys") << QByteArray() << 0 << 0 << 0;
}

void tst_AppConfig::limits()
{
    QFETCH(QByteArray, common);
    QFETCH(int, layout);
    QFETCH(int, macros);
    QFETCH(int, profiles);

    TestModules modules;
    QVERIFY(modules.isValid());
    QVERIFY(modules.write("setting/HWDef.bin", "[common]\n" + common + "\n"));

    myQQuickView view;
    QCOMPARE(int(view.state().kbLayoutType), layout);
    QCOMPARE(int(view.state().maxMacro), macros);
    QCOMPARE(int(view.state().maxProfile), profiles);
    QCOMPARE(int(view.getMaxProfile()), profiles);
    QCOMPARE(view.state().profileSettings->count(), profiles);
}

void tst_AppConfig::profileFilesFollowMaxProfile()
{
    TestModules modules;
    QVERIFY(modules.write("setting/HWDef.bin", "[common]\nmaxProfile=12\n"));
    myQQuickView view;
    QVERIFY(view.state().profileSettings->profile(0)->fileName().endsWith("modules/setting/p1.bin"));
    QVERIFY(view.state().profileSettings->profile(9)->fileName().endsWith("modules/setting/p10.bin"));
    QCOMPARE(view.state().profileSettings->profile(10), nullptr);
    QCOMPARE(view.state().profileSettings->profile(-1), nullptr);
}

void tst_AppConfig::saveLoadRoundTrip()
{
    TestModules modules;
    QVariantList values;
    for (int i = 0; i < 32; ++i)
        values << QString::number(i * 3);
    {
        myQQuickView view;
        view.saveApConfig(values);
        QCOMPARE(view.loadApConfig(), values);
    }
    // And from the file, by a fresh controller.
    myQQuickView again;
    QCOMPARE(again.loadApConfig(), values);
    QCOMPARE(again.state().apConfig->name(), QString("Keyloom"));
}

void tst_AppConfig::shorterListKeepsOldEntries()
{
    TestModules modules;
    QVariantList longList;
    for (int i = 0; i < 32; ++i)
        longList << QString::number(100 + i);
    {
        myQQuickView view;
        view.saveApConfig(longList);
        view.saveApConfig({"a", "b", "c"});
        QCOMPARE(view.loadApConfig(), QVariantList({"a", "b", "c"}));
    }
    QSettings file(modules.path("setting/apConfig.bin"), QSettings::IniFormat);
    QCOMPARE(file.value("common/total").toInt(), 3);
    QCOMPARE(file.value("common/3").toString(), QString("103"));
    QCOMPARE(file.value("common/31").toString(), QString("131"));
    QCOMPARE(file.value("common/name").toString(), QString("Keyloom"));
}

void tst_AppConfig::resetRestoresFactory()
{
    TestModules modules;
    myQQuickView view;
    view.saveApConfig({"9", "9"});
    view.resetApconfig();
    const QVariantList factory = factoryList();
    QCOMPARE(factory.size(), 32);
    QCOMPARE(view.loadApConfig(), factory);
    // Nothing stale is written back later by the replaced settings object.
    QCoreApplication::processEvents();
    QCOMPARE(modules.read("setting/apConfig.bin"), modules.read("setting/apConfigD.bin"));
}

void tst_AppConfig::factoryChoosesEnglish()
{
    TestModules modules;
    myQQuickView view;
    const QVariantMap languages = view.chkLanguages();
    for (const QVariantList &config : {view.loadApConfig(), factoryList()}) {
        const int position = config.value(AppConfig::languageIndex).toInt();
        QCOMPARE(languages.keys().value(position), QString("ENGLISH"));
    }
}

void tst_AppConfig::languageKeptByCode_data()
{
    QTest::addColumn<QString>("chosen");       // display name chosen and saved
    QTest::addColumn<QStringList>("added");    // language files installed afterwards
    QTest::addColumn<QStringList>("removed");  // and removed afterwards
    QTest::addColumn<QString>("loaded");       // what the next start reads as chosen

    QTest::newRow("added before it") << "GERMAN" << QStringList{"lang_001000.ini", "lang_025000.ini"}
                                     << QStringList{} << "GERMAN";
    QTest::newRow("added after it") << "ENGLISH" << QStringList{"lang_099000.ini"} << QStringList{} << "ENGLISH";
    QTest::newRow("removed before it") << "GERMAN" << QStringList{} << QStringList{"lang_025044.ini"} << "GERMAN";
    QTest::newRow("chosen one removed: the position holds")
        << "FRENCH" << QStringList{} << QStringList{"lang_037000.ini"} << "GERMAN";
}

// A position changes meaning when a language file comes or goes; the stored code does not.
void tst_AppConfig::languageKeptByCode()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QFETCH(QString, loaded);

    TestModules modules;
    QVariantList config = factoryList();
    {
        myQQuickView view;
        config[AppConfig::languageIndex] = view.chkLanguages().keys().indexOf(chosen);
        view.saveApConfig(config);
    }
    for (const QString &file : added)
        QVERIFY(modules.write("i18n/" + file, "[font]\n"));
    for (const QString &file : removed)
        QVERIFY(QFile::remove(modules.path("i18n/" + file)));

    myQQuickView view;
    const QStringList names = view.chkLanguages().keys();
    QVariantList read = view.loadApConfig();
    QCOMPARE(names.value(read.value(AppConfig::languageIndex).toInt()), loaded);
    // Everything else reads as saved.
    read[AppConfig::languageIndex] = config[AppConfig::languageIndex];
    QCOMPARE(read, config);

    // The next save writes the corrected position.
    view.saveApConfig(view.loadApConfig());
    QSettings file(modules.path("setting/apConfig.bin"), QSettings::IniFormat);
    QCOMPARE(names.value(file.value("common/4").toInt()), loaded);
}

void tst_AppConfig::resetWithoutFactoryKeepsCurrent()
{
    TestModules modules;
    QVERIFY(QFile::remove(modules.path("setting/apConfigD.bin")));
    myQQuickView view;
    view.saveApConfig({"4", "5"});
    view.resetApconfig();
    QCOMPARE(view.loadApConfig(), QVariantList({"4", "5"}));
    QVERIFY(QFile::exists(modules.path("setting/apConfig.bin")));
}

void tst_AppConfig::skinShow_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one folder") << QStringList{"skin1"} << QStringList{} << false;
    QTest::newRow("two folders") << QStringList{"skin1", "skin2"} << QStringList{} << true;
    QTest::newRow("one folder and files") << QStringList{"skin1"} << QStringList{"skin2", "x.png"} << false;
}

void tst_AppConfig::skinShow()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(bool, shown);
    TestModules modules;
    QDir(modules.path("img")).removeRecursively();
    for (const QString &f : folders)
        QVERIFY(QDir().mkpath(modules.path("img/" + f)));
    for (const QString &f : files)
        QVERIFY(modules.write("img/" + f, "x"));
    myQQuickView view;
    QCOMPARE(view.getIsSkinShow(), shown);
}

void tst_AppConfig::customFilePath_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("expectPath");
    QTest::addColumn<int>("warnings");
    QTest::newRow("cancelled") << QString() << false << false << 0;
    QTest::newRow("readable") << QString("pic.png") << true << true << 0;
    QTest::newRow("unreadable") << QString("missing.png") << false << false << 1;
}

void tst_AppConfig::customFilePath()
{
    QFETCH(QString, answer);
    QFETCH(bool, readable);
    QFETCH(bool, expectPath);
    QFETCH(int, warnings);
    TestModules modules;
    const QString chosen = answer.isEmpty() ? QString() : modules.base() + "/" + answer;
    if (readable)
        QVERIFY(modules.write("../" + answer, "png"));

    ScriptedPrompts::Log log;
    myQQuickView view;
    view.state().messageStrings = {"m0", "m1", "Cannot open", "Unreadable: "};
    view.setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{chosen}, &log));
    QCOMPARE(view.getCustomFilePath(), expectPath ? chosen : QString());
    QCOMPARE(log.fileDialogCaptions, QStringList{"Open File"});
    QCOMPARE(log.warnings.size(), warnings);
    if (warnings)
        QCOMPARE(log.warnings.first(), qMakePair(QString("Cannot open"), "Unreadable: " + chosen));
}

QTEST_MAIN(tst_AppConfig)
#include "tst_appconfig.moc"
