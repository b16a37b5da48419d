/*
 * Checks the shipped skin folders against what the interface and the hardware definition ask of
 * them. initTestCase fixes the list of skin folders in m_skins, and both data functions read it,
 * so it must run first. The picture rows come from every skinPath + "….png" path in main.qml,
 * repeated for each skin. The key-cap rows come from the key types in HWDef.bin. The test
 * functions then open each file with QImageReader and check that it reads and has a size.
 */
#include "support/TestModules.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtTest>

// Every skin folder holds every picture the interface asks for, and a key-cap pair for
// every key type the hardware definition uses.
class tst_Skins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPictureOfTheRoot_data();
    void everyPictureOfTheRoot();
    void keyCapsForEveryKeyType_data();
    void keyCapsForEveryKeyType();

private:
    QStringList m_skins;
};

void tst_Skins::initTestCase()
{
    const QDir img(TestModules::shippedModules() + QStringLiteral("/img"));
    // Exactly two skin folders must exist, so a folder added or removed fails here first.
    m_skins = img.entryList({QStringLiteral("skin*")}, QDir::Dirs);
    QCOMPARE(m_skins, QStringList({"skin1", "skin2"}));
}

void tst_Skins::everyPictureOfTheRoot_data()
{
    // The root publishes one property per picture: skinPath + "<path>".
    QFile root(QStringLiteral(":/modules/qml/main.qml"));
    QVERIFY(root.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(root.readAll());
    // Captures the quoted path after skinPath +; skinPath + "a/b.png" yields a/b.png.
    static const QRegularExpression picture(QStringLiteral("skinPath \\+ \"([^\"]+\\.png)\""));
    QStringList paths;
    for (auto it = picture.globalMatch(text); it.hasNext();)
        paths << it.next().captured(1);
    // Requiring at least 60 paths keeps a regex that stops matching from passing with no rows.
    QVERIFY2(paths.size() >= 60, qPrintable(QString::number(paths.size())));

    QTest::addColumn<QString>("file");
    for (const QString &skin : std::as_const(m_skins)) {
        for (const QString &path : std::as_const(paths))
            QTest::newRow(qPrintable(skin + "/" + path)) << skin + "/" + path;
    }
}

void tst_Skins::everyPictureOfTheRoot()
{
    QFETCH(QString, file);
    QImageReader reader(TestModules::shippedModules() + QStringLiteral("/img/") + file);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    // A readable file must also report dimensions from its header.
    QVERIFY(!reader.size().isEmpty());
}

void tst_Skins::keyCapsForEveryKeyType_data()
{
    QSettings hw(TestModules::shippedModules() + QStringLiteral("/setting/HWDef.bin"), QSettings::IniFormat);
    QSet<int> types;
    for (const QString &group : hw.childGroups()) {
        if (group == QLatin1String("common"))
            continue;
        // Each group except common has rows 1..total_HW of six fields; field 2 is the key type.
        const int keys = hw.value(group + QStringLiteral("/total_HW")).toInt();
        for (int i = 1; i <= keys; ++i) {
            const QStringList row = hw.value(group + QStringLiteral("/%1").arg(i)).toStringList();
            QCOMPARE(row.size(), 6);
            types.insert(row.at(2).toInt());
        }
    }
    // Type 0 draws only the label.
    types.remove(0);
    QVERIFY(!types.isEmpty());

    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("type");
    for (const QString &skin : std::as_const(m_skins)) {
        for (int type : std::as_const(types))
            QTest::newRow(qPrintable(QStringLiteral("%1 k%2").arg(skin).arg(type))) << skin << type;
    }
}

void tst_Skins::keyCapsForEveryKeyType()
{
    QFETCH(QString, skin);
    QFETCH(int, type);
    // For skin1 and type 3 this is img/skin1/model_kb/k3, giving k3-0.png for the face and
    // k3-1.png for the frame.
    const QString base = TestModules::shippedModules() + QStringLiteral("/img/%1/model_kb/k%2").arg(skin).arg(type);
    QImageReader face(base + QStringLiteral("-0.png"));
    QImageReader frame(base + QStringLiteral("-1.png"));
    QVERIFY2(face.canRead(), qPrintable(face.fileName()));
    QVERIFY2(frame.canRead(), qPrintable(frame.fileName()));
    // The selection frame lies exactly over the face.
    QCOMPARE(frame.size(), face.size());
}

QTEST_MAIN(tst_Skins)
#include "tst_skins.moc"
