/*
 * Exercises the profile store and the service built on it against real files in a scratch modules
 * folder. Export copies a numbered profile file to the path a scripted save dialog returns, import
 * copies a chosen file over it byte for byte, and reset copies the factory file pD.bin back. A
 * Fixture seeds the factory file, builds a ControllerState and installs scripted dialog answers
 * whose captions are logged, and each test then inspects the disk through readFile and snapshot.
 * Index n maps to file p(n+1).bin, so profile 0 is p1.bin and profile 2 is p3.bin, as the
 * comparisons require.
 */
#include "controller/ControllerState.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileService.h"
#include "controller/ProfileStore.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace keyloom;

namespace {

// A profile file unlike anything the program writes, so byte identity means a copy.
const QByteArray importedProfile = "; hand-made\n[color]\nledType=9, 8, 7, 6, 5, 4, 3\n\n"
                                   "[keydefine0]\n5=44, 0\n64=3, 64\n\n[extra]\nkept=yes\n";
// Factory content seeded as setting/pD.bin: its keydefine0/5 of 8, 0 is what a reset must bring
// back, and it has no color/color key, which defaultValues relies on.
const QByteArray factoryProfile = "[color]\nledType=2, 63, 4, 0, 7, 224, 60\n\n[keydefine0]\n5=8, 0\n";

// Fresh state for one test; the dialogs take the answers in order, and an empty answer behaves as
// a cancelled dialog, as cancelledDialogsChangeNothing expects.
struct Fixture
{
    explicit Fixture(QStringList answers = {})
    {
        // Written before the state exists; resetIsByteIdentical and defaultValues compare against
        // exactly these bytes.
        modules.write("setting/pD.bin", factoryProfile);
        state = std::make_unique<ControllerState>();
        // Tests that need a path only known after construction replace prompts later, with the
        // same log.
        state->prompts = std::make_unique<ScriptedPrompts>(answers, &log);
    }

    // A new service is made on each call, so whatever persists between calls in a test lives in
    // state.
    ProfileService service() { return ProfileService(*state); }
    // Values set through the returned object may still be buffered, which several tests use to
    // check what happens to writes not yet synced.
    QSettings *profile(int index) { return state->profileSettings->profile(index); }

