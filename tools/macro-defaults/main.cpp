// Brings a modules folder's macro/ to one default macro file per keyboard slot, exactly as
// the program's own reconcile makes them, with the slot count of that folder's hardware
// definition. Run on the source tree's modules/ whenever the slot count changes.

#include "controller/ControllerState.h"
#include "controller/MacroLibrary.h"
#include "controller/ModulesDir.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || !QDir(args.at(1)).exists()) {
        std::fprintf(stderr, "usage: keyloom-macro-defaults MODULES_DIR\n");
        return 2;
    }
    keyloom::setModulesRoot(args.at(1));
    ControllerState state;
    MacroLibrary(state).reconcile(state.maxMacro);
    std::printf("%d macro files for %d slots in %s\n", int(MacroLibrary(state).names().size()),
                int(state.maxMacro), qPrintable(keyloom::modulesPath(QStringLiteral("macro"))));
    return 0;
}
