/*
 * Carries out the keyloomctl commands. run picks a handler by command name. For every command
 * except lang and config, it first looks for the keyboard and syncs firmware data into the
 * controller state. Handlers read or write the current profile through DeviceSettings. Setters end
 * in sent(), which waits for the link's queue and turns a busy or missing keyboard into exit code
 * Failed, while the profile keeps the change. Arguments go through number(), whose rejects print a
 * usage message and give exit code Usage.
 */
#include "Keyloomctl.h"

#include "MacroCommands.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/HardwareDefinition.h"
#include "controller/LanguageFile.h"
#include "controller/Languages.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileService.h"
#include "controller/ProfileStore.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"

#include <QFileInfo>
#include <QSettings>

using namespace keyloom;

namespace {

// Joins the text form of each value with single spaces, e.g. [1, 4, 2] gives "1 4 2"; an empty
// list gives an empty line.
QString joined(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &v : values)
        texts << v.toString();
    return texts.join(QLatin1Char(' '));
}

} // namespace

Keyloomctl::Keyloomctl(ControllerState &state, Hid_Thread &link, QTextStream &out, QTextStream &err)
    : m_state(state)
    , m_link(link)
    , m_out(out)
    , m_err(err)
{
}

// Built from three pieces in this order: the general options, the device options from
// DeviceOptions, then this file's commands followed by the macro commands. Each piece's columns
// line up at the same width.
QString Keyloomctl::helpText()
{
    return QStringLiteral(
               "Usage: keyloomctl [OPTIONS] COMMAND [ARGUMENTS]\n"
               "\n"
               "Sets the keyboard from a terminal through the same profile files as Keyloom.\n"
               "Setters write the current profile first and then send to the keyboard.\n"
               "Numbers are decimal or 0x-hex; profiles and pictures count from 0.\n"
               "\n"
               "Options:\n"
               "  --modules DIR                   The data folder (default: modules beside keyloomctl when\n"
               "                                  it may be written, else ~/.local/share/keyloom/modules).\n")
        + DeviceOptions::helpText()
        + QStringLiteral(
               "  --version                       Show the version.\n"
               "  --help                          Show this text.\n"
               "\n"
               "Commands:\n"
               "  devices                         The keyboards looked for and whether each is connected.\n"
               "  fw                              The keyboard's firmware version.\n"
               "  profile [N]                     The current profile, or switch the keyboard to profile N.\n"
               "  led [TYPE BRIGHTNESS SPEED DIRECTION COLOR BL0 BL1]\n"
               "                                  The current profile's lighting, or set it.\n"
               "  sync-led                        Copy the keyboard's lighting and palette into the profile.\n"
               "  colors [21 VALUES]              The palette (red, green, blue of colours 0-6, 0-255), or set it.\n"
               "  keymap get                      The current profile's key assignments: position, code, name.\n"
               "  keymap set POSITION CODE        Assign a key code to a key-matrix position (0-127) and send\n"
               "                                  the whole matrix.\n"
               "  picture N [send]                User picture N (0-4): position, mode, red, green, blue; or\n"
               "                                  send it to the keyboard.\n"
               "  apply N                         Switch to profile N and send everything it stores: key matrix,\n"
               "                                  palette, the picture its lighting shows, lighting.\n"
               "  lang list                       The installed languages: code, name, check code state.\n"
               "  lang check FILE                 The check code (\"font/cs\") a language file needs.\n"
               "  config                          The application configuration: index and value, one a line.\n"
               "  config set INDEX VALUE          Set one entry of the application configuration.\n")
        + MacroCommands::helpText();
}

// Returns Usage (2) so callers can return the call directly; failure below does the same with
// Failed (1).
int Keyloomctl::usage(const QString &message)
{
    m_err << "keyloomctl: " << message << " (see keyloomctl --help)\n";
    return Usage;
}

