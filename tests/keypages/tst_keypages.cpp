#include "PageFixture.h"

#include <QApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Each suite file gets its own engine and fixture. The controller is a widget, so the
// suites run in a widget application.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), new PageFixture(engine));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_keypages", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_keypages.moc"
