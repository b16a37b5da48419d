// Where the data lives: the folder beside the program, the per-user folder filled from the
// installed factory folder, --modules; and exported files that keep the import filter's
// suffix.

#include "controller/ControllerState.h"
#include "controller/DataFolder.h"
#include "controller/FileSuffix.h"
#include "controller/ProfileService.h"
#include "controller/myQQuickView.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using keyloom::DataFolder;

// Tests where the data folder is found, how factory files are copied into the per-user folder once
// and listed, and how exported files get the filter's suffix. Before each slot, and before each
// row of a data-driven slot, init empties the shared scratch folder and points XDG_DATA_HOME at
// its data subfolder.
class tst_DataFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void choice_data();
    void choice();
    void factoryFilesReachTheUserOnce();
    void removedFolderStartsFresh();
    void manifestWrittenOnlyWhenItChanges_data();
    void manifestWrittenOnlyWhenItChanges();
    void suffix_data();
    void suffix();
    void exportsGetTheFilterSuffix();

private:
    // One scratch folder serves the whole run; init empties and recreates it instead of making a
    // new one, so nothing from one row reaches the next.
    QTemporaryDir m_dir;
};

// Makes the parent folders first, so callers can name deep paths such as
// factory/setting/apConfig.bin directly; it returns false if the open fails or fewer bytes than
// given are written.
static bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable or absent file reads as "<missing>", so a failed QCOMPARE shows that word instead
// of an empty array; two missing files still compare equal.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_DataFolder::init()
{
    QVERIFY(m_dir.isValid());
    // removeRecursively deletes the scratch folder itself as well, which is why the next line has
    // to create it again.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    // The per-user folder that choice_data expects, data/keyloom/modules, lies under this data
    // folder, so no row touches a real user's data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
}

// Each row gives the folders to create, the --modules value (empty for none), the expected chosen
// folder, and the factory folder the user's copy must match.
void tst_DataFolder::choice_data()
{
    // Folders made under the scratch folder: bin/ holds the program.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("explicitDir");
    QTest::addColumn<QString>("chosen"); // relative to the scratch folder, "" for an error
    QTest::addColumn<QString>("factory");

    // The program folder is bin, so this installed layout sits beside bin under share, as in
    // bin/../share/keyloom/modules.
    const QString installed = "share/keyloom/modules";
    const QString user = "data/keyloom/modules";
    QTest::newRow("build tree: modules beside the program")
        << QStringList{"bin/modules", installed} << "" << "bin/modules" << "";
    QTest::newRow("installed: the user's folder, filled from the factory")
        << QStringList{installed} << "" << user << installed;
    QTest::newRow("--modules wins over the folder beside the program")
        << QStringList{"bin/modules", "mine"} << "mine" << "mine" << "";
    QTest::newRow("--modules wins over the installed factory")
        << QStringList{installed, "mine"} << "mine" << "mine" << "";
    // The named folder is never created, so an explicit choice that names nothing is an error even
    // though an installed factory exists.
    QTest::newRow("--modules naming nothing")
        << QStringList{installed} << "missing" << "" << "";
    QTest::newRow("no data anywhere") << QStringList{} << "" << "" << "";
}

void tst_DataFolder::choice()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, explicitDir);
    QFETCH(QString, chosen);
    QFETCH(QString, factory);
    // bin is created in every row, because it is passed to choose as the program's folder even
    // when no modules folder sits beside it.
    QDir().mkpath(m_dir.filePath("bin"));
    for (const QString &folder : folders)
        QVERIFY(writeFile(m_dir.filePath(folder + "/setting/apConfig.bin"), "[common]\nname=" + folder.toUtf8() + "\n"));

    // An empty column becomes a null QString, which stands for running without --modules.
    const DataFolder result =
        DataFolder::choose(explicitDir.isEmpty() ? QString() : m_dir.filePath(explicitDir), m_dir.filePath("bin"));
    if (chosen.isEmpty()) {
        QVERIFY(result.path.isEmpty());
        QVERIFY(!result.error.isEmpty());
        return;
    }
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // Both sides are absolute, so a relative or differently spelled path from choose fails the
    // test.
    QCOMPARE(result.path, QDir(m_dir.filePath(chosen)).absolutePath());
    QCOMPARE(result.factory, factory.isEmpty() ? QString() : QDir(m_dir.filePath(factory)).absolutePath());
    QVERIFY(QFileInfo::exists(result.path + "/setting/apConfig.bin"));
    // Only the installed row has a factory; matching content proves the user's copy was filled
    // from share/keyloom/modules.
    if (!factory.isEmpty())
        QCOMPARE(readFile(result.path + "/setting/apConfig.bin"), readFile(result.factory + "/setting/apConfig.bin"));
}

