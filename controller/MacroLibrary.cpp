/*
 * Manages macro files in the modules folder's macro directory: each is an INI file named
 * "<name>.bin" holding the keyboard slot it belongs to, a repeat count, a device id and its
 * numbered action lines. Names pass isSafeName before any path is built from them, keeping every
 * path inside that folder. save writes the lines and, when the file names a slot the keyboard has,
 * uploads the macro at once. reconcile makes the folder match the keyboard's slots, deleting files
 * whose slot is missing, out of range or a duplicate and creating empty default-named files for
 * slots left without one.
 */
#include "controller/MacroLibrary.h"

#include "controller/ControllerState.h"
#include "controller/FileReplace.h"
#include "controller/FileSuffix.h"
#include "controller/MacroUploader.h"
#include "controller/ModulesDir.h"
#include "device/Hid_Thread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <bitset>

// All three tags are ten characters, padded with spaces, so a line's tag is always its last
// tagLength characters.
const QString MacroLibrary::downTag = QStringLiteral("    [Down]");
const QString MacroLibrary::upTag = QStringLiteral("      [Up]");
const QString MacroLibrary::delayTag = QStringLiteral("   [Delay]");

namespace {
const QString extension = QStringLiteral(".bin");
const QString indexKey = QStringLiteral("config/index");
const QString totalKey = QStringLiteral("config/total");
const QString repeatKey = QStringLiteral("config/repeat");
const QString didKey = QStringLiteral("config/did");
const QString linesGroup = QStringLiteral("macro");
// A file with this slot is never uploaded, and reconcile deletes it.
constexpr int noSlot = -1;
constexpr int defaultRepeat = 1;
// A slot holds at most 62 events; a count far beyond is a damaged file, not a macro.
constexpr int maxLines = 4096;
// Size of reconcile's bitset; maxMacro is clamped below it.
constexpr int slotCount = 256;

QString lineKey(int i)
{
    return linesGroup + QLatin1Char('/') + QString::number(i);
}

QString macroFolder()
{
    return keyloom::modulesPath(QStringLiteral("macro"));
}

// A damaged or missing entry reads as the default rather than as slot 0.
int readInt(const QSettings &file, const QString &key, int fallback)
{
    bool ok = false;
    const int value = file.value(key).toInt(&ok);
    return ok ? value : fallback;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("MacroLibrary", text);
}

// Whether a sync reached the disk. A file that was damaged when read reports a format error
// even after it has been written out whole; only an access error means the write failed.
bool written(const QSettings &file)
{
    return file.status() != QSettings::AccessError;
}

void writeEmptyMacro(const QString &path, int slot)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(indexKey, slot);
    file.setValue(totalKey, 0);
    file.setValue(repeatKey, defaultRepeat);
    // did stays -1 until setConfig records the connected device.
    file.setValue(didKey, -1);
    file.sync();
}
} // namespace

MacroLibrary::MacroLibrary(ControllerState &state, QWidget *dialogParent)
    : m_state(state)
    , m_dialogParent(dialogParent)
{
}

