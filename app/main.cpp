#include "app/HookCallbacks.h"
#include "app/SceneGraphBackend.h"
#include "app/SmokeProbe.h"
#include "app/StartOptions.h"
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"
#include "input/InputHook.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    int exitCode = 0;
    {
        QApplication app(argc, argv);

        StartOptions options;
        QString error;
        if (!StartOptions::parse(app.arguments(), options, error)) {
            std::fprintf(stderr, "keyloom: %s\n", qPrintable(error));
            return 2;
        }
        if (!keyloom::selectDeviceBackend(options.device, error)) {
            std::fprintf(stderr, "keyloom: %s\n", qPrintable(error));
            return 2;
        }

        // Before the window's view exists: the renderer is fixed when the first one is made.
        keyloom::chooseSceneGraphBackend();

        // Every file path of the program is relative to its own folder.
        const QString filePath = QCoreApplication::applicationFilePath();
        QDir::setCurrent(filePath.left(filePath.lastIndexOf(QLatin1Char('/'))));

        Widget window;
        window.checkDevice();
        if (options.smoke)
            new SmokeProbe(&window);

        // Desktop-wide key and mouse capture for the macro recorder and the lighting
        // preview. Declared after the window so that it goes first: the hooks are removed
        // before anything they call into is destroyed. Without an event source the program
        // runs on without capture.
        InputHook inputHook;
        inputHook.initInputHook(window.uiControler->view->state().kbLayoutType == 0);
        InputHook::setKeyboardCallback(onHookKeyboard, &window);
        InputHook::setMouseCallback(onHookMouse, &window);

        window.showNormal();
        window.beginStartup();
        exitCode = app.exec();
    }
    return exitCode;
}
