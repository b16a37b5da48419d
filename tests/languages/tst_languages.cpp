/*
 * Checks how language files are loaded: the check code derived from the sum of the strings'
 * lengths, the strings and messages getGlobalStrings returns, how the keyloom::stringsVerified
 * flag follows the last file loaded, and how the chooser map built by chkLanguages pairs display
 * names with codes. Each test works on its own TestModules copy and a fresh ControllerState. Codes
 * that do not look like file codes are refused before any file is read, and damaged or hostile
 * files must still load within bounds and in time.
 */
#include "controller/ControllerState.h"
#include "controller/LanguageFile.h"
#include "controller/Languages.h"
#include "controller/LocaleNames.h"
#include "controller/StringsVerified.h"
#include "support/TestModules.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

// Language files: the chooser's names, the loading of strings and messages, and the check
// code that lets keyboard transfers run.
class tst_Languages : public QObject
{
    Q_OBJECT
private slots:
    void checkCode_data();
    void checkCode();
    void getGlobalStrings_data();
    void getGlobalStrings();
    void refusedCodes_data();
    void refusedCodes();
    void goodFileAfterBadOne();
    void localeNames_data();
    void localeNames();
    void chkLanguages_data();
    void chkLanguages();
    void listedFileIsOpened_data();
    void listedFileIsOpened();
    void shippedLanguages_data();
    void shippedLanguages();
    void damagedFiles_data();
    void damagedFiles();
};

static QByteArray languageFile(const QByteArray &family, const QByteArray &total, const QByteArray &cs,
                               const QList<QByteArray> &strings, const QByteArray &extra = QByteArray())
{
    // Builds INI text: family, total and cs under [font], then the strings numbered from 1 under
    // [strings]; extra is appended unchanged.
    QByteArray file = "[font]\nfamily=" + family + "\ntotal=" + total + "\ncs=" + cs + "\n[strings]\n";
    for (int k = 0; k < strings.size(); ++k)
        file += QByteArray::number(k + 1) + "=" + strings.at(k) + "\n";
    return file + extra;
}

void tst_Languages::checkCode_data()
{
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<QString>("code");
    QTest::newRow("no strings") << qint64(0) << "7418700";
    // Traced: 5+74 = 79, 5-69 = -64 which is 192 mod 256, 70*5 = 350 which is 94, 5/70 = 0,
    // concatenated without separators as "79192940".
    QTest::newRow("five characters") << qint64(5) << "79192940";
    QTest::newRow("69: the second number wraps to 0") << qint64(69) << "14302220";
    // 70 gives 144, 1, 4900 mod 256 = 36 and 70/70 = 1, so "1441361"; because the parts are not
    // padded, codes differ in length.
    QTest::newRow("70: the last number becomes 1") << qint64(70) << "1441361";
    QTest::newRow("182: the first number wraps to 0") << qint64(182) << "01131962";
    QTest::newRow("large sums keep the low bytes") << qint64(100000) << "23491192148";
}

void tst_Languages::checkCode()
{
    QFETCH(qint64, sum);
    QFETCH(QString, code);
    // Spelled out: (sum+74), (sum-69), (70*sum), (sum/70), each mod 256.
    const QString expected = QString::number((sum + 74) & 0xFF) + QString::number((sum - 69) & 0xFF)
        + QString::number((70 * sum) & 0xFF) + QString::number((sum / 70) & 0xFF);
    QCOMPARE(expected, code);
    QCOMPARE(LanguageFile::checkCode(sum), code);
}

