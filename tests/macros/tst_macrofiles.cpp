/*
 * Tests the macro-file operations of myQQuickView and MacroLibrary on a private copy of the
 * modules folder. Each macro is an INI file macro/<name>.bin. Its config group holds index (the
 * owned slot, or -1), total (the line count), repeat (the play mode) and did, and its macro group
 * holds numbered lines. MacroFolder empties the folder, builds exactly the files a case needs, and
 * reads results back through value() and files(). ScriptedPrompts answers file dialogs in order
 * and logs their captions, so a case can check whether a dialog opened. The cases cover creation,
 * save and load, damaged files, rename, delete, import, export, slot reconciliation by
 * initMacroIni, and names that must not reach outside the folder.
 */
#include "controller/HardwareLimits.h"
#include "controller/MacroLibrary.h"
#include "controller/myQQuickView.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QtTest>

// The macro folder of a private modules copy, emptied, so each case builds exactly the
// files it talks about.
class MacroFolder
{
public:
    // The modules member is built before this body runs, so the shipped macro files already exist
    // here and are removed. They never appear in files() or in names the view lists.
    MacroFolder()
    {
        QDir(modules.path("macro")).removeRecursively();
        QDir().mkpath(modules.path("macro"));
    }

    QString path(const QString &name) const { return modules.path("macro/" + name + ".bin"); }

    // total always comes from lines.size(), so files built here are consistent. repeat 1 and did
    // -1 match what createMacroIni writes for a new file. QSettings writes the file to disk when
    // it goes out of scope.
    void add(const QString &name, int index, const QStringList &lines = {}) const
    {
        QSettings file(path(name), QSettings::IniFormat);
        file.setValue("config/index", index);
        file.setValue("config/total", int(lines.size()));
        file.setValue("config/repeat", 1);
        file.setValue("config/did", -1);
        for (int i = 0; i < lines.size(); ++i)
            file.setValue("macro/" + QString::number(i), lines.at(i));
    }

    // Opens a fresh QSettings on each call, so it reads what is on disk after the view's own
    // writes.
    QVariant value(const QString &name, const QString &key) const
    {
        return QSettings(path(name), QSettings::IniFormat).value(key);
    }

    // Lists plain files only, sorted by name, so subfolders never appear.
    QStringList files() const
    {
        return QDir(modules.path("macro")).entryList(QDir::Files, QDir::Name);
    }

    TestModules modules;
};

class tst_MacroFiles : public QObject
{
    Q_OBJECT
private slots:
    void createTakesFirstFreeDefaultName_data();
    void createTakesFirstFreeDefaultName();
    void saveReplacesLinesAndLoadReadsThem();
    void saveEmptyListLeavesNoMacroSection();
    void missingFileIsNotCreated();
    void loadBoundsDamagedFiles_data();
    void loadBoundsDamagedFiles();
    void configRoundTrip();
    void saveOverDamagedFile_data();
    void saveOverDamagedFile();
    void deleteAndRename();
    void namesSortIgnoringCase();
    void importReplacesOnlyOnSuccess_data();
    void importReplacesOnlyOnSuccess();
    void exportReplacesTarget();
    void reconcileKeepsFirstOfEachSlot();
    void reconcileNeverTakesAKeptFile();
    void shippedFolderIsReconciled();
    void unsafeNamesTouchNothing_data();
    void unsafeNamesTouchNothing();
};

void tst_MacroFiles::createTakesFirstFreeDefaultName_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("created");
    QTest::newRow("empty folder") << QStringList{} << "Macro. 001";
    QTest::newRow("after 001 and 002") << QStringList{"Macro. 001", "Macro. 002"} << "Macro. 003";
    QTest::newRow("gap is filled") << QStringList{"Macro. 002"} << "Macro. 001";
    QStringList many;
    for (int n = 1; n <= 999; ++n)
        many << MacroLibrary::defaultName(n);
    // defaultName zero-pads to three digits. With 001 through 999 all taken, the next name is
    // 1000, written in full.
    QTest::newRow("four digits are not cut") << many << "Macro. 1000";
}

