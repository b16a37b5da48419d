#include "app/StartOptions.h"

#include <QCommandLineParser>

bool StartOptions::parse(const QStringList &arguments, StartOptions &options, QString &error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Keyloom: configure the keyboard."));
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Start, draw the first frame, print the start-up time and quit."));
    parser.addOption(smoke);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().constFirst();
        return false;
    }
    options.smoke = parser.isSet(smoke);
    return true;
}
