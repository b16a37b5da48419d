// The interface's pictures come from the data folder in use, whatever it is called: with
// --modules DIR the folder need not be named "modules", and the program's current folder
// (the data folder's parent) holds no "modules" of its own.

#include "app/DataFolderStart.h"
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "support/TestModules.h"

#include <QDir>
#include <QQuickItem>
#include <QUrl>
#include <QtTest>

class tst_DataFolderPictures : public QObject
{
    Q_OBJECT
private slots:
    void picturesFromTheDataFolder_data();
    void picturesFromTheDataFolder();
};

namespace {

// Every picture item of the scene that has something to show.
QList<QQuickItem *> pictures(QQuickItem *root)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : root->findChildren<QQuickItem *>())
        if (item->inherits("QQuickImage") && !item->property("source").toUrl().isEmpty())
            found << item;
    return found;
}

enum ImageStatus { Null, Ready, Loading, Error };

// The pictures not (yet) loaded, with their addresses and states, for a failure message.
QStringList notReady(const QList<QQuickItem *> &items)
{
    QStringList missing;
    for (QQuickItem *item : items)
        if (item->property("status").toInt() != Ready)
            missing << QStringLiteral("%1 (%2)").arg(item->property("source").toUrl().toString())
                           .arg(item->property("status").toInt());
    return missing;
}

} // namespace

void tst_DataFolderPictures::picturesFromTheDataFolder_data()
{
    QTest::addColumn<QString>("folder"); // where the data folder is put, under the scratch folder
    QTest::addColumn<int>("skin");

    QTest::newRow("named modules") << "modules" << 1;
    QTest::newRow("another name") << "keyloom-data" << 1;
    QTest::newRow("another name, skin 2") << "keyloom-data" << 2;
    QTest::newRow("a space, '#' and '%' in the name") << "my data #2 100%" << 2;
    QTest::newRow("deeper, a folder named modules above") << "modules/work/copy" << 1;
}

void tst_DataFolderPictures::picturesFromTheDataFolder()
{
    QFETCH(QString, folder);
    QFETCH(int, skin);

    TestModules modules;
    QVERIFY(modules.isValid());
    const QString target = modules.base() + QStringLiteral("/elsewhere/") + folder;
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    QVERIFY(QDir().rename(modules.base() + QStringLiteral("/modules"), target));
    QString error;
    QVERIFY2(enterDataFolder(target, error), qPrintable(error));

    Widget window;
    QQuickItem *root = window.uiControler->view->rootObject();
    QVERIFY(root);
    QObject *settings = root->findChild<QObject *>(QStringLiteral("page_Globalsetting"));
    QVERIFY(settings);
    // The settings page's controls come after the first frames; this window draws none.
    QVERIFY(QMetaObject::invokeMethod(settings, "builtControls"));
    QVERIFY(QMetaObject::invokeMethod(settings, "chooseSkin", Q_ARG(QVariant, skin - 1)));
    QCOMPARE(root->property("skin_No").toInt(), skin);

    const QList<QQuickItem *> items = pictures(root);
    QVERIFY2(items.size() >= 10, qPrintable(QString::number(items.size())));
    const QString skinFolder = QUrl::fromLocalFile(target + QStringLiteral("/img/skin%1/").arg(skin))
                                   .toString(QUrl::FullyEncoded);
    for (QQuickItem *item : items) {
        const QUrl source = item->property("source").toUrl();
        QVERIFY2(source.toString(QUrl::FullyEncoded).startsWith(skinFolder), qPrintable(source.toString()));
        QVERIFY2(source.toLocalFile().startsWith(target + QLatin1Char('/')), qPrintable(source.toLocalFile()));
    }
    QTRY_VERIFY2_WITH_TIMEOUT(notReady(items).isEmpty(), qPrintable(notReady(items).join(QLatin1Char('\n'))), 20000);
}

QTEST_MAIN(tst_DataFolderPictures)
#include "tst_datafolderpictures.moc"
