// The logo opens the project's web address, or its documentation where the configured
// address is a placeholder that leads nowhere: the README beside the program (a build
// folder, a portable copy) or where an install puts it.

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/Documentation.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QDesktopServices>
#include <QDir>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Three data-driven tests: how configured addresses are classed as placeholders, where the README
// is found in a scratch folder tree, and what a real left click on the logo of a full window
// opens.
class tst_LogoLink : public QObject
{
    Q_OBJECT
private slots:
    void placeholder_data();
    void placeholder();
    void documentationFile_data();
    void documentationFile();
    void logoClick_data();
    void logoClick();
};

namespace {

// The desktop's URL handler while a test runs: records, starts nothing.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL the desktop service handed over, in arrival order; the click test expects exactly
    // one entry.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name "openUrl" given at registration, so it must stay a
    // slot taking a const QUrl reference.
    void openUrl(const QUrl &url) { opened << url; }
};

// Creates the parent folders first, so nested paths such as a share/doc tree can be written into
// an empty scratch folder.
bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The content is not empty, so a write that returns zero or -1 counts as failure, as does a
    // failed open.
    return file.open(QIODevice::WriteOnly) && file.write("# Keyloom\n") > 0;
}

} // namespace

// Placeholders are empty or blank text, hosts under the reserved example domains in any case, with
// subdomains, paths or a trailing dot, and hosts under the reserved top-level names, with or
// without a port. Near misses must count as real addresses.
void tst_LogoLink::placeholder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("placeholder");

    QTest::newRow("the shipped address") << "https://keyloom.example.org/" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "  " << true;
    QTest::newRow("example.com itself") << "http://example.com" << true;
    QTest::newRow("under example.net, upper case, a path") << "https://Docs.EXAMPLE.NET/keyloom/" << true;
    // A trailing dot is the fully qualified form of the same host, so it must still match.
    QTest::newRow("a trailing dot") << "https://www.example.org./" << true;
    QTest::newRow("top-level invalid") << "https://keyloom.invalid/" << true;
    QTest::newRow("top-level test") << "http://keyloom.test:8080/" << true;
    QTest::newRow("top-level example") << "https://docs.example/" << true;
    QTest::newRow("a real host") << "https://keyloom.org/" << false;
    // The match is on whole domain labels: a longer label that merely begins or ends like the
    // reserved name is a different host.
    QTest::newRow("a name that only starts alike") << "https://examples.org/" << false;
    QTest::newRow("a name that only ends alike") << "https://myexample.com/" << false;
    // Only the host is examined; the reserved name in the path does not make an address a
    // placeholder.
    QTest::newRow("example.org further down the path") << "https://keyloom.net/example.org" << false;
    QTest::newRow("a local server") << "http://localhost:8000/" << false;
    // A file URL has no host and counts as a real address.
    QTest::newRow("a local file") << "file:///usr/share/doc/keyloom/README.md" << false;
}

void tst_LogoLink::placeholder()
{
    QFETCH(QString, address);
    QFETCH(bool, placeholder);
    // The address is passed as the raw configured text, so empty and all-blank strings reach the
    // check unchanged.
    QCOMPARE(keyloom::isPlaceholderAddress(address), placeholder);
}

// Paths are relative to a scratch folder, and executableDir stands for the program's folder. The
// installed location is looked up from the parent of that folder, a README beside the program wins
// over it, a README of another project is ignored, and folders that merely carry the README's name
// are not accepted.
void tst_LogoLink::documentationFile_data()
{
    QTest::addColumn<QStringList>("files"); // made under a scratch folder
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("expected"); // empty: none

    // Relative to the scratch root, which is the parent of "bin" in the rows that use it.
    const QString installed = QStringLiteral("share/doc/keyloom/README.md");
    QTest::newRow("installed") << QStringList{installed} << QStringList{} << "bin" << installed;
    QTest::newRow("a build folder") << QStringList{"build/README.md"} << QStringList{} << "build"
                                    << "build/README.md";
    QTest::newRow("beside the program first") << QStringList{"bin/README.md", installed} << QStringList{} << "bin"
                                              << "bin/README.md";
    QTest::newRow("none") << QStringList{"share/doc/other/README.md"} << QStringList{} << "bin" << "";
    QTest::newRow("a folder of that name") << QStringList{} << QStringList{installed, "bin/README.md"} << "bin"
                                           << "";
}

