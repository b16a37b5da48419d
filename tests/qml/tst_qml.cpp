/*
 * Runs the QML suites with a Setup object that moves the working folder to the parent of the
 * folder named by KEYLOOM_TEST_MODULES. It also gives each engine a new RecordingView published as
 * both ui_View and ui_Ctl. While that engine lives, the recorder handles http, https and file
 * URLs, so opened links are logged instead of launched.
 */
#include "RecordingView.h"

#include "controller/PreviewTypes.h"

#include <QDesktopServices>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Each suite file gets its own engine and its own recorder, published as both "ui_View"
// and "ui_Ctl". Skin pictures are read from the shipped modules folder.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QDir shipped(qEnvironmentVariable("KEYLOOM_TEST_MODULES"));
        // cdUp makes the working folder the parent of the modules folder.
        shipped.cdUp();
        QDir::setCurrent(shipped.absolutePath());
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        registerPreviewTypes();
        // Parented to the engine, so it is deleted together with it.
        auto *recorder = new RecordingView(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), recorder);
        engine->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), recorder);
        // The handler is named by its slot, so openUrl has to stay invokable under that name.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), recorder, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), recorder, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), recorder, "openUrl");
        // The handlers are removed when the engine is destroyed, so a later suite's link never
        // reaches a deleted recorder.
        connect(engine, &QObject::destroyed, [] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml, Setup)

#include "tst_qml.moc"