int Keyloomctl::failure(const QString &message)
{
    m_err << "keyloomctl: " << message << '\n';
    return Failed;
}

bool Keyloomctl::number(const QString &text, qlonglong min, qlonglong max, qlonglong &value)
{
    bool ok = false;
    // A "0x" prefix in either case selects hex ("0X1f" gives 31); anything else must be decimal,
    // so "1f" fails. A bare "0x" leaves empty text and fails too.
    value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                        : text.toLongLong(&ok, 10);
    // When this returns false, value may still hold an out-of-range parse. Callers return Usage
    // and ignore it, and the message has already been printed.
    if (ok && value >= min && value <= max)
        return true;
    usage(QStringLiteral("%1 is not a number from %2 to %3").arg(text).arg(min).arg(max));
    return false;
}

void Keyloomctl::checkDevice()
{
    // Runs the device search over the stored device list, then syncs firmware data into the shared
    // state through HardwareDefinition.
    m_link.findDevices(DevInfo::read());
    HardwareDefinition(m_state).syncFW();
}

bool Keyloomctl::keyboardConnected() const
{
    const QList<DevRecord> records = m_link.deviceList();
    const uint current = m_link.currentDevice();
    // Connected means the current index falls inside the device list and that record has a path.
    // An index past the end counts as no keyboard.
    return current < uint(records.size()) && !records.at(current).path.isEmpty();
}

int Keyloomctl::sent(const QString &what)
{
    // Waiting first makes the busy count reflect the sends this command just queued.
    m_link.waitForSend();
    // Busy is checked before connection, so a busy keyboard is reported as busy even when its
    // record has a path. An example message is "…busy (…): the lighting stored in profile 2 only".
    if (m_link.keyboardBusyCount() > 0) {
        const QString busy = QStringLiteral("the keyboard stayed busy (another program is using it)");
        if (what.isEmpty())
            return failure(busy);
        return failure(QStringLiteral("%1: %2 stored in profile %3 only").arg(busy, what).arg(m_state.currentProfile));
    }
    if (keyboardConnected())
        return Ok;
    if (what.isEmpty())
        return failure(QStringLiteral("no keyboard connected"));
    return failure(QStringLiteral("no keyboard connected: %1 stored in profile %2 only")
                       .arg(what)
                       .arg(m_state.currentProfile));
}

int Keyloomctl::run(const QStringList &command)
{
    // value(0) gives an empty name for an empty command line, which falls through to "unknown
    // command ".
    const QString name = command.value(0);
    const QStringList args = command.mid(1);
    if (name == QLatin1String("lang"))
        return lang(args);
    if (name == QLatin1String("config"))
        return config(args);
    if (name == QLatin1String("macro")) {
        checkDevice();
        QTextStream in(stdin);
        // The macro commands read stdin for "macro save", so the stream is built here and lives
        // for that call.
        return MacroCommands(m_state, m_link, in, m_out, m_err).run(args);
    }

    using Handler = int (Keyloomctl::*)(const QStringList &);
    // Built once. These handlers check their own argument counts, so the list is passed on whole.
    static const QList<QPair<QString, Handler>> withArguments = {
        {QStringLiteral("profile"), &Keyloomctl::profile}, {QStringLiteral("led"), &Keyloomctl::led},
        {QStringLiteral("colors"), &Keyloomctl::colors},   {QStringLiteral("keymap"), &Keyloomctl::keymap},
        {QStringLiteral("picture"), &Keyloomctl::picture}, {QStringLiteral("apply"), &Keyloomctl::apply},
    };
    for (const auto &[commandName, handler] : withArguments) {
        if (name == commandName) {
            checkDevice();
            return (this->*handler)(args);
        }
    }
    using Plain = int (Keyloomctl::*)();
    static const QList<QPair<QString, Plain>> plain = {
        {QStringLiteral("devices"), &Keyloomctl::devices},
        {QStringLiteral("fw"), &Keyloomctl::fw},
        {QStringLiteral("sync-led"), &Keyloomctl::syncLed},
    };
    for (const auto &[commandName, handler] : plain) {
        if (name == commandName) {
            // Commands without arguments reject extra words before the device is looked for.
            if (!args.isEmpty())
                return usage(name + QStringLiteral(" takes no arguments"));
            checkDevice();
            return (this->*handler)();
        }
    }
    return usage(QStringLiteral("unknown command ") + name);
}