void tst_Languages::getGlobalStrings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<bool>("verified");

    const QByteArray sum3 = LanguageFile::checkCode(3).toLatin1();
    const QByteArray sum0 = LanguageFile::checkCode(0).toLatin1();
    // The sum counts only the strings, not the family: "AB" plus "C" is 3.
    QTest::newRow("matching code")
        << languageFile("Sans", "2", sum3, {"AB", "C"}) << QStringList{"Sans", "AB", "C"} << true;
    QTest::newRow("wrong code still loads")
        << languageFile("Sans", "2", LanguageFile::checkCode(4).toLatin1(), {"AB", "C"})
        << QStringList{"Sans", "AB", "C"} << false;
    QTest::newRow("N = 0 gives just the family") << languageFile("Sans", "0", sum0, {"ignored"})
                                                  << QStringList{"Sans"} << true;
    QTest::newRow("N = 0 needs the code of sum 0")
        << languageFile("Sans", "0", "", {}) << QStringList{"Sans"} << false;
    // The emoji is one surrogate pair, so it counts 2 UTF-16 units; with "x" that makes 3, while
    // the code for 2 is refused in the next row.
    QTest::newRow("non-BMP character counts 2")
        << languageFile("Sans", "2", sum3, {"\xf0\x9f\x98\x80", "x"})
        << QStringList{"Sans", QString::fromUtf8("\xf0\x9f\x98\x80"), "x"} << true;
    QTest::newRow("non-BMP character is not 1")
        << languageFile("Sans", "2", LanguageFile::checkCode(2).toLatin1(), {"\xf0\x9f\x98\x80", "x"})
        << QStringList{"Sans", QString::fromUtf8("\xf0\x9f\x98\x80"), "x"} << false;
    // Three characters in the BMP give 3, however many UTF-8 bytes they take in the file.
    QTest::newRow("UTF-8 letters count once")
        << languageFile("Sans", "1", sum3, {"\xc3\x84\xe4\xb8\xad\xc3\x9f"})
        << QStringList{"Sans", QString::fromUtf8("\xc3\x84\xe4\xb8\xad\xc3\x9f")} << true;
    // A total larger than the strings present pads the list with empty strings, which add nothing
    // to the sum.
    QTest::newRow("missing strings are empty")
        << languageFile("Sans", "3", sum3, {"abc"}) << QStringList{"Sans", "abc", "", ""} << true;
    QTest::newRow("quoted commas and spaces")
        << languageFile("\"A, B\"", "1", LanguageFile::checkCode(5).toLatin1(), {"\" x, y\""})
        << QStringList{"A, B", " x, y"} << true;
    QTest::newRow("an unquoted comma reads as the text written")
        << languageFile("Sans", "1", LanguageFile::checkCode(4).toLatin1(), {"a, b"})
        << QStringList{"Sans", "a, b"} << true;
    // A negative total gives only the family, and the file stays unverified even with the code of
    // sum 0; a non-numeric total reads like 0 and is verified.
    QTest::newRow("negative total")
        << languageFile("Sans", "-3", sum0, {"a"}) << QStringList{"Sans"} << false;
    QTest::newRow("total not a number")
        << languageFile("Sans", "many", sum0, {"a"}) << QStringList{"Sans"} << true;
    QTest::newRow("missing file") << QByteArray() << QStringList{""} << false;
}

void tst_Languages::getGlobalStrings()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, strings);
    QFETCH(bool, verified);

    TestModules modules;
    QVERIFY(modules.isValid());
    if (!file.isEmpty())
        QVERIFY(modules.write("i18n/lang_099000.ini",
                              file + "[msg]\n0=Title\n1=\"Too long, really\"\n3=\"Cannot open: \"\n"));

    ControllerState state;
    Languages languages(state);
    // The flag is first set to the opposite of the expected result, so the comparison below proves
    // that loading set it.
    keyloom::stringsVerified = !verified;
    QCOMPARE(languages.getGlobalStrings("099000"), strings);
    QCOMPARE(bool(keyloom::stringsVerified), verified);
    const QStringList messages = file.isEmpty() ? QStringList{"", "", "", ""}
                                                : QStringList{"Title", "Too long, really", "", "Cannot open: "};
    QCOMPARE(state.messageStrings, messages);
}

