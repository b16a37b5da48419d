/*
 * Parses the two device options that the program and keyloomctl share, and keeps the backend they
 * select in one process-wide, mutex-guarded slot. selectDeviceBackend fills that slot with a
 * VirtualKeyboard or a hidapi backend, and setDeviceBackend replaces it directly. deviceBackend
 * hands it out, installing a plain hidapi backend on first use when nothing was chosen. Every
 * access takes the same mutex, so threads never see a half-installed backend.
 */
#include "device/DeviceBackend.h"

#include "device/DevInfo.h"
#include "device/HidapiBackend.h"
#include "device/VirtualKeyboard.h"
#include "device/WireLog.h"

#include <QFileInfo>

#include <mutex>

namespace keyloom {

namespace {

const QString virtualOption = QStringLiteral("--virtual-keyboard");
const QString wireLogOption = QStringLiteral("--wire-log");

struct Selection
{
    std::mutex lock;
    std::shared_ptr<HidBackend> backend;
};

// The slot is a function-local static, built on the first call.
Selection &selection()
{
    static Selection s;
    return s;
}

} // namespace

bool DeviceOptions::take(QStringList &arguments, DeviceOptions &options, QString &error)
{
    QStringList rest;
    // Every other argument is kept in order in rest, so "app --wire-log out.json -v" becomes "app
    // -v".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (i == 0) { // the program's own name
            rest << arg;
        } else if (arg == QLatin1String("--")) {
            // Everything from "--" on, including "--" itself, passes through untouched, so an
            // option written after it is not taken.
            rest << arguments.mid(i);
            break;
        } else if (arg == virtualOption) {
            options.virtualKeyboard = true;
        } else if (arg.startsWith(virtualOption + QLatin1Char('='))) {
            options.virtualKeyboard = true;
            options.stateFile = arg.mid(virtualOption.size() + 1);
            if (options.stateFile.isEmpty()) {
                error = QStringLiteral("--virtual-keyboard= needs a state file name");
                return false;
            }
        } else if (arg == wireLogOption) {
            // The file name is the next argument, which ++i consumes. On this or any other error,
            // arguments are left exactly as given, because they are replaced only at the end.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                error = QStringLiteral("--wire-log needs a file name");
                return false;
            }
            options.wireLogFile = arguments.at(++i);
        } else if (arg.startsWith(wireLogOption + QLatin1Char('='))) {
            options.wireLogFile = arg.mid(wireLogOption.size() + 1);
            if (options.wireLogFile.isEmpty()) {
                error = QStringLiteral("--wire-log needs a file name");
                return false;
            }
        } else {
            rest << arg;
        }
    }
    arguments = rest;
    return true;
}

QString DeviceOptions::helpText()
{
    return QStringLiteral(
        "  --virtual-keyboard[=STATEFILE]  Talk to a virtual keyboard instead of the real one;\n"
        "                                  with STATEFILE its settings persist across runs.\n"
        "  --wire-log FILE                 Append every report to FILE, one JSON object per line.\n");
}

bool selectDeviceBackend(const DeviceOptions &options, QString &error)
{
    Selection &s = selection();
    std::unique_lock lock(s.lock);
    if (options.virtualKeyboard) {
        // Absolute now: the program changes its current directory after parsing.
        const QString stateFile =
            options.stateFile.isEmpty() ? QString() : QFileInfo(options.stateFile).absoluteFilePath();
        auto keyboard = std::make_shared<VirtualKeyboard>(stateFile);
        if (!options.wireLogFile.isEmpty()) {
            keyboard->wireLog().setKeepEntries(false);
            if (!keyboard->wireLog().setFile(options.wireLogFile)) {
                error = QStringLiteral("cannot write the wire log ") + options.wireLogFile;
                return false;
            }
        }
        // When the wire log fails above, the earlier selection stays installed.
        s.backend = keyboard;
        return true;
    }
    std::shared_ptr<WireLog> log;
    if (!options.wireLogFile.isEmpty()) {
        log = std::make_shared<WireLog>();
        log->setKeepEntries(false);
        if (!log->setFile(options.wireLogFile)) {
            error = QStringLiteral("cannot write the wire log ") + options.wireLogFile;
            return false;
        }
    }
    const QList<DevInfo> infos = DevInfo::read();
    // The hidapi backend gets the event interface's usage page from the first description, or 0
    // when the embedded file lists none.
    const quint16 eventPage = infos.isEmpty() ? 0 : infos.constFirst().usagePage2;
    s.backend = std::make_shared<HidapiBackend>(std::move(log), eventPage);
    return true;
}

void setDeviceBackend(std::shared_ptr<HidBackend> backend)
{
    Selection &s = selection();
    std::unique_lock lock(s.lock);
    s.backend = std::move(backend);
}

std::shared_ptr<HidBackend> deviceBackend()
{
    Selection &s = selection();
    std::unique_lock lock(s.lock);
    if (!s.backend)
        s.backend = std::make_shared<HidapiBackend>();
    return s.backend;
}

std::shared_ptr<VirtualKeyboard> virtualKeyboard()
{
    Selection &s = selection();
    std::unique_lock lock(s.lock);
    // Also nullptr before anything is selected, since this call never creates the default.
    return std::dynamic_pointer_cast<VirtualKeyboard>(s.backend);
}

} // namespace keyloom