    // Members are destroyed in reverse order, so state, whose prompts write into log, goes before
    // log and modules.
    TestModules modules;
    ScriptedPrompts::Log log;
    std::unique_ptr<ControllerState> state;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An absent or unreadable file reads as a marker text, so comparing a missing file with
    // another missing one still matches, but never matches real content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file under a folder with its content: "nothing else was touched".
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included so that a leftover temporary file anywhere below
    // shows up as a difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative paths, so two snapshots of the same folder compare by name and
        // content.
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

} // namespace

class tst_ProfileStore : public QObject
{
    Q_OBJECT
private slots:
    void exportCopiesProfileWithPendingWrites();
    void exportReplacesExistingTarget();
    void exportOfMissingProfileKeepsTarget();
    void importIsByteIdentical();
    void importFailureKeepsOldFile_data();
    void importFailureKeepsOldFile();
    void cancelledDialogsChangeNothing();
    void resetIsByteIdentical();
    void resetWithoutFactoryKeepsProfile();
    void outOfRangeTouchesNoFile_data();
    void outOfRangeTouchesNoFile();
    void defaultValues();
    void keydefineFollowsLayoutType_data();
    void keydefineFollowsLayoutType();
    void damagedProfileFiles_data();
    void damagedProfileFiles();
    void sameSizeImportIsReadBack();
};

void tst_ProfileStore::exportCopiesProfileWithPendingWrites()
{
    Fixture f;
    QVERIFY(f.modules.isValid());
    const QString target = f.modules.base() + "/exported.pf";
    f.state->prompts = std::make_unique<ScriptedPrompts>(QStringList{target}, &f.log);
    // Left unsynced on purpose: saveProfile must get this value into the copy before it is made.
    f.profile(0)->setValue(profileKeys::keydefine(0, 5), QVariantList{4, 0});

    QVERIFY(f.service().saveProfile(0));
    QCOMPARE(f.log.fileDialogCaptions, QStringList{"Save File"});
    // The copy is of p1.bin, and holds the write that had not reached the disk yet.
    QCOMPARE(readFile(target), readFile(f.modules.path("setting/p1.bin")));
    // Read back through settings as well as by bytes, to show the pending value really is in the
    // copy.
    QSettings exported(target, QSettings::IniFormat);
    QCOMPARE(exported.value("keydefine0/5").toStringList(), QStringList({"4", "0"}));
}

void tst_ProfileStore::exportReplacesExistingTarget()
{
    TestModules modules;
    const QString target = modules.base() + "/old.pf";
    QVERIFY(modules.write("setting/p2.bin", importedProfile));
    QFile old(target);
    // A 5000-byte target, larger than the profile, so a copy that only overwrote in place would
    // leave trailing x bytes and fail the byte comparison.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write(QByteArray(5000, 'x')) == 5000);
    old.close();

    ControllerState state;
    ScriptedPrompts::Log log;
    state.prompts = std::make_unique<ScriptedPrompts>(QStringList{target}, &log);
    // Index 1 maps to p2.bin, which holds importedProfile, so the target must equal those bytes
    // exactly.
    QVERIFY(ProfileService(state).saveProfile(1));
    QCOMPARE(readFile(target), importedProfile);
    // No temporary file is left beside the target.
    QCOMPARE(QDir(modules.base()).entryList(QDir::Files), QStringList{"old.pf"});
}

void tst_ProfileStore::exportOfMissingProfileKeepsTarget()
{
    TestModules modules;
    // Profile 0 now has no file, so the export has nothing to copy.
    QFile::remove(modules.path("setting/p1.bin"));
    const QString target = modules.base() + "/keep.pf";
    QFile keep(target);
    // 14 is the length of the text written.
    QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("earlier export") == 14);
    keep.close();

    ControllerState state;
    ScriptedPrompts::Log log;
    state.prompts = std::make_unique<ScriptedPrompts>(QStringList{target}, &log);
    // The failing export must leave the earlier target alone and must not create p1.bin on the
    // way.
    QVERIFY(!ProfileService(state).saveProfile(0));
    QCOMPARE(readFile(target), QByteArray("earlier export"));
    QVERIFY(!QFile::exists(modules.path("setting/p1.bin")));
}

void tst_ProfileStore::importIsByteIdentical()
{
    Fixture f;
    const QString source = f.modules.base() + "/chosen.pf";
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(importedProfile) == importedProfile.size());
    file.close();
    f.state->prompts = std::make_unique<ScriptedPrompts>(QStringList{source}, &f.log);

    // A write still buffered for the replaced object must not land in the new file.
    f.profile(2)->setValue(profileKeys::ledType, QVariantList{1, 1, 1, 1, 1, 1, 1});
    // Index 2 maps to p3.bin, which must end up with the chosen file's bytes.
    QVERIFY(f.service().loadProfile(2));
    QCOMPARE(f.log.fileDialogCaptions, QStringList{"Open File"});
    // Queued events run first, so a deferred flush of the replaced settings object would happen
    // now and show in the bytes.
    QCoreApplication::processEvents();
    QCOMPARE(f.modules.read("setting/p3.bin"), importedProfile);

    f.state->currentProfile = 2;
    QCOMPARE(f.service().getKeydefine(5), QVariantList({"44", "0"}));
    // A matrix id given as a double, as numbers from script arrive, must find the same key as the
    // integer 64.
    QCOMPARE(f.service().getKeydefine(QVariant(64.0)), QVariantList({"3", "64"}));
    QCOMPARE(f.profile(2)->value(profileKeys::ledType).toStringList(),
             QStringList({"9", "8", "7", "6", "5", "4", "3"}));
    // The new object writes into the imported file, which keeps what it does not know.
    f.profile(2)->setValue(profileKeys::keydefine(0, 7), QVariantList{1, 2});
    // The sync rewrites the imported file; the [extra] section, unknown to the program, must
    // survive it.
    f.profile(2)->sync();
    QSettings reread(f.modules.path("setting/p3.bin"), QSettings::IniFormat);
    QCOMPARE(reread.value("extra/kept").toString(), QString("yes"));
    QCOMPARE(reread.value("keydefine0/7").toStringList(), QStringList({"1", "2"}));
}