void tst_MacroFiles::createTakesFirstFreeDefaultName()
{
    QFETCH(QStringList, present);
    QFETCH(QString, created);
    MacroFolder folder;
    // Each existing file claims slot 3, so the loop at the end can see that creation rewrote none
    // of them.
    for (const QString &name : present)
        QVERIFY(folder.modules.write("macro/" + name + ".bin", "[config]\nindex=3\n"));

    myQQuickView view;
    // The lowest number whose default name is free is chosen, as the gap row shows with 001. The
    // new file owns no slot and has no lines.
    QCOMPARE(view.createMacroIni().toString(), created);
    QCOMPARE(folder.value(created, "config/index").toInt(), -1);
    QCOMPARE(folder.value(created, "config/total").toInt(), 0);
    QCOMPARE(folder.value(created, "config/repeat").toInt(), 1);
    QCOMPARE(folder.value(created, "config/did").toInt(), -1);
    // The existing files are left as they were.
    for (const QString &name : present)
        QCOMPARE(folder.value(name, "config/index").toInt(), 3);
}

void tst_MacroFiles::saveReplacesLinesAndLoadReadsThem()
{
    MacroFolder folder;
    folder.add("Mine", -1, {"A    [Down]", "B    [Down]", "C    [Down]", "D    [Down]"});
    // Names the INI format must quote survive the round trip unchanged.
    const QStringList lines{",    [Down]", ";    [Down]", "=    [Down]", "\"      [Up]",
                            "  lead    [Down]", "100   [Delay]", "Ünï    [Down]"};
    myQQuickView view;
    // saveMacroIni returns true here only because Mine exists. missingFileIsNotCreated shows that
    // it never creates a file.
    QCOMPARE(view.saveMacroIni("Mine", lines).toBool(), true);
    QCOMPARE(view.loadMacroIni("Mine"), lines);

    // Shrinking from seven lines to one must rewrite total and keep the slot index untouched.
    QCOMPARE(view.saveMacroIni("Mine", {"X      [Up]"}).toBool(), true);
    QCOMPARE(view.loadMacroIni("Mine"), QStringList{"X      [Up]"});
    QCOMPARE(folder.value("Mine", "config/total").toInt(), 1);
    // Lines beyond the new total are gone from the file, not merely hidden.
    QVERIFY(!folder.value("Mine", "macro/1").isValid());
    QCOMPARE(folder.value("Mine", "config/index").toInt(), -1);
}

void tst_MacroFiles::saveEmptyListLeavesNoMacroSection()
{
    MacroFolder folder;
    folder.add("Mine", -1, {"A    [Down]", "A      [Up]"});
    myQQuickView view;
    // An empty save writes total 0 and removes the whole macro group instead of leaving it empty.
    QCOMPARE(view.saveMacroIni("Mine", {}).toBool(), true);
    QSettings file(folder.path("Mine"), QSettings::IniFormat);
    QCOMPARE(file.value("config/total").toInt(), 0);
    QVERIFY(!file.childGroups().contains("macro"));
    QCOMPARE(view.loadMacroIni("Mine"), QStringList());
}

void tst_MacroFiles::missingFileIsNotCreated()
{
    MacroFolder folder;
    ScriptedPrompts::Log log;
    myQQuickView view;
    // Two dialog answers are scripted, yet the log must stay empty: import and export of a missing
    // macro must not open a dialog at all.
    view.setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{"x.mc", "x.mc"}, &log));

    QCOMPARE(view.saveMacroIni("Ghost", {"A    [Down]"}).toBool(), false);
    QCOMPARE(view.loadMacroIni("Ghost"), QStringList());
    QCOMPARE(view.loadMacroIniConfig("Ghost"), QVariantList());
    view.setMacroIniConfig("Ghost", {2, 1});
    QCOMPARE(view.deleteMacroIni("Ghost").toBool(), false);
    view.renameMacroIniFile("Ghost", "Other");
    view.loadMacroIniFromFile("Ghost");
    view.saveMacroIniToFile("Ghost");

    // Whatever each call returned, none of them may create a file.
    QCOMPARE(folder.files(), QStringList());
    QCOMPARE(log.fileDialogCaptions, QStringList());
}