void tst_LogoLink::documentationFile()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QString, executableDir);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &file : files)
        QVERIFY(writeFile(dir.filePath(file)));
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
    // The program folder is created even when no file lies in it, so the lookup always starts from
    // an existing folder.
    QVERIFY(QDir().mkpath(dir.filePath(executableDir)));

    const QString found = keyloom::documentationFile(dir.filePath(executableDir));
    // The result must already be a cleaned absolute path: for the installed row, the lookup must
    // not return a detour such as bin/.. in front of share.
    QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(expected)));
}

void tst_LogoLink::logoClick_data()
{
    QTest::addColumn<QString>("stored");  // the configured address; empty: none stored
    QTest::addColumn<bool>("documented"); // the program has its README
    QTest::addColumn<bool>("opensReadme");

    // An empty stored value falls back to the shipped placeholder and so opens the README. An
    // address of its own is opened even when a README exists. Without a README, the placeholder
    // itself is opened.
    QTest::newRow("the shipped placeholder, documented") << "https://keyloom.example.org/" << true << true;
    QTest::newRow("nothing stored, documented") << "" << true << true;
    QTest::newRow("an address of its own") << "https://keyboards.my-club.org/keyloom/" << true << false;
    QTest::newRow("the placeholder, no documentation") << "https://keyloom.example.org/" << false << false;
}

// A real click on the logo of the real window; the desktop's URL handler records what is
// opened.
void tst_LogoLink::logoClick()
{
    QFETCH(QString, stored);
    QFETCH(bool, documented);
    QFETCH(bool, opensReadme);

    // Declared first so the scratch module folder outlives the window that reads its settings.
    TestModules modules;
    QVERIFY(modules.isValid());
    {
        // The inner scope destroys the QSettings object, which writes the file before the Widget
        // below reads it.
        QSettings config(modules.path("setting/apConfig.bin"), QSettings::IniFormat);
        config.setValue("common/3", 1); // no animations
        // The address key; the window exposes it as globalSetting_url, which is checked further
        // down.
        config.setValue("common/31", stored);
    }
    // The README lies in a folder whose name needs escaping in an address.
    const QString readme = modules.base() + QStringLiteral("/doc #1/README.md");
    QVERIFY(writeFile(readme));

    UrlRecorder recorder;
    // All three schemes are caught, so neither the README nor a web address reaches a real browser
    // or file viewer.
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "openUrl");
    // The guard is declared after the recorder, so the handlers are removed before the recorder is
    // destroyed, even when a check returns early.
    const auto unset = qScopeGuard([] {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    });

    Widget window;
    myQQuickView *view = window.uiControler->view;
    // As the program finds it beside itself or in its install prefix.
    view->setDocumentation(documented ? readme : QString());
    QQuickItem *root = view->rootObject();
    QVERIFY(root);
    window.showNormal();
    // The same startup sequence the startup test checks: show the window first, then begin
    // startup.
    window.beginStartup();
    // Built once the first frames are on screen.
    QQuickItem *pageArea = nullptr;
    // The assignment inside the macro keeps the pointer once the item exists; the page area
    // appears only after startup has run.
    QTRY_VERIFY_WITH_TIMEOUT((pageArea = root->findChild<QQuickItem *>("pageArea")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageArea->isVisible(), 10000);
    QQuickItem *logo = root->findChild<QQuickItem *>("logo");
    QVERIFY(logo);
    // The click is made only after the logo has reached full opacity.
    QTRY_COMPARE(logo->opacity(), 1.0);

    const QString configured = root->property("globalSetting_url").toString();
    // An empty stored value reads back as the shipped placeholder.
    QCOMPARE(configured, stored.isEmpty() ? QStringLiteral("https://keyloom.example.org/") : stored);
    // Centre of the logo in scene coordinates, which are the view's window coordinates that
    // QTest::mouseClick expects.
    const QPoint at = logo->mapToScene(QPointF(logo->width() / 2, logo->height() / 2)).toPoint();
    // A link: the pointer over it is a pointing hand.
    QQuickItem *logoArea = root->findChild<QQuickItem *>("logoArea");
    QVERIFY(logoArea);
    QCOMPARE(logoArea->cursor().shape(), Qt::PointingHandCursor);
    // The click goes to the QQuickView itself, not to the hosting widget.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    // Polled because the request to open the URL may arrive after the click returns; a second
    // request would also fail this check.
    QTRY_COMPARE(recorder.opened.size(), 1);
    QCOMPARE(recorder.opened.first(), opensReadme ? QUrl::fromLocalFile(readme) : QUrl(configured));
    // Converting back must give exactly the same path, so the '#' and the space in the folder name
    // must survive as part of the path rather than start a fragment.
    if (opensReadme)
        QCOMPARE(recorder.opened.first().toLocalFile(), readme);
}

QTEST_MAIN(tst_LogoLink)
#include "tst_logolink.moc"
