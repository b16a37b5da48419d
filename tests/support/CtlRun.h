#pragma once

#include "support/TestModules.h"

#include <QProcess>
#include <QStringList>

// keyloomctl as a user runs it: a separate process on the fixture's modules folder.
struct CtlRun
{
    int exitCode = -1; // -1 when it did not start, crashed or hung
    QString out;
    QString err;

    static CtlRun start(const QString &program, const TestModules &modules, const QStringList &arguments,
                        const QByteArray &input = {})
    {
        QProcess process;
        process.start(program, QStringList{"--modules", modules.path("").chopped(1)} + arguments);
        CtlRun result;
        if (!process.waitForStarted(60000))
            return result;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};