void tst_ProfileStore::importFailureKeepsOldFile_data()
{
    // Two sources that cannot be copied: a path that does not exist and a path that is a folder.
    QTest::addColumn<QString>("source");
    QTest::newRow("missing file") << "missing.pf";
    QTest::newRow("a folder") << "folder.pf";
}

void tst_ProfileStore::importFailureKeepsOldFile()
{
    QFETCH(QString, source);
    Fixture f;
    // Created for every row; only the row named a folder chooses it.
    QVERIFY(QDir(f.modules.base()).mkdir("folder.pf"));
    f.profile(1)->setValue(profileKeys::keydefine(0, 5), QVariantList{4, 0});
    // Synced so that p2.bin exists with known bytes to compare against after the failed import.
    f.profile(1)->sync();
    const QByteArray before = f.modules.read("setting/p2.bin");
    QVERIFY(!before.isEmpty());

    f.state->prompts = std::make_unique<ScriptedPrompts>(QStringList{f.modules.base() + "/" + source}, &f.log);
    QVERIFY(!f.service().loadProfile(1));
    QCOMPARE(f.modules.read("setting/p2.bin"), before);
    f.state->currentProfile = 1;
    QCOMPARE(f.service().getKeydefine(5), QVariantList({"4", "0"}));
    // Only p2.bin itself may match; a leftover temporary or backup file for p2 beside it would add
    // an entry.
    QCOMPARE(QDir(f.modules.path("setting")).entryList({"*.bin*"}, QDir::Files).filter("p2"),
             QStringList{"p2.bin"});
}

void tst_ProfileStore::cancelledDialogsChangeNothing()
{
    // Two empty answers: first the save dialog and then the open dialog are cancelled.
    Fixture f({"", ""});
    f.profile(0)->setValue(profileKeys::keydefine(0, 5), QVariantList{4, 0});
    f.profile(0)->sync();
    // Taken after the sync, over the whole modules folder, so any file the cancelled calls touch
    // shows as a difference.
    const auto before = snapshot(f.modules.path(""));
    QVERIFY(!f.service().saveProfile(0));
    QVERIFY(!f.service().loadProfile(0));
    QCOMPARE(f.log.fileDialogCaptions, QStringList({"Save File", "Open File"}));
    QCOMPARE(snapshot(f.modules.path("")), before);
    QCOMPARE(f.service().getKeydefine(5), QVariantList({"4", "0"}));
}

void tst_ProfileStore::resetIsByteIdentical()
{
    Fixture f;
    f.profile(0)->setValue(profileKeys::keydefine(0, 5), QVariantList{4, 0});
    f.profile(0)->sync();
    // Left pending: after the reset it must not reach the factory copy, which has to stay byte
    // identical.
    f.profile(0)->setValue(profileKeys::color, QVariantList{1, 2, 3});
    QVERIFY(f.service().resetProfile(0));
    QCoreApplication::processEvents();
    QCOMPARE(f.modules.read("setting/p1.bin"), factoryProfile);
    // No current profile is set here, yet the read shows the factory 8, 0 instead of the 4, 0
    // written before, so it reads the profile just reset.
    QCOMPARE(f.service().getKeydefine(5), QVariantList({"8", "0"}));
    // A reset opens no dialog.
    QVERIFY(f.log.fileDialogCaptions.isEmpty());
}