int Keyloomctl::devices()
{
    const QList<DevRecord> records = m_link.deviceList();
    const QStringList names = m_state.apConfig->productNames();
    // When a virtual keyboard is installed, connected records are labelled as virtual instead of
    // connected.
    const bool isVirtual = keyloom::virtualKeyboard() != nullptr;
    for (const DevRecord &record : records) {
        // Product names are indexed by the record's did; a did past the end of the list prints as
        // "keyboard".
        const QString name = names.value(record.did, QStringLiteral("keyboard"));
        QString line = QStringLiteral("%1  %2  ").arg(record.did).arg(name);
        if (record.path.isEmpty())
            line += QStringLiteral("not connected");
        else
            line += (isVirtual ? QStringLiteral("virtual keyboard  ") : QStringLiteral("connected  ")) + record.path;
        m_out << line << '\n';
    }
    return Ok;
}

int Keyloomctl::fw()
{
    if (!keyboardConnected())
        return failure(QStringLiteral("no keyboard connected"));
    m_out << DeviceSettings(m_state).fwVersion() << '\n';
    return Ok;
}

int Keyloomctl::profile(const QStringList &args)
{
    if (args.isEmpty()) {
        m_out << m_state.currentProfile << '\n';
        return Ok;
    }
    qlonglong n = 0;
    if (args.size() > 1)
        return usage(QStringLiteral("profile takes at most one number"));
    // Profiles run from 0 to maxProfile - 1, e.g. maxProfile 3 accepts 0, 1 and 2.
    if (!number(args.first(), 0, m_state.maxProfile - 1, n))
        return Usage;
    DeviceSettings(m_state).setCurrentProfile(int(n));
    // An empty "what" makes a failure name no stored item, since switching profiles stores nothing
    // in a profile.
    return sent(QString());
}

int Keyloomctl::led(const QStringList &args)
{
    DeviceSettings settings(m_state);
    if (args.isEmpty()) {
        const QVariantList ledType = settings.ledType();
        // An empty lighting list means the profile has none stored; this is a failure, not an
        // empty line.
        if (ledType.isEmpty())
            return failure(QStringLiteral("profile %1 stores no lighting").arg(m_state.currentProfile));
        m_out << joined(ledType) << '\n';
        return Ok;
    }
    // The count must be exact. Each value is checked as 0..255, and the first bad one returns
    // before anything is written, so partial input never reaches the profile.
    if (args.size() != profileKeys::ledTypeValues)
        return usage(QStringLiteral("led takes seven values: TYPE BRIGHTNESS SPEED DIRECTION COLOR BL0 BL1"));
    uchar v[profileKeys::ledTypeValues] = {};
    for (int i = 0; i < profileKeys::ledTypeValues; ++i) {
        qlonglong n = 0;
        if (!number(args.at(i), 0, 255, n))
            return Usage;
        v[i] = uchar(n);
    }
    settings.setLedType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    return sent(QStringLiteral("the lighting"));
}

int Keyloomctl::syncLed()
{
    if (!keyboardConnected())
        return failure(QStringLiteral("no keyboard connected"));
    DeviceSettings settings(m_state);
    settings.syncLed();
    // Reads the keyboard's lighting and palette into the profile, then prints both as stored,
    // prefixed "led" and "colors".
    m_out << "led " << joined(settings.ledType()) << '\n' << "colors " << joined(settings.color()) << '\n';
    return Ok;
}