bool MacroLibrary::isSafeName(const QString &name)
{
    // Rejecting separators and ".." keeps filePath inside the macro folder; control characters are
    // refused too.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString MacroLibrary::filePath(const QString &name)
{
    return macroFolder() + QLatin1Char('/') + name + extension;
}

QString MacroLibrary::defaultName(int n)
{
    // e.g. 7 gives "Macro. 007"; past 999 the number simply grows.
    return QStringLiteral("Macro. ") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

bool MacroLibrary::exists(const QString &name) const
{
    return isSafeName(name) && QFileInfo(filePath(name)).isFile();
}

QStringList MacroLibrary::names() const
{
    // Returns file names with the ".bin" extension, sorted case-insensitively.
    const QDir folder(macroFolder(), QLatin1Char('*') + extension,
                      QDir::Name | QDir::IgnoreCase, QDir::Files | QDir::CaseSensitive);
    return folder.entryList();
}

QString MacroLibrary::create()
{
    QDir().mkpath(macroFolder());
    // The first free default name, so an existing file is never overwritten.
    int n = 1;
    while (QFileInfo::exists(filePath(defaultName(n))))
        ++n;
    const QString name = defaultName(n);
    writeEmptyMacro(filePath(name), noSlot);
    // An empty name when the file could not be written.
    return QFileInfo(filePath(name)).isFile() ? name : QString();
}

bool MacroLibrary::remove(const QString &name)
{
    return exists(name) && QFile::remove(filePath(name));
}

bool MacroLibrary::rename(const QString &oldName, const QString &newName)
{
    if (!exists(oldName) || !isSafeName(newName))
        return false;
    // QFile::rename refuses an existing target, so renaming never replaces another macro.
    return QFile::rename(filePath(oldName), filePath(newName));
}

QStringList MacroLibrary::load(const QString &name) const
{
    if (!exists(name))
        return {};
    const QSettings file(filePath(name), QSettings::IniFormat);
    // The count is clamped to 0..maxLines, so a damaged total cannot make a huge list; missing
    // lines read as "0".
    const int total = qBound(0, readInt(file, totalKey, 0), maxLines);
    QStringList lines;
    lines.reserve(total);
    for (int i = 0; i < total; ++i) {
        const QVariant line = file.value(lineKey(i), QStringLiteral("0"));
        // An unquoted line with commas in a hand-edited file reads back as a list.
        lines.append(line.userType() == QMetaType::QStringList
                         ? line.toStringList().join(QStringLiteral(", "))
                         : line.toString());
    }
    return lines;
}

bool MacroLibrary::save(const QString &name, const QStringList &lines)
{
    if (!exists(name))
        return false;
    int slot = noSlot;
    {
        QSettings file(filePath(name), QSettings::IniFormat);
        // Old lines go first, so a shorter macro leaves no stale lines behind.
        file.remove(linesGroup);
        file.setValue(totalKey, int(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            file.setValue(lineKey(i), lines.at(i));
        // The slot is read before the file is closed, for the upload below.
        slot = readInt(file, indexKey, noSlot);
        file.sync();
        if (!written(file))
            return false;
    }
    // Uploaded only once the file reached the disk, and only for a slot the keyboard has.
    if (isKeyboardSlot(slot))
        MacroUploader(m_state).upload(slot, name);
    return true;
}

bool MacroLibrary::isKeyboardSlot(int slot) const
{
    return slot >= 0 && slot < int(m_state.maxMacro);
}

QVariantList MacroLibrary::loadConfig(const QString &name) const
{
    if (!exists(name))
        return {};
    const QSettings file(filePath(name), QSettings::IniFormat);
    // [slot, repeat], with noSlot and 1 for missing or damaged entries.
    return {readInt(file, indexKey, noSlot), readInt(file, repeatKey, defaultRepeat)};
}

bool MacroLibrary::setConfig(const QString &name, const QVariantList &config)
{
    // config must hold at least slot and repeat; further entries are ignored.
    if (!exists(name) || config.size() < 2)
        return false;
    QSettings file(filePath(name), QSettings::IniFormat);
    file.setValue(indexKey, config.at(0).toInt());
    file.setValue(repeatKey, config.at(1).toInt());
    // Records the device the macro was configured for, 0 when there is no device link.
    file.setValue(didKey, m_state.deviceLink ? uint(m_state.deviceLink->currentDevice()) : 0u);
    file.sync();
    return written(file);
}

bool MacroLibrary::importFrom(const QString &name)
{
    if (!exists(name))
        return false;
    const QString source = m_state.prompts->openFileName(
        m_dialogParent, tr("Open File"),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), tr("Macro(*.mc)"));
    if (source.isEmpty())
        return false;
    // The chosen file's content replaces the named macro's file, which keeps its name.
    return keyloom::replaceFileWithCopy(source, filePath(name));
}

bool MacroLibrary::exportTo(const QString &name)
{
    if (!exists(name))
        return false;
    const QString filter = tr("Macro(*.mc)");
    const QString chosen = m_state.prompts->saveFileName(
        m_dialogParent, tr("Save File"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), filter);
    if (chosen.isEmpty())
        return false;
    const QString target = keyloom::withFilterSuffix(chosen, filter);
    return keyloom::replaceFileWithCopy(filePath(name), target);
}

void MacroLibrary::reconcile(int maxMacro)
{
    // The clamp keeps every slot index inside the bitset.
    maxMacro = qBound(0, maxMacro, slotCount - 1);
    std::bitset<slotCount> taken;
    QStringList removals;
    for (const QString &fileName : names()) {
        const QSettings file(macroFolder() + QLatin1Char('/') + fileName, QSettings::IniFormat);
        const int slot = readInt(file, indexKey, noSlot);
        // The first file found for a slot keeps it, in names() order; later ones, unbound ones and
        // slots at or beyond maxMacro are marked for deletion.
        if (slot < 0 || slot >= maxMacro || taken.test(size_t(slot)))
            removals.append(fileName);
        else
            taken.set(size_t(slot));
    }
    for (const QString &fileName : removals) {
        const QString path = macroFolder() + QLatin1Char('/') + fileName;
        qDebug().nospace() << "REMOVE: " << path;
        QFile::remove(path);
    }
    QDir().mkpath(macroFolder());
    // e.g. maxMacro 3 with only slot 1 taken writes files for slots 0 and 2, named "Macro. 001"
    // and "Macro. 003" unless those names are already in use.
    for (int n = 1; n <= maxMacro; ++n) {
        if (taken.test(size_t(n - 1)))
            continue;
        // A kept file may carry this slot's default name while owning another slot;
        // writing into it would take that slot's macro away.
        int number = n;
        while (QFileInfo::exists(filePath(defaultName(number))))
            ++number;
        writeEmptyMacro(filePath(defaultName(number)), n - 1);
    }
}