void tst_ProfileStore::resetWithoutFactoryKeepsProfile()
{
    Fixture f;
    // Without the factory file, a reset has nothing to copy from.
    QVERIFY(QFile::remove(f.modules.path("setting/pD.bin")));
    f.profile(0)->setValue(profileKeys::keydefine(0, 5), QVariantList{4, 0});
    QVERIFY(!f.service().resetProfile(0));
    QCOMPARE(f.service().getKeydefine(5), QVariantList({"4", "0"}));
    // A new QSettings object reads the disk: the unsynced 4, 0 must be saved there even though the
    // reset failed.
    QSettings onDisk(f.modules.path("setting/p1.bin"), QSettings::IniFormat);
    QCOMPARE(onDisk.value("keydefine0/5").toStringList(), QStringList({"4", "0"}));
    QVERIFY(!f.service().loadDefaultProfile(profileKeys::ledType).isValid());
    // Reading defaults must not create the factory file when it is absent.
    QVERIFY(!QFile::exists(f.modules.path("setting/pD.bin")));
}

void tst_ProfileStore::outOfRangeTouchesNoFile_data()
{
    // Indexes outside 0 to 9: just below the range, exactly the count of 10, the top value of a
    // byte, and a large number.
    QTest::addColumn<int>("profile");
    QTest::newRow("negative") << -1;
    QTest::newRow("maxProfile") << 10;
    QTest::newRow("byte range") << 255;
    QTest::newRow("large") << 100000;
}

void tst_ProfileStore::outOfRangeTouchesNoFile()
{
    QFETCH(int, profile);
    Fixture f;
    const QString chosen = f.modules.base() + "/chosen.pf";
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(importedProfile) == importedProfile.size());
    file.close();
    // Both dialogs would get a real file if reached; the empty caption log at the end shows
    // neither was opened.
    f.state->prompts = std::make_unique<ScriptedPrompts>(QStringList{chosen, chosen}, &f.log);
    // Ten profiles, so valid indexes run from 0 to 9 and the maxProfile row, 10, is the first
    // invalid one.
    QCOMPARE(f.state->profileSettings->count(), 10);

    const auto before = snapshot(f.modules.base());
    QVERIFY(!f.service().saveProfile(profile));
    QVERIFY(!f.service().loadProfile(profile));
    QVERIFY(!f.service().resetProfile(profile));
    // The store is checked directly as well, since the service may reject the index before the
    // store is reached.
    QVERIFY(!f.state->profileSettings->exportTo(profile, chosen));
    QCOMPARE(snapshot(f.modules.base()), before);
    QVERIFY(f.log.fileDialogCaptions.isEmpty());
}

void tst_ProfileStore::defaultValues()
{
    Fixture f;
    // The stored line of seven numbers comes back as seven texts.
    QCOMPARE(f.service().loadDefaultProfile("color/ledType").toStringList(),
             QStringList({"2", "63", "4", "0", "7", "224", "60"}));
    // An absent key gives an invalid QVariant, not an empty list.
    QVERIFY(!f.service().loadDefaultProfile("color/color").isValid());
    // Reading never creates or changes the factory file.
    QCOMPARE(f.modules.read("setting/pD.bin"), factoryProfile);
}

void tst_ProfileStore::keydefineFollowsLayoutType_data()
{
    // The layout type picks the keydefine section: layout 0 reads keydefine0 and layout 1 reads
    // keydefine1, while layout 2 has no section and position 6 has no key, both giving an empty
    // list. Matrix ids arrive as int, double or text and must all name key 5.
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVariant>("matrixId");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("layout 0, int") << 0 << QVariant(5) << QVariantList({"4", "0"});
    QTest::newRow("layout 0, number from script") << 0 << QVariant(5.0) << QVariantList({"4", "0"});
    QTest::newRow("layout 0, text") << 0 << QVariant("5") << QVariantList({"4", "0"});
    QTest::newRow("layout 1") << 1 << QVariant(5) << QVariantList({"6", "1"});
    QTest::newRow("missing position") << 0 << QVariant(6) << QVariantList();
    QTest::newRow("layout without entries") << 2 << QVariant(5) << QVariantList();
}

