/*
 * Carries out the "macro" subcommands over the macro library. run dispatches on the subcommand and
 * its exact argument count. Every command that takes a name checks it with known() before touching
 * the macro. The constructor gives the shared state console prompts that write to the error
 * stream, so library and uploader warnings reach the terminal. Before the keyboard is expected to
 * hold a macro, save and upload check its encoded size with fits() against the slot size. Exit
 * codes are those of Keyloomctl.
 */
#include "MacroCommands.h"

#include "ConsolePrompts.h"
#include "Keyloomctl.h"

#include "controller/ControllerState.h"
#include "controller/MacroEncoding.h"
#include "controller/MacroLibrary.h"
#include "controller/MacroUploader.h"
#include "device/Hid_Thread.h"
#include "device/WireLog.h"

namespace {
// Stripped from each library file name to show the macro name, e.g. "Copy.bin" lists as "Copy".
constexpr int binExtensionLength = 4; // ".bin"
} // namespace

MacroCommands::MacroCommands(ControllerState &state, Hid_Thread &link, QTextStream &in, QTextStream &out,
                             QTextStream &err)
    : m_state(state)
    , m_link(link)
    , m_in(in)
    , m_out(out)
    , m_err(err)
{
    m_state.prompts = std::make_unique<ConsolePrompts>(err);
}

QString MacroCommands::helpText()
{
    return QStringLiteral(
        "  macro list                      The macros: the slot each owns (- for none) and its name.\n"
        "  macro show NAME                 The macro's action lines, one a line.\n"
        "  macro save NAME < LINES         Replace the macro's action lines with the lines read, one\n"
        "                                  a line (\"A    [Down]\", \"100   [Delay]\"); a macro that\n"
        "                                  owns a keyboard slot is sent to it again.\n"
        "  macro encode NAME               The macro as the keyboard plays it, in hex.\n"
        "  macro upload NAME SLOT          Send the macro to the keyboard's macro slot SLOT.\n"
        "  macro init                      One macro file per keyboard slot: removes files without a\n"
        "                                  slot of their own and creates a default macro for each\n"
        "                                  free slot.\n");
}

int MacroCommands::usage(const QString &message)
{
    m_err << "keyloomctl: " << message << " (see keyloomctl --help)\n";
    return Keyloomctl::Usage;
}

int MacroCommands::failure(const QString &message)
{
    m_err << "keyloomctl: " << message << '\n';
    return Keyloomctl::Failed;
}

bool MacroCommands::keyboardConnected() const
{
    const QList<DevRecord> records = m_link.deviceList();
    const uint current = m_link.currentDevice();
    return current < uint(records.size()) && !records.at(current).path.isEmpty();
}

int MacroCommands::run(const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("list") && args.size() == 1)
        return list();
    if (sub == QLatin1String("init") && args.size() == 1)
        return init();
    if (sub == QLatin1String("show") && args.size() == 2)
        return show(args.at(1));
    if (sub == QLatin1String("save") && args.size() == 2)
        return save(args.at(1));
    if (sub == QLatin1String("encode") && args.size() == 2)
        return encode(args.at(1));
    if (sub == QLatin1String("upload") && args.size() == 3)
        return upload(args.at(1), args.at(2));
    return usage(QStringLiteral("macro list, show NAME, save NAME, encode NAME, upload NAME SLOT or init"));
}

// A name must pass the library's name check and have a non-empty config. The message is printed
// here, so callers only return Failed.
bool MacroCommands::known(const QString &name)
{
    if (!MacroLibrary::isSafeName(name)) {
        failure(QStringLiteral("\"%1\" is not a macro name").arg(name));
        return false;
    }
    if (MacroLibrary(m_state).loadConfig(name).isEmpty()) {
        failure(QStringLiteral("no macro named \"%1\"").arg(name));
        return false;
    }
    return true;
}

