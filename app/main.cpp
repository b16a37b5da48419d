#include "app/DataFolderStart.h"
#include "app/HookCallbacks.h"
#include "app/SceneGraphBackend.h"
#include "app/SingleInstance.h"
#include "app/SmokeProbe.h"
#include "app/StartOptions.h"
#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/SoundDecoding.h"
#include "controller/myQQuickView.h"
#include "input/InputHook.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    int exitCode = 0;
    {
        // A helper run: decodes one sound file for a running Keyloom and quits.
        if (argc == 3 && qstrcmp(argv[1], keyloom::decodeSoundOption) == 0)
            return keyloom::decodeSoundToStandardOutput(QString::fromLocal8Bit(argv[2]));
        // Answered before the application object exists: --help and --version need no display.
        if (const QString text = StartOptions::informationAsked(argc, argv); !text.isEmpty()) {
            std::fputs(qPrintable(text), stdout);
            return 0;
        }

        QApplication app(argc, argv);
        keyloom::setSoundDecoderProgram(QCoreApplication::applicationFilePath());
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

        SingleInstance instance(SingleInstance::nameFor(options));
        switch (SingleInstance::nameFor(options).isEmpty() ? SingleInstance::Unavailable : instance.claim()) {
        case SingleInstance::Forwarded:
            return 0;
        case SingleInstance::NoAnswer:
            std::fprintf(stderr, "keyloom: another Keyloom holds %s but does not answer\n",
                         qPrintable(instance.lockPath()));
            return 1;
        default:
            break;
        }
        if (!enterDataFolder(options.modules, error)) {
            std::fprintf(stderr, "keyloom: %s\n", qPrintable(error));
            return 2;
        }

        // Before the window's view exists: the renderer is fixed when the first one is made.
        keyloom::chooseSceneGraphBackend();

        Widget window;
        QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                         [&window](const QByteArray &token) {
                             qInfo("instance: a second start asked for the window");
                             SingleInstance::bringToFront(&window, token);
                         });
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
