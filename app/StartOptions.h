#pragma once

#include "device/DeviceBackend.h"

#include <QString>
#include <QStringList>

// The program's command line.
struct StartOptions
{
    bool smoke = false;
    // --modules DIR: the data folder, chosen over every other rule.
    QString modules;
    // --virtual-keyboard[=STATEFILE] and --wire-log FILE.
    keyloom::DeviceOptions device;

    // Parses the arguments (argv[0] included). On a bad argument returns false and
    // fills error with a one-line message.
    static bool parse(const QStringList &arguments, StartOptions &options, QString &error);

    // The help or version text when argv asks for one (--help, -h, --version), else "".
    // Looked at before the application object exists, which would need a display.
    static QString informationAsked(int argc, char **argv);

    static QString helpText();
    static QString versionText(); // "keyloom 0.1"
};