void tst_MacroFiles::loadBoundsDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("missing entries read as 0")
        << QByteArray("[config]\ntotal=3\n[macro]\n1=B    [Down]\n") << QStringList{"0", "B    [Down]", "0"};
    // A total below zero, or one that is not a number, reads as no lines even though a macro/0
    // entry exists.
    QTest::newRow("negative total") << QByteArray("[config]\ntotal=-5\n[macro]\n0=A\n") << QStringList{};
    QTest::newRow("non-numeric total") << QByteArray("[config]\ntotal=many\n[macro]\n0=A\n") << QStringList{};
    // QSettings reads an unquoted comma in an INI value as a list separator, yet the line is
    // expected back whole.
    QTest::newRow("unquoted commas")
        << QByteArray("[config]\ntotal=1\n[macro]\n0=a, b    [Down]\n") << QStringList{"a, b    [Down]"};
}

void tst_MacroFiles::loadBoundsDamagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    MacroFolder folder;
    QVERIFY(folder.modules.write("macro/Damaged.bin", content));
    myQQuickView view;
    QCOMPARE(view.loadMacroIni("Damaged"), lines);
}

void tst_MacroFiles::configRoundTrip()
{
    MacroFolder folder;
    QVERIFY(folder.modules.write("macro/Bare.bin", "[config]\ntotal=0\n"));
    folder.add("Mine", 4);
    myQQuickView view;
    // Missing keys read as no slot and play mode 1.
    QCOMPARE(view.loadMacroIniConfig("Bare"), QVariantList({-1, 1}));

    // The slot arrives as a double and is stored as the integer 7. Setting the config also writes
    // did as 0.
    view.setMacroIniConfig("Mine", {QVariant(7.0), QVariant(2)});
    QCOMPARE(view.loadMacroIniConfig("Mine"), QVariantList({7, 2}));
    QCOMPARE(folder.value("Mine", "config/did").toInt(), 0);

    // A short list from the page changes nothing rather than reading past its end.
    view.setMacroIniConfig("Mine", {9});
    QCOMPARE(view.loadMacroIniConfig("Mine"), QVariantList({7, 2}));
}

void tst_MacroFiles::saveOverDamagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row is INI text that QSettings cannot read cleanly: a key with no value, an unclosed
    // group header, and misspelled group and key lines.
    QTest::newRow("line without =") << QByteArray("[config]\nindex=-1\ntotal\n");
    QTest::newRow("unclosed section") << QByteArray("[config]\nindex=-1\n[macro\n0=A    [Down]\n");
    QTest::newRow("odd section name") << QByteArray("[confi]g\nindex47483647\n[m\n1=c,d\n");
}

void tst_MacroFiles::saveOverDamagedFile()
{
    // A damaged file is replaced whole by a save: the save succeeds and reads back.
    QFETCH(QByteArray, content);
    MacroFolder folder;
    QVERIFY(folder.modules.write("macro/Damaged.bin", content));
    myQQuickView view;
    const QStringList lines{"A    [Down]", "A      [Up]"};
    QCOMPARE(view.saveMacroIni("Damaged", lines).toBool(), true);
    QCOMPARE(view.loadMacroIni("Damaged"), lines);
    // Setting the config also works on the replaced file, and the values read back.
    view.setMacroIniConfig("Damaged", {5, 1});
    QCOMPARE(view.loadMacroIniConfig("Damaged"), QVariantList({5, 1}));
}

