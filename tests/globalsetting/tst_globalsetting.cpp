#include "SettingsFixture.h"
#include "support/WindowControlStandIn.h"

#include <QApplication>
#include <QDesktopServices>
#include <QQmlContext>
#include <QQmlEngine>

#include <QtQuickTest>

// The controller is a widget: the suites run under a QApplication. Each suite file gets
// its own engine with "fixture", "ui_View" (the real controller) and "ui_Ctl".

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *fixture = new SettingsFixture(engine->rootContext(), engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
        auto *control = new WindowControlStandIn(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), control);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), control, "openUrl");
    }
};

int main(int argc, char **argv)
{
    // The test library uses the application that exists; the controller is a widget.
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_globalsetting", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_globalsetting.moc"
