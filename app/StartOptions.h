#pragma once

#include <QString>
#include <QStringList>

// The program's command line.
struct StartOptions
{
    bool smoke = false;

    // Parses the arguments (argv[0] included). On a bad argument returns false and
    // fills error with a one-line message.
    static bool parse(const QStringList &arguments, StartOptions &options, QString &error);
};