void tst_MacroFiles::deleteAndRename()
{
    MacroFolder folder;
    folder.add("One", 0, {"A    [Down]"});
    folder.add("Two", 1, {"B    [Down]"});
    myQQuickView view;

    view.renameMacroIniFile("One", "Uno");
    // Rename moves the file and keeps its contents. files() sorts Two before Uno by name.
    QCOMPARE(folder.files(), QStringList({"Two.bin", "Uno.bin"}));
    QCOMPARE(view.loadMacroIni("Uno"), QStringList{"A    [Down]"});

    // Renaming onto an existing macro never replaces it.
    view.renameMacroIniFile("Uno", "Two");
    QCOMPARE(folder.files(), QStringList({"Two.bin", "Uno.bin"}));
    QCOMPARE(view.loadMacroIni("Two"), QStringList{"B    [Down]"});
    QCOMPARE(view.loadMacroIni("Uno"), QStringList{"A    [Down]"});

    // Delete reports true only when a file was removed, so the second call, which finds nothing,
    // reports false.
    QCOMPARE(view.deleteMacroIni("Uno").toBool(), true);
    QCOMPARE(view.deleteMacroIni("Uno").toBool(), false);
    QCOMPARE(folder.files(), QStringList{"Two.bin"});
}

void tst_MacroFiles::namesSortIgnoringCase()
{
    MacroFolder folder;
    for (const char *name : {"b", "A", "c", "B2", "a1"})
        folder.add(name, -1);
    // Only macro files are listed: other extensions, upper-case ones and folders are not.
    QVERIFY(folder.modules.write("macro/notes.txt", "x"));
    QVERIFY(folder.modules.write("macro/Upper.BIN", "x"));
    QVERIFY(QDir().mkpath(folder.modules.path("macro/folder.bin")));
    myQQuickView view;
    // The order ignores case. A.bin comes before a1.bin because . sorts before 1, and b.bin before
    // B2.bin for the same reason.
    QCOMPARE(view.getMacroIniNames(), QStringList({"A.bin", "a1.bin", "b.bin", "B2.bin", "c.bin"}));
}

void tst_MacroFiles::importReplacesOnlyOnSuccess_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the fixture's base, "" = cancel
    QTest::addColumn<bool>("replaced");
    QTest::newRow("readable file") << "in.mc" << true;
    QTest::newRow("cancelled") << "" << false;
    // missing.mc is never written, so reading it fails and Mine must keep its bytes.
    QTest::newRow("unreadable file") << "missing.mc" << false;
}

void tst_MacroFiles::importReplacesOnlyOnSuccess()
{
    QFETCH(QString, chosen);
    QFETCH(bool, replaced);
    MacroFolder folder;
    folder.add("Mine", 2, {"A    [Down]"});
    const QByteArray before = folder.modules.read("macro/Mine.bin");
    const QByteArray imported("[config]\nindex=9\nrepeat=2\ntotal=1\n\n[macro]\n0=Z    [Down]\n");
    // The ../ path places the file at base()/in.mc, the path the dialog answer names.
    QVERIFY(folder.modules.write("../in.mc", imported));

    ScriptedPrompts::Log log;
    myQQuickView view;
    const QString answer = chosen.isEmpty() ? QString() : folder.modules.base() + "/" + chosen;
    view.setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{answer}, &log));
    view.loadMacroIniFromFile("Mine");

    // Exactly one Open File dialog opens in every row, the cancelled one included.
    QCOMPARE(log.fileDialogCaptions, QStringList{"Open File"});
    // The imported file is taken unchanged, slot and play mode included.
    QCOMPARE(folder.modules.read("macro/Mine.bin"), replaced ? imported : before);
    // No extra file appears in the macro folder, whichever row runs.
    QCOMPARE(folder.files(), QStringList{"Mine.bin"});
}