bool MacroCommands::fits(const QString &name, const QStringList &lines)
{
    // Measures the encoding made with the state's key names; a size exactly equal to the block
    // size still fits.
    const qsizetype size = keyloom::macroIncode(lines, m_state.keyNameMap).size();
    if (size <= keyloom::macroBlockSize)
        return true;
    failure(QStringLiteral("\"%1\" encodes to %2 bytes, more than a macro slot's %3: not sent")
                .arg(name)
                .arg(size)
                .arg(keyloom::macroBlockSize));
    return false;
}

int MacroCommands::list()
{
    MacroLibrary library(m_state);
    for (const QString &fileName : library.names()) {
        const QString name = fileName.chopped(binExtensionLength);
        // The first config value is the owned slot; a missing one reads as -1 and prints "-".
        const int slot = library.loadConfig(name).value(0, -1).toInt();
        m_out << (slot < 0 ? QStringLiteral("-") : QString::number(slot)) << "  " << name << '\n';
    }
    return Keyloomctl::Ok;
}

int MacroCommands::show(const QString &name)
{
    if (!known(name))
        return Keyloomctl::Failed;
    for (const QString &line : MacroLibrary(m_state).load(name))
        m_out << line << '\n';
    return Keyloomctl::Ok;
}

int MacroCommands::save(const QString &name)
{
    if (!known(name))
        return Keyloomctl::Failed;
    QStringList lines;
    QString line;
    while (m_in.readLineInto(&line)) {
        // A trailing carriage return from CRLF input is removed before the blank-line test, so a
        // line holding only "\r" is dropped too.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines are layout in a script, not actions.
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    MacroLibrary library(m_state);
    // The slot is read before saving, so the check below uses the macro's slot as it was when the
    // command started.
    const int slot = library.loadConfig(name).value(0, -1).toInt();
    if (!library.save(name, lines))
        return failure(QStringLiteral("cannot write the file of \"%1\"").arg(name));
    // Waits for any sends the save queued, so the command ends only after the keyboard link is
    // idle.
    m_link.waitForSend();
    // A macro without a keyboard slot only lives in its file, so a successful write is all that is
    // needed.
    if (!library.isKeyboardSlot(slot))
        return Keyloomctl::Ok;
    // The lines are saved either way; say why the keyboard did not get them.
    if (!fits(name, lines))
        return Keyloomctl::Failed;
    if (!keyboardConnected())
        return failure(QStringLiteral("no keyboard connected: \"%1\" saved to its file only").arg(name));
    return Keyloomctl::Ok;
}

int MacroCommands::encode(const QString &name)
{
    if (!known(name))
        return Keyloomctl::Failed;
    const QList<uchar> encoded = keyloom::macroIncode(MacroLibrary(m_state).load(name), m_state.keyNameMap);
    QByteArray bytes;
    for (uchar b : encoded)
        bytes.append(char(b));
    m_out << WireLog::hex(bytes) << '\n';
    return Keyloomctl::Ok;
}

int MacroCommands::upload(const QString &name, const QString &slotText)
{
    bool ok = false;
    // Decimal only, unlike the main commands' numbers; slots run from 0 to maxMacro - 1.
    const int slot = slotText.toInt(&ok, 10);
    if (!ok || slot < 0 || slot >= m_state.maxMacro)
        return usage(QStringLiteral("%1 is not a macro slot from 0 to %2").arg(slotText).arg(int(m_state.maxMacro) - 1));
    // fits is evaluated only once known has passed, so an unknown name is never loaded for
    // encoding.
    if (!known(name) || !fits(name, MacroLibrary(m_state).load(name)))
        return Keyloomctl::Failed;
    if (!keyboardConnected())
        return failure(QStringLiteral("no keyboard connected"));
    MacroUploader(m_state).upload(slot, name);
    // Waits so the program does not exit while the upload is still queued.
    m_link.waitForSend();
    return Keyloomctl::Ok;
}

int MacroCommands::init()
{
    MacroLibrary library(m_state);
    // Reconciles the files with the slot count; the count printed is read from the library
    // afterwards.
    library.reconcile(m_state.maxMacro);
    m_out << library.names().size() << " macro files for " << m_state.maxMacro << " slots\n";
    return Keyloomctl::Ok;
}