void tst_ProfileStore::keydefineFollowsLayoutType()
{
    QFETCH(int, layout);
    QFETCH(QVariant, matrixId);
    QFETCH(QVariantList, expected);
    TestModules modules;
    QVERIFY(modules.write("setting/p1.bin", "[keydefine0]\n5=4, 0\n\n[keydefine1]\n5=6, 1\n"));
    ControllerState state;
    state.kbLayoutType = quint8(layout);
    // Only p1.bin is written, so every row must read it without currentProfile being set.
    QCOMPARE(ProfileService(state).getKeydefine(matrixId), expected);
}

void tst_ProfileStore::damagedProfileFiles_data()
{
    // A value read as one text becomes a list of one: 300 stays "300" though it is above a byte,
    // and a line cut off after "4, " splits into "4" and an empty text.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVariantList>("keydefine5");

    QTest::newRow("empty") << QByteArray() << QVariantList();
    QTest::newRow("truncated mid-line") << QByteArray("[keydefine0]\n5=4, ") << QVariantList({"4", ""});
    QTest::newRow("truncated in section") << QByteArray("[keydefine0") << QVariantList();
    QTest::newRow("garbled bytes") << QByteArray("\xff\xfe\x00\x01[\x80\x81]\n=\n==\n\x00\x00", 14)
                                   << QVariantList();
    QTest::newRow("single value") << QByteArray("[keydefine0]\n5=4\n") << QVariantList({"4"});
    QTest::newRow("number above a byte") << QByteArray("[keydefine0]\n5=300\n") << QVariantList({"300"});
    // 100000 repetitions of "1, " plus a final 1 give 100001 items; this row is checked only by
    // its count, not against its empty expected list.
    QTest::newRow("long list") << QByteArray("[keydefine0]\n5=") + QByteArray("1, ").repeated(100000) + "1\n"
                               << QVariantList();
    QTest::newRow("no section") << QByteArray("5=4, 0\n") << QVariantList();
}

void tst_ProfileStore::damagedProfileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QVariantList, keydefine5);
    TestModules modules;
    QVERIFY(modules.write("setting/p1.bin", content));
    // Both files get the same damaged bytes, so the factory read can be compared with the profile
    // read.
    QVERIFY(modules.write("setting/pD.bin", content));
    ControllerState state;
    const ProfileService service(state);
    const QVariantList read = service.getKeydefine(5);
    // The long list row compares the size, 100001, instead of the listed expectation.
    if (QTest::currentDataTag() == QByteArray("long list"))
        QCOMPARE(read.size(), 100001);
    else
        QCOMPARE(read, keydefine5);
    // The factory profile is read just as leniently.
    QCOMPARE(profileKeys::listValue(service.loadDefaultProfile("keydefine0/5")), read);
}

// The settings library keeps what it has read and trusts it while a file's size and time
// stay the same: a same-size import right after the old file was written must still be
// read as the new content.
void tst_ProfileStore::sameSizeImportIsReadBack()
{
    TestModules modules;
    QVERIFY(modules.write("chosen.pf", "[keydefine0]\n5=9, 0\n"));
    ControllerState state;
    ProfileService service(state);
    // Many rounds make it likely that some import lands within the time resolution that keeps size
    // and time unchanged.
    for (int round = 0; round < 200; ++round) {
        // The value 8, 0 has the same length as the imported 9, 0, so the old and new files have
        // equal size.
        state.profileSettings->profile(0)->setValue(profileKeys::keydefine(0, 5), QVariantList{8, 0});
        // Written now, by the import itself, in the same millisecond as the copy.
        QVERIFY(state.profileSettings->importFrom(0, modules.path("chosen.pf")));
        // Every round must show the imported value, not the 8, 0 set just before.
        QCOMPARE(service.getKeydefine(5), QVariantList({"9", "0"}));
    }
}

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(tst_ProfileStore)
#include "tst_profilestore.moc"
