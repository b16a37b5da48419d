#include "app/StartOptions.h"

#include <QCommandLineParser>

bool StartOptions::parse(const QStringList &arguments, StartOptions &options, QString &error)
{
    QStringList rest = arguments;
    if (!keyloom::DeviceOptions::take(rest, options.device, error))
        return false;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Keyloom: configure the keyboard."));
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Start, draw the first frame, print the start-up time and quit."));
    parser.addOption(smoke);
    if (!parser.parse(rest)) {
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
