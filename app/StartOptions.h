#pragma once

#include "device/DeviceBackend.h"

#include <QString>
#include <QStringList>

// The program's command line.
struct StartOptions
{
    bool smoke = false;
    // --virtual-keyboard[=STATEFILE] and --wire-log FILE.
    keyloom::DeviceOptions device;

    // Parses the arguments (argv[0] included). On a bad argument returns false and
    // fills error with a one-line message.
    static bool parse(const QStringList &arguments, StartOptions &options, QString &error);
};