void tst_Languages::refusedCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("parent folder") << "/../setting/apConfig";
    QTest::newRow("dots") << "..";
    QTest::newRow("letters") << "03100a";
    QTest::newRow("sign") << "-31000";
    QTest::newRow("space") << "031000 ";
    QTest::newRow("other digits") << QString::fromUtf8("\xd9\xa0\xd9\xa3\xd9\xa1");
    QTest::newRow("control character") << QString("031\n000");
}

void tst_Languages::refusedCodes()
{
    QFETCH(QString, code);
    TestModules modules;
    // Files a crafted code could otherwise reach, all with a valid check code.
    const QByteArray valid = languageFile("Sans", "0", LanguageFile::checkCode(0).toLatin1(), {});
    // Codes containing '/' or a newline may not be writable as file names, so a failed write is
    // accepted for them; what matters is that a reachable file exists wherever one could.
    QVERIFY(modules.write("i18n/lang_" + code + ".ini", valid) || code.contains('/') || code.contains('\n'));
    QVERIFY(modules.write("lang_/../setting/apConfig.ini", valid));

    ControllerState state;
    state.messageStrings = {"a", "b", "c", "d"};
    keyloom::stringsVerified = true;
    // A refused code gives an empty list and clears the flag, but messageStrings keeps its earlier
    // contents.
    QCOMPARE(Languages(state).getGlobalStrings(code), QStringList());
    QVERIFY(!keyloom::stringsVerified);
    QCOMPARE(state.messageStrings, QStringList({"a", "b", "c", "d"}));
}

void tst_Languages::goodFileAfterBadOne()
{
    TestModules modules;
    QVERIFY(modules.write("i18n/lang_001000.ini", languageFile("Bad", "1", "123", {"x"})));
    ControllerState state;
    Languages languages(state);
    keyloom::stringsVerified = true;
    languages.getGlobalStrings("001000");
    QVERIFY(!keyloom::stringsVerified);
    // The flag follows only the most recent load: a good file sets it again after a bad one, and
    // an unknown code clears it.
    QCOMPARE(languages.getGlobalStrings("031000").value(1), QString("OPTIONS"));
    QVERIFY(keyloom::stringsVerified);
    languages.getGlobalStrings("nonsense");
    QVERIFY(!keyloom::stringsVerified);
    languages.getGlobalStrings("031000");
    QVERIFY(keyloom::stringsVerified);
}

void tst_Languages::localeNames_data()
{
    QTest::addColumn<bool>("isLanguage");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << true << 31 << "English";
    QTest::newRow("Chinese") << true << 25 << "Chinese";
    QTest::newRow("German") << true << 42 << "German";
    QTest::newRow("no language") << true << 0 << "Default";
    // Qt 4's 3 is Afan, which today's Qt calls Oromo (and numbers differently).
    QTest::newRow("renamed enumerator") << true << 3 << "Oromo";
    QTest::newRow("enumerator gone, Qt 4 name") << true << 85 << "Norwegian";
    QTest::newRow("language past the table") << true << 236 << "Unknown";
    QTest::newRow("negative language") << true << -1 << "Unknown";
    QTest::newRow("United States") << false << 225 << "United States";
    QTest::newRow("United Kingdom") << false << 224 << "United Kingdom";
    QTest::newRow("Germany") << false << 82 << "Germany";
    QTest::newRow("country gone, spaced table name") << false << 241 << "Serbia And Montenegro";
    QTest::newRow("country past the table") << false << 248 << "Unknown";
}

void tst_Languages::localeNames()
{
    QFETCH(bool, isLanguage);
    QFETCH(int, number);
    QFETCH(QString, name);
    // Numbers follow Qt 4's numbering; numbers outside the table give "Unknown", and 0 gives
    // "Default".
    QCOMPARE(isLanguage ? keyloom::languageName(number) : keyloom::countryName(number), name);
}

