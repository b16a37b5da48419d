// keyloomctl: the keyboard's settings from a terminal, for scripts and people who prefer
// it to the window. See Keyloomctl::helpText().

#include "Keyloomctl.h"

#include "controller/ControllerState.h"
#include "controller/DataFolder.h"
#include "controller/ModulesDir.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"

#include <QCoreApplication>

#include <cstdio>

// Exit codes come from Keyloomctl: Usage for bad options, Failed when the device backend cannot be
// chosen or the keyboard stayed busy, otherwise whatever the command returns.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto bad = [&err](const QString &message) {
        err << "keyloomctl: " << message << " (see keyloomctl --help)\n";
        return int(Keyloomctl::Usage);
    };

    QStringList arguments = app.arguments();
    keyloom::DeviceOptions device;
    QString error;
    if (!keyloom::DeviceOptions::take(arguments, device, error))
        return bad(error);

    QString modules; // empty: the same rules as the program
    QStringList command;
    // Index 0 is the program itself; once a command word has been seen, every later word joins the
    // command unchanged, so "keyloomctl --modules m macro list -x" gives modules "m" and command
    // "macro list -x".
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (!command.isEmpty()) {
            command << arg;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << Keyloomctl::helpText();
            return Keyloomctl::Ok;
        } else if (arg == QLatin1String("--version")) {
            out << "keyloomctl " KEYLOOM_VERSION "\n";
            return Keyloomctl::Ok;
        } else if (arg == QLatin1String("--modules")) {
            if (i + 1 >= arguments.size())
                return bad(QStringLiteral("--modules needs a folder"));
            modules = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--modules="))) {
            // Everything after the first '=' is kept, so "--modules=a=b" names the folder "a=b".
            modules = arg.section(QLatin1Char('='), 1);
        } else if (arg == QLatin1String("--")) {
            // Words after "--" form the command even when they start with '-'.
            command = arguments.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return bad(QStringLiteral("unknown option ") + arg);
        } else {
            command << arg;
        }
    }
    if (command.isEmpty())
        return bad(QStringLiteral("no command given"));
    // An empty modules value lets choose apply its own rules; an empty path back means no usable
    // folder.
    const keyloom::DataFolder folder = keyloom::DataFolder::choose(modules, QCoreApplication::applicationDirPath());
    if (folder.path.isEmpty())
        return bad(folder.error);
    keyloom::setModulesRoot(folder.path);

    if (!keyloom::selectDeviceBackend(device, error)) {
        err << "keyloomctl: " << error << '\n';
        return Keyloomctl::Failed;
    }

    ControllerState state;
    Hid_Thread link;
    state.deviceLink = &link;
    Keyloomctl ctl(state, link, out, err);
    int exitCode = ctl.run(command);
    // Waiting for pending sends first lets their busy answers count in the check below.
    link.waitForSend();
    // A read that another program kept from the keyboard gave no answer: not a success.
    if (exitCode == Keyloomctl::Ok && link.keyboardBusyCount() > 0) {
        err << "keyloomctl: the keyboard stayed busy (another program is using it)\n";
        exitCode = Keyloomctl::Failed;
    }
    return exitCode;
}