int Keyloomctl::colors(const QStringList &args)
{
    DeviceSettings settings(m_state);
    if (args.isEmpty()) {
        const QVariantList palette = settings.color();
        if (palette.isEmpty())
            return failure(QStringLiteral("profile %1 stores no palette").arg(m_state.currentProfile));
        m_out << joined(palette) << '\n';
        return Ok;
    }
    // As with led, every value is checked before setColor, so a bad 15th value leaves the old
    // palette untouched.
    if (args.size() != profileKeys::colorValues)
        return usage(QStringLiteral("colors takes 21 values: red, green, blue of colours 0-6"));
    QVariantList palette;
    for (const QString &arg : args) {
        qlonglong n = 0;
        if (!number(arg, 0, 255, n))
            return Usage;
        palette << int(n);
    }
    settings.setColor(palette);
    return sent(QStringLiteral("the palette"));
}

QVariantList Keyloomctl::storedKeyMatrix() const
{
    return DeviceSettings(m_state).storedKeyMatrix();
}

int Keyloomctl::keymap(const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("get") && args.size() == 1) {
        QMap<quint8, QString> names;
        // Inverts the name-to-code map. When several names share a code, the first met in the
        // map's iteration order is kept.
        for (auto it = m_state.keyNameMap.cbegin(); it != m_state.keyNameMap.cend(); ++it)
            if (!names.contains(it.value()))
                names.insert(it.value(), it.key());
        const QVariantList bytes = storedKeyMatrix();
        for (int p = 0; p < profileKeys::matrixPositions; ++p) {
            // Each position takes two bytes, low byte first, e.g. 0x04 then 0x30 give code 0x3004.
            const int code = bytes.at(2 * p).toInt() | bytes.at(2 * p + 1).toInt() << 8;
            QString name;
            // The top four bits pick the kind. 0 is a plain key named by its low byte, where 0
            // means none and an unnamed code shows "-". 3 is media with a 12-bit code. 4 is a
            // macro, with the slot in bits 0-7 and the mode in bits 8-11: 0x4105 reads "macro slot
            // 5, mode 1".
            switch (code >> 12) {
            case 0x0:
                name = code ? names.value(quint8(code), QStringLiteral("-")) : QStringLiteral("(none)");
                break;
            case 0x3:
                name = QStringLiteral("media 0x%1").arg(code & 0xFFF, 3, 16, QLatin1Char('0'));
                break;
            case 0x4:
                name = QStringLiteral("macro slot %1, mode %2").arg(code & 0xFF).arg(code >> 8 & 0xF);
                break;
            default:
                name = QStringLiteral("-");
            }
            // One line per position, e.g. "5 0x3004 media 0x004".
            m_out << QStringLiteral("%1 0x%2 %3\n").arg(p).arg(code, 4, 16, QLatin1Char('0')).arg(name);
        }
        return Ok;
    }
    if (sub == QLatin1String("set") && args.size() == 3) {
        qlonglong position = 0, code = 0;
        if (!number(args.at(1), 0, profileKeys::matrixPositions - 1, position)
            || !number(args.at(2), 0, 0xFFFF, code))
            return Usage;
        // The whole matrix is rewritten and sent. For code 0x3004 at position 10, byte 20 becomes
        // 0x04 and byte 21 becomes 0x30.
        QVariantList bytes = storedKeyMatrix();
        bytes[2 * position] = int(code & 0xFF);
        bytes[2 * position + 1] = int(code >> 8);
        DeviceSettings(m_state).setKeyMatrix(bytes);
        return sent(QStringLiteral("the key matrix"));
    }
    return usage(QStringLiteral("keymap get, or keymap set POSITION CODE"));
}

