#include "app/SmokeProbe.h"
#include "app/StartOptions.h"
#include "app/Widget.h"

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

        // Every file path of the program is relative to its own folder.
        const QString filePath = QCoreApplication::applicationFilePath();
        QDir::setCurrent(filePath.left(filePath.lastIndexOf(QLatin1Char('/'))));

        Widget window;
        window.checkDevice();
        if (options.smoke)
            new SmokeProbe(&window);
        window.showNormal();
        window.beginStartup();
        exitCode = app.exec();
    }
    return exitCode;
}
