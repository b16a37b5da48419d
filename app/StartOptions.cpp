/*
 * Reads the command line in two passes: the device options go first, then a QCommandLineParser
 * takes what remains, and any leftover positional word is an error. The help text is put together
 * here, with its device part taken from DeviceOptions.
 */
#include "app/StartOptions.h"

#include <QCommandLineParser>

#ifndef KEYLOOM_VERSION
// Used when the build defines no version, so that versionText gives "keyloom 0".
#define KEYLOOM_VERSION "0"
#endif

bool StartOptions::parse(const QStringList &arguments, StartOptions &options, QString &error)
{
    QStringList rest = arguments;
    // rest is passed by reference; whatever take leaves in it goes to the parser below, which
    // fails on any option it does not know.
    if (!keyloom::DeviceOptions::take(rest, options.device, error))
        return false;

    QCommandLineParser parser;
    const QCommandLineOption smoke(QStringLiteral("smoke"));
    const QCommandLineOption modules(QStringLiteral("modules"), QString(), QStringLiteral("DIR"));
    // Declared only so that -h and --help are not rejected here; informationAsked has answered
    // them before the application object was made.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({smoke, modules, help, version});
    // parse, unlike process, reports an error instead of printing it and exiting.
    if (!parser.parse(rest)) {
        error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().constFirst();
        return false;
    }
    options.smoke = parser.isSet(smoke);
    options.modules = parser.value(modules);
    // "--modules=" gives an empty value; --modules with no value at all is already a parse error.
    if (parser.isSet(modules) && options.modules.isEmpty()) {
        error = QStringLiteral("--modules needs a folder");
        return false;
    }
    return true;
}

QString StartOptions::informationAsked(int argc, char **argv)
{
    // argv[0] is skipped, and the first match wins: "--version --help" prints the version. Only
    // whole words count, so "--help=x" is not help.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h")
            return helpText();
        if (arg == "--version")
            return versionText() + QLatin1Char('\n');
    }
    return QString();
}

QString StartOptions::helpText()
{
    return QStringLiteral(
               "Usage: keyloom [OPTIONS]\n"
               "\n"
               "Configures the keyboard: keys, macros, lighting and profiles.\n"
               "\n"
               "Options:\n"
               "  --modules DIR                   The data folder (default: modules beside keyloom when\n"
               "                                  it may be written, else ~/.local/share/keyloom/modules).\n")
        + keyloom::DeviceOptions::helpText()
        + QStringLiteral(
               "  --smoke                         Start, draw the first frame, print the start-up time\n"
               "                                  and quit.\n"
               "  --version                       Show the version.\n"
               "  -h, --help                      Show this text.\n"
               "\n"
               "A second start while Keyloom runs brings its window to the front.\n");
}

QString StartOptions::versionText()
{
    return QStringLiteral("keyloom " KEYLOOM_VERSION);
}