int Keyloomctl::picture(const QStringList &args)
{
    qlonglong index = 0;
    // The shape is checked before the number, so "picture 1 x" is a usage error even when 1 is a
    // valid picture.
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args.at(1) != QLatin1String("send")))
        return usage(QStringLiteral("picture N, or picture N send"));
    if (!number(args.first(), 0, profileKeys::pictureCount - 1, index))
        return Usage;
    DeviceSettings settings(m_state);
    // Read before branching: "send" passes the stored values back with 0 as the second argument,
    // which stores them in the profile and queues them for the keyboard.
    const QVariantList values = settings.userPicture(uchar(index));
    if (args.size() == 2) {
        settings.setUserPicture(uchar(index), 0, values);
        return sent(QStringLiteral("picture %1").arg(index));
    }
    for (int p = 0; p < profileKeys::matrixPositions; ++p)
        m_out << p << ' ' << joined(values.mid(4 * p, 4)) << '\n';
    return Ok;
}

int Keyloomctl::apply(const QStringList &args)
{
    qlonglong n = 0;
    if (args.size() != 1)
        return usage(QStringLiteral("apply takes one profile number"));
    if (!number(args.first(), 0, m_state.maxProfile - 1, n))
        return Usage;
    // applyProfile returns the names of what it queued; they are printed only when sent reports
    // Ok.
    const QStringList done = DeviceSettings(m_state).applyProfile(int(n));
    const int result = sent(QString());
    if (result == Ok)
        m_out << "profile " << n << ": sent " << done.join(QStringLiteral(", ")) << '\n';
    return result;
}

int Keyloomctl::lang(const QStringList &args)
{
    if (args.size() == 1 && args.first() == QLatin1String("list")) {
        // The map holds language name to code. Each language's file is read again to test its
        // check code, and a wrong one is flagged but still exits Ok.
        const QVariantMap languages = Languages(m_state).chkLanguages();
        for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
            const QString code = it.value().toString();
            const bool verified = LanguageFile::read(Languages::languagePath(code)).verified();
            m_out << code << "  " << it.key() << (verified ? "" : "  (check code wrong)") << '\n';
        }
        return Ok;
    }
    if (args.size() == 2 && args.first() == QLatin1String("check")) {
        // A missing path fails before parsing. Otherwise the required code goes to standard output
        // and a mismatch only adds a note on the error stream, so a script still gets the code and
        // exit code Ok.
        if (!QFileInfo(args.at(1)).isFile())
            return failure(QStringLiteral("cannot read ") + args.at(1));
        const LanguageFile file = LanguageFile::read(args.at(1));
        if (!file.countInRange)
            return failure(QStringLiteral("font/total of %1 is out of range").arg(args.at(1)));
        m_out << file.requiredCode << '\n';
        if (!file.verified())
            m_err << "keyloomctl: " << args.at(1) << " holds font/cs=" << file.storedCode << '\n';
        return Ok;
    }
    return usage(QStringLiteral("lang list, or lang check FILE"));
}

int Keyloomctl::config(const QStringList &args)
{
    QVariantList values = m_state.apConfig->load();
    if (args.isEmpty()) {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values.at(i);
            // String-list entries print joined with ", "; every other entry prints through its
            // text form.
            const QString text = value.typeId() == QMetaType::QStringList
                ? value.toStringList().join(QStringLiteral(", "))
                : value.toString();
            m_out << i << ' ' << text << '\n';
        }
        return Ok;
    }
    if (args.size() != 3 || args.first() != QLatin1String("set"))
        return usage(QStringLiteral("config, or config set INDEX VALUE"));
    qlonglong index = 0;
    // The index may go past the loaded entries up to maxEntries - 1. The gap is padded with 0, so
    // setting index 5 on three entries appends 0 at 3 and 4. The value is stored as text.
    if (!number(args.at(1), 0, AppConfig::maxEntries - 1, index))
        return Usage;
    while (values.size() <= index)
        values.append(0);
    values[index] = args.at(2);
    m_state.apConfig->save(values);
    return Ok;
}