void tst_MacroFiles::exportReplacesTarget()
{
    MacroFolder folder;
    folder.add("Mine", 2, {"A    [Down]"});
    const QString target = folder.modules.base() + "/out.mc";
    // The old export is longer than the macro file, so the exact match below shows the target is
    // replaced, not overwritten in place.
    QVERIFY(folder.modules.write("../out.mc", "older and longer content than the macro file has"));

    ScriptedPrompts::Log log;
    myQQuickView view;
    // The first export gets the target as its answer. The second dialog is cancelled.
    view.setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{target, QString()}, &log));
    view.saveMacroIniToFile("Mine");
    QCOMPARE(folder.modules.read("../out.mc"), folder.modules.read("macro/Mine.bin"));

    // A cancelled dialog leaves the earlier export alone.
    QVERIFY(folder.modules.write("macro/Mine.bin", "[config]\nindex=5\n"));
    view.saveMacroIniToFile("Mine");
    QVERIFY(folder.modules.read("../out.mc") != folder.modules.read("macro/Mine.bin"));
    QCOMPARE(log.fileDialogCaptions, QStringList({"Save File", "Save File"}));
}

void tst_MacroFiles::reconcileKeepsFirstOfEachSlot()
{
    MacroFolder folder;
    folder.add("Alpha", 0, {"A    [Down]"});
    folder.add("Beta", 5);
    folder.add("Gamma", 0);
    folder.add("Delta", -1);
    myQQuickView view;
    // Each expected debug line names a removed file. QTest fails the case if any of them is not
    // printed.
    QTest::ignoreMessage(QtDebugMsg, "REMOVE: \"modules/macro/Beta.bin\"");
    QTest::ignoreMessage(QtDebugMsg, "REMOVE: \"modules/macro/Delta.bin\"");
    QTest::ignoreMessage(QtDebugMsg, "REMOVE: \"modules/macro/Gamma.bin\"");
    // With three slots, Alpha and Gamma both claim slot 0 and only Alpha is kept. Beta's slot 5 is
    // beyond slots 0 to 2, and Delta owns none. Slots 1 and 2 each get a new default file.
    view.initMacroIni(3);

    QCOMPARE(folder.files(), QStringList({"Alpha.bin", "Macro. 002.bin", "Macro. 003.bin"}));
    QCOMPARE(view.loadMacroIni("Alpha"), QStringList{"A    [Down]"});
    for (int slot : {1, 2}) {
        const QString name = MacroLibrary::defaultName(slot + 1);
        // A file created for a slot owns that slot, with repeat 1, no lines and did -1.
        QCOMPARE(view.loadMacroIniConfig(name), QVariantList({slot, 1}));
        QCOMPARE(folder.value(name, "config/total").toInt(), 0);
        QCOMPARE(folder.value(name, "config/did").toInt(), -1);
    }
}

void tst_MacroFiles::reconcileNeverTakesAKeptFile()
{
    MacroFolder folder;
    // A renamed file that carries slot 1's default name but owns slot 0.
    folder.add("Macro. 002", 0, {"A    [Down]"});
    // Macro. 001 owns slot 2, so only slot 1 is free. Its default name, Macro. 002, belongs to a
    // kept file.
    folder.add("Macro. 001", 2, {"C    [Down]"});
    myQQuickView view;
    view.initMacroIni(3);

    QCOMPARE(folder.files(), QStringList({"Macro. 001.bin", "Macro. 002.bin", "Macro. 003.bin"}));
    QCOMPARE(view.loadMacroIniConfig("Macro. 002"), QVariantList({0, 1}));
    QCOMPARE(view.loadMacroIni("Macro. 002"), QStringList{"A    [Down]"});
    QCOMPARE(view.loadMacroIniConfig("Macro. 001"), QVariantList({2, 1}));
    QCOMPARE(view.loadMacroIni("Macro. 001"), QStringList{"C    [Down]"});
    // Slot 1's new file takes the next free default name, Macro. 003, instead of replacing Macro.
    // 002.
    QCOMPARE(view.loadMacroIniConfig("Macro. 003"), QVariantList({1, 1}));

    // Reconciling again changes nothing.
    view.initMacroIni(3);
    QCOMPARE(folder.files().size(), 3);
}