void tst_DataFolder::factoryFilesReachTheUserOnce()
{
    const QString factory = m_dir.filePath("factory");
    const QString user = m_dir.filePath("data/keyloom/modules");
    QVERIFY(writeFile(factory + "/setting/apConfig.bin", "factory config"));
    QVERIFY(writeFile(factory + "/macro/Macro. 001.bin", "factory macro"));
    QVERIFY(writeFile(factory + "/i18n/lang_025044.ini", "english"));
    // With the factory file read-only, the later check that the user's copy is owner-writable
    // actually means something.
    QFile::setPermissions(factory + "/setting/apConfig.bin", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString error;

    QVERIFY2(DataFolder::addFactoryFiles(factory, user, error), qPrintable(error));
    QCOMPARE(readFile(user + "/setting/apConfig.bin"), QByteArray("factory config"));
    QCOMPARE(readFile(user + "/macro/Macro. 001.bin"), QByteArray("factory macro"));
    // The user's copy of a read-only factory file is the user's to change.
    QVERIFY(QFileInfo(user + "/setting/apConfig.bin").permissions() & QFile::WriteOwner);

    // The user changes one file and deletes another; an upgrade changes the factory's
    // config and brings a new language.
    QVERIFY(writeFile(user + "/setting/apConfig.bin", "my config"));
    QVERIFY(QFile::remove(user + "/macro/Macro. 001.bin"));
    // The file is made writable again first, because writeFile opens it WriteOnly and would fail
    // on a read-only file.
    QFile::setPermissions(factory + "/setting/apConfig.bin", QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(writeFile(factory + "/setting/apConfig.bin", "upgraded factory config"));
    QVERIFY(writeFile(factory + "/i18n/lang_031000.ini", "new language"));

    // On the second start only the never-offered lang_031000.ini arrives; the changed config and
    // the deleted macro are left as the user left them.
    QVERIFY2(DataFolder::addFactoryFiles(factory, user, error), qPrintable(error));
    QCOMPARE(readFile(user + "/setting/apConfig.bin"), QByteArray("my config"));
    QVERIFY(!QFileInfo::exists(user + "/macro/Macro. 001.bin"));
    QCOMPARE(readFile(user + "/i18n/lang_031000.ini"), QByteArray("new language"));
    QCOMPARE(readFile(user + "/i18n/lang_025044.ini"), QByteArray("english"));
    // No half-copied file is ever left behind.
    QDirIterator it(user, QDir::Files, QDirIterator::Subdirectories);
    // The walk covers every subfolder, so a .part file anywhere under the user folder fails and is
    // named in the message.
    while (it.hasNext())
        QVERIFY2(!it.next().endsWith(".part"), qPrintable(it.filePath()));
}

void tst_DataFolder::removedFolderStartsFresh()
{
    const QString factory = m_dir.filePath("factory");
    const QString user = m_dir.filePath("data/keyloom/modules");
    QVERIFY(writeFile(factory + "/setting/pD.bin", "default profile"));
    QString error;
    QVERIFY(DataFolder::addFactoryFiles(factory, user, error));
    QVERIFY(QDir(user).removeRecursively());
    // Everything was offered before, but a user who removed the whole folder starts over.
    QVERIFY(DataFolder::addFactoryFiles(factory, user, error));
    // The file comes back even though it was offered on the first call.
    QCOMPARE(readFile(user + "/setting/pD.bin"), QByteArray("default profile"));
}

void tst_DataFolder::manifestWrittenOnlyWhenItChanges_data()
{
    // Each row names what happens between two calls of addFactoryFiles and whether the list's
    // modification time must then change.
    QTest::addColumn<QString>("change"); // what happens between two starts
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("user's copy deleted") << "delete copy" << false;
    // The list still names a file that has left the factory; rows that remove something never
    // rewrite it.
    QTest::newRow("factory file removed") << "remove factory file" << false;
    QTest::newRow("new factory file") << "new factory file" << true;
    QTest::newRow("list lost") << "delete list" << true;
}

void tst_DataFolder::manifestWrittenOnlyWhenItChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, rewritten);
    const QString factory = m_dir.filePath("factory");
    const QString user = m_dir.filePath("data/keyloom/modules");
    // The list's path is derived from the user folder alone.
    const QString manifest = DataFolder::manifestPath(user);
    QVERIFY(writeFile(factory + "/setting/apConfig.bin", "factory config"));
    QVERIFY(writeFile(factory + "/macro/Macro. 001.bin", "factory macro"));
    QString error;
    QVERIFY2(DataFolder::addFactoryFiles(factory, user, error), qPrintable(error));
    const QByteArray listed = readFile(manifest);
    // The list holds relative paths, sorted, one per line, each ending in a newline, which is why
    // macro comes before setting.
    QCOMPARE(listed, QByteArray("macro/Macro. 001.bin\nsetting/apConfig.bin\n"));
    // An old time on the list shows whether the next start wrote it again.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile file(manifest);
        // The file must be open for setFileTime; the enclosing block closes it before
        // addFactoryFiles reads the list.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }

    if (change == "delete copy")
        QVERIFY(QFile::remove(user + "/macro/Macro. 001.bin"));
    else if (change == "remove factory file")
        QVERIFY(QFile::remove(factory + "/macro/Macro. 001.bin"));
    else if (change == "new factory file")
        QVERIFY(writeFile(factory + "/i18n/lang_031000.ini", "new language"));
    else if (change == "delete list")
        QVERIFY(QFile::remove(manifest));

    QVERIFY2(DataFolder::addFactoryFiles(factory, user, error), qPrintable(error));
    // A modification time other than the old one, set three days back, means the second call wrote
    // the list again.
    QCOMPARE(QFileInfo(manifest).lastModified() != old, rewritten);
    // Either way the list names everything ever offered, and an offered file the user
    // deleted is not brought back.
    const QByteArray expected = change == "new factory file"
        ? QByteArray("i18n/lang_031000.ini\nmacro/Macro. 001.bin\nsetting/apConfig.bin\n")
        : listed;
    QCOMPARE(readFile(manifest), expected);
    // In the "remove factory file" row the user's copy stays even though the factory lost its
    // source.
    QCOMPARE(QFileInfo::exists(user + "/macro/Macro. 001.bin"), change != "delete copy");
}