void tst_Languages::chkLanguages_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("suffixes and countries")
        << QStringList{"lang_031000.ini", "lang_031225.ini", "lang_025044.ini", "lang_025208.ini",
                       "lang_042082.ini"}
        << QVariantMap{{"ENGLISH", "031000"},
                       {"ENGLISH (UNITED STATES)", "031225"},
                       {"CHINESE (Simp)", "025044"},
                       {"CHINESE (Trad)", "025208"},
                       {"GERMAN (GERMANY)", "042082"}};
    QTest::newRow("same name: the later file wins")
        << QStringList{"lang_031abc.ini", "lang_031000.ini"} << QVariantMap{{"ENGLISH", "031abc"}};
    QTest::newRow("name order ignores case")
        << QStringList{"lang_031000.ini", "LANG_031000x.ini"} << QVariantMap{{"ENGLISH", "031000"}};
    QTest::newRow("short and odd names are listed")
        << QStringList{"lang_031.ini", "lang_xyz000.ini", "lang_999000.ini"}
        << QVariantMap{{"ENGLISH", "031.in"}, {"DEFAULT", "xyz000"}, {"UNKNOWN", "999000"}};
    QTest::newRow("other files are not") << QStringList{"lang_031000.txt", "language.ini", "031000.ini"}
                                         << QVariantMap();
    QTest::newRow("no files") << QStringList() << QVariantMap();
}

void tst_Languages::chkLanguages()
{
    QFETCH(QStringList, files);
    QFETCH(QVariantMap, expected);

    TestModules modules;
    QDir i18n(modules.path("i18n"));
    // Shipped files are removed so the map holds only the names written here; their content is
    // just "[font]", since only names are inspected.
    for (const QString &shipped : i18n.entryList(QDir::Files))
        QVERIFY(i18n.remove(shipped));
    for (const QString &file : files)
        QVERIFY(modules.write("i18n/" + file, "[font]\n"));

    ControllerState state;
    const QVariantMap result = Languages(state).chkLanguages();
    QCOMPARE(result, expected);
    // The chooser shows the entries in this order and stores the position.
    QStringList sorted = expected.keys();
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(result.keys(), sorted);
}

void tst_Languages::listedFileIsOpened_data()
{
    QTest::addColumn<QStringList>("files"); // written with their own name as string 1
    QTest::addColumn<QString>("opened");
    // Each file holds its own name as string 1, with the check code of its byte length; the name
    // is ASCII, so bytes equal characters and the file verifies.
    QTest::newRow("upper case") << QStringList{"LANG_031225.INI"} << "LANG_031225.INI";
    QTest::newRow("mixed case") << QStringList{"Lang_031225.Ini"} << "Lang_031225.Ini";
    QTest::newRow("exact name beside another case")
        << QStringList{"LANG_031225.INI", "lang_031225.ini"} << "lang_031225.ini";
}

// Every file the chooser lists opens under the code it lists, whatever the case of its
// name: a chosen language that read as missing would fail its check and stop transfers.
void tst_Languages::listedFileIsOpened()
{
    QFETCH(QStringList, files);
    QFETCH(QString, opened);

    TestModules modules;
    for (const QString &file : files) {
        const QByteArray text = file.toUtf8();
        QVERIFY(modules.write("i18n/" + file,
                              languageFile("Arial", "1", LanguageFile::checkCode(text.size()).toUtf8(), {text})));
    }
    ControllerState state;
    Languages languages(state);
    const QVariantMap listed = languages.chkLanguages();
    QCOMPARE(listed.value("ENGLISH (UNITED STATES)").toString(), QString("031225"));

    keyloom::stringsVerified = false;
    // The second string reveals which file was read: with two differently cased names, the exact
    // lower-case one is opened.
    QCOMPARE(languages.getGlobalStrings("031225"), QStringList({"Arial", opened}));
    QVERIFY(keyloom::stringsVerified);
}

void tst_Languages::shippedLanguages_data()
{
    QTest::addColumn<QString>("code");
    const QDir i18n(TestModules::shippedModules() + "/i18n", "lang_*.ini");
    QVERIFY(i18n.count() >= 5);
    for (const QString &file : i18n.entryList())
        QTest::newRow(qPrintable(file)) << file.mid(5, 6);
}

