// Qt Quick Test suites of the pages against the real controller: "ui_View" is a
// myQQuickView over a private copy of the modules folder, its device link talks to a
// VirtualKeyboard, and "wire" shows the suites what reached that keyboard.
#include "WireProbe.h"

#include "controller/myQQuickView.h"
#include "device/LinkFixture.h"
#include "support/TestModules.h"
#include "support/WindowControlStandIn.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

namespace {

// One per suite file (one per engine): files, keyboard, link and controller live as long
// as the engine.
struct Rig : QObject
{
    TestModules modules;
    LinkFixture link;
    myQQuickView view;
    // The window control is not under test here: dragging and closing do nothing.
    WindowControlStandIn control;
    WireProbe probe{link.keyboard, link.hid.get()};

    Rig()
    {
        view.state().deviceLink = link.hid.get();
        // Clicks make no sound here: the suites are about pages and bytes.
        view.setEnableAudio(false);
    }
};

} // namespace

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *rig = new Rig;
        // Without its private copy the suites would write into whatever folder they run from.
        if (!rig->modules.isValid())
            qFatal("tst_pages: no private copy of the modules folder (is KEYLOOM_TEST_MODULES set?)");
        rig->setParent(engine);
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("ui_View"), &rig->view);
        context->setContextProperty(QStringLiteral("ui_Ctl"), &rig->control);
        context->setContextProperty(QStringLiteral("wire"), &rig->probe);
    }
};

// The controller is a widget, so the suites need a QApplication, made before Qt Quick
// Test would make its QGuiApplication.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_pages", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_pages.moc"