void tst_DataFolder::suffix_data()
{
    // Each row gives the path typed in the dialog, the dialog's filter and the path that must be
    // saved.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("bare profile name") << "/home/u/mine" << "Profile(*.pf)" << "/home/u/mine.pf";
    QTest::newRow("bare macro name") << "/home/u/Desktop/combo" << "Macro(*.mc)" << "/home/u/Desktop/combo.mc";
    QTest::newRow("suffix typed") << "/home/u/mine.pf" << "Profile(*.pf)" << "/home/u/mine.pf";
    // A suffix the user typed is kept even when it differs from the filter's.
    QTest::newRow("another suffix kept") << "/home/u/mine.txt" << "Profile(*.pf)" << "/home/u/mine.txt";
    // Only the file name is searched for a suffix; the dot in u.v does not count.
    QTest::newRow("dot in the folder only") << "/home/u.v/mine" << "Profile(*.pf)" << "/home/u.v/mine.pf";
    // A filter that only matches * adds nothing.
    QTest::newRow("filter without suffix") << "/home/u/mine" << "All files(*)" << "/home/u/mine";
}

void tst_DataFolder::suffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QCOMPARE(keyloom::withFilterSuffix(typed, filter), saved);
}

void tst_DataFolder::exportsGetTheFilterSuffix()
{
    TestModules modules;
    QVERIFY(modules.isValid());
    ScriptedPrompts::Log log;

    // A profile exported under a bare name lands where the import dialog's filter shows it.
    QVERIFY(modules.write("setting/p1.bin", "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n"));
    ControllerState state;
    // The scripted prompt answers the save dialog with a bare name that has no suffix.
    state.prompts = std::make_unique<ScriptedPrompts>(QStringList{modules.base() + "/mine"}, &log);
    QVERIFY(ProfileService(state).saveProfile(0));
    QVERIFY(!QFileInfo::exists(modules.base() + "/mine"));
    // Exporting profile 0 copies setting/p1.bin byte for byte, and the copy lands only at the
    // suffixed name.
    QCOMPARE(readFile(modules.base() + "/mine.pf"), readFile(modules.path("setting/p1.bin")));

    // The same for a macro.
    myQQuickView view;
    view.setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList{modules.base() + "/combo"}, &log));
    // The first macro name listed is the one exported; the comparison below shows it is stored as
    // macro/<name>.bin.
    const QString name = view.getMacroIniNames().value(0);
    QVERIFY(!name.isEmpty());
    view.saveMacroIniToFile(name);
    QVERIFY(!QFileInfo::exists(modules.base() + "/combo"));
    // The same prompt log serves both exports; the macro copy also exists only under its suffixed
    // name.
    QCOMPARE(readFile(modules.base() + "/combo.mc"), readFile(modules.path("macro/" + name + ".bin")));
}

QTEST_MAIN(tst_DataFolder)
#include "tst_datafolder.moc"