void tst_Languages::shippedLanguages()
{
    QFETCH(QString, code);
    TestModules modules;
    ControllerState state;
    Languages languages(state);
    keyloom::stringsVerified = false;
    const QStringList strings = languages.getGlobalStrings(code);
    QVERIFY2(keyloom::stringsVerified, "font/cs does not match the strings");
    // 115 entries: the family followed by 114 strings, none of them empty.
    QCOMPARE(strings.size(), 115);
    for (const QString &string : strings)
        QVERIFY(!string.isEmpty());
    QCOMPARE(state.messageStrings.size(), 4);
    for (const QString &message : state.messageStrings)
        QVERIFY(!message.trimmed().isEmpty());
    // Message 3 prefixes a name, so it must end with a space or a fullwidth colon.
    QVERIFY(state.messageStrings.at(3).endsWith(' ') || state.messageStrings.at(3).endsWith(u'\uff1a'));

    if (code == "031000") {
        // The English file is the interface's built-in list.
        QCOMPARE(strings.at(0), QString("Arial"));
        QCOMPARE(strings.at(1), QString("OPTIONS"));
        QCOMPARE(strings.at(59), QString("PLAY / PAUSE"));
        QCOMPARE(strings.at(86), QString("SENSOR"));
        QCOMPARE(strings.at(114), QString("ALL SAVE"));
    }
    const QVariantMap map = languages.chkLanguages();
    // The chooser lists the file under the same name that displayName gives for its code.
    QCOMPARE(map.key(code), Languages::displayName(code));
}

void tst_Languages::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");

    const QByteArray english = TestModules().read("i18n/lang_031000.ini");
    QVERIFY(english.size() > 1000);
    QByteArray garbled = english;
    // A fixed seed keeps the damaged data identical from run to run.
    QRandomGenerator random(7);
    // Every fifth byte of the English file is replaced with a random byte.
    for (int i = 0; i < garbled.size(); i += 5)
        garbled[i] = char(random.bounded(256));
    QByteArray noise(30000, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));

    QTest::newRow("truncated") << english.left(english.size() / 2);
    // Keeps "\n1=" and one more byte, cutting the first string off after its first byte.
    QTest::newRow("truncated mid-character") << english.left(english.indexOf("\n1=") + 4);
    QTest::newRow("garbled") << garbled;
    QTest::newRow("random bytes") << noise;
    // "7418700" is the code of sum 0 (see checkCode_data); the total must stay within
    // LanguageFile::maxStrings whatever the file claims.
    QTest::newRow("huge total") << languageFile("Sans", "2147483647", "7418700", {"a", "b"});
    QTest::newRow("total past the bound") << languageFile("Sans", "4097", "7418700", {});
    // Values in QSettings' @Variant and list syntax, for fields the loader expects to be plain
    // text.
    QTest::newRow("strings as lists")
        << languageFile("@Variant(\\0\\0\\0\\x7f)", "2", "", {"a, b, c", "@Variant(\\0\\0\\0\\x2)"});
}

void tst_Languages::damagedFiles()
{
    QFETCH(QByteArray, content);
    TestModules modules;
    QVERIFY(modules.write("i18n/lang_031000.ini", content));
    ControllerState state;
    Languages languages(state);
    keyloom::stringsVerified = true;

    QElapsedTimer timer;
    timer.start();
    const QStringList strings = languages.getGlobalStrings("031000");
    // Whatever the damage, the result holds at least the family and at most maxStrings strings
    // after it, there are always four messages, the file is left unverified, and the chooser still
    // lists languages, all within five seconds.
    QVERIFY(!strings.isEmpty() && strings.size() <= LanguageFile::maxStrings + 1);
    QCOMPARE(state.messageStrings.size(), 4);
    QVERIFY(!keyloom::stringsVerified);
    QVERIFY(!languages.chkLanguages().isEmpty());
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_MAIN(tst_Languages)
#include "tst_languages.moc"