void tst_MacroFiles::shippedFolderIsReconciled()
{
    TestModules modules;
    // The shipped hardware definition must give at least one slot for the checks below to mean
    // anything.
    const int maxMacro = HardwareLimits::read(modules.path("setting/HWDef.bin")).maxMacro;
    QVERIFY(maxMacro > 0);
    const QDir dir(modules.path("macro"));
    // Maps each plain file of the macro folder to its bytes, so any rewrite, addition or removal
    // shows up in a comparison.
    auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        for (const QString &name : dir.entryList(QDir::Files))
            files.insert(name, modules.read("macro/" + name));
        return files;
    };
    const QMap<QString, QByteArray> shipped = snapshot();
    // The shipped folder holds exactly one file per slot.
    QCOMPARE(shipped.size(), maxMacro);

    myQQuickView view;
    // Each shipped file carries the default name for its slot plus one, and owns that slot with
    // repeat 1.
    for (int slot = 0; slot < maxMacro; ++slot)
        QCOMPARE(view.loadMacroIniConfig(MacroLibrary::defaultName(slot + 1)), QVariantList({slot, 1}));
    view.initMacroIni(uchar(maxMacro));
    // Byte for byte what the program itself would write, so regenerating changes nothing.
    QCOMPARE(snapshot(), shipped);
}

void tst_MacroFiles::unsafeNamesTouchNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("parent folder") << "../victim";
    QTest::newRow("sub folder") << "sub/victim";
    QTest::newRow("backslash") << "..\\victim";
    QTest::newRow("absolute") << "/tmp/victim";
    QTest::newRow("dots only") << "..";
    QTest::newRow("control character") << "Mine\n";
    QTest::newRow("tab") << "Mi\tne";
}

// Maps every file under root, hidden ones and those in subfolders included, to its bytes. A file
// that cannot be opened maps to empty bytes.
static QMap<QString, QByteArray> treeSnapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

void tst_MacroFiles::unsafeNamesTouchNothing()
{
    QFETCH(QString, name);
    MacroFolder folder;
    folder.add("Mine", 0, {"A    [Down]"});
    // A readable macro file where the unchecked name would lead, so a missing check shows.
    const QByteArray victim("[config]\nindex=1\ntotal=1\nrepeat=1\n\n[macro]\n0=A    [Down]\n");
    // The file lands at macro/<name>.bin wherever the name leads, so an unchecked name would find
    // a readable file.
    QVERIFY(folder.modules.write("macro/" + name + ".bin", victim));
    // The import source sits outside the macro folder, and both dialog answers point to it.
    QVERIFY(folder.modules.write("../in.mc", "[config]\nindex=3\n"));
    const QString outside = folder.modules.base() + "/in.mc";
    // Taken after every file is in place, so the comparison at the end catches any write, rename
    // or deletion anywhere in the fixture.
    const QMap<QString, QByteArray> before = treeSnapshot(folder.modules.base());

    ScriptedPrompts::Log log;
    myQQuickView view;
    view.setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{outside, outside}, &log));

    // Every operation must refuse the name. Reads return empty, writes report false, and rename in
    // either direction moves nothing.
    QCOMPARE(view.loadMacroIni(name), QStringList());
    QCOMPARE(view.loadMacroIniConfig(name), QVariantList());
    QCOMPARE(view.saveMacroIni(name, {"B    [Down]"}).toBool(), false);
    view.setMacroIniConfig(name, {5, 2});
    view.loadMacroIniFromFile(name);
    view.saveMacroIniToFile(name);
    view.renameMacroIniFile(name, "Stolen");
    view.renameMacroIniFile("Mine", name);
    QCOMPARE(view.deleteMacroIni(name).toBool(), false);

    // No dialog may open, and the tree must match the snapshot byte for byte.
    QCOMPARE(log.fileDialogCaptions, QStringList());
    QCOMPARE(treeSnapshot(folder.modules.base()), before);
}

QTEST_MAIN(tst_MacroFiles)
#include "tst_macrofiles.moc"
