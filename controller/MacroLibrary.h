#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct ControllerState;
class QWidget;

// The macro files "macro/<name>.bin": one macro each, its action lines under [macro] and
// under [config] the keyboard slot it owns, its play mode and the device it was assigned
// on. Every call opens the file afresh and has it on disk before returning.
//
// Names come from the interface and the command line. A name that is empty or holds a
// path separator, ".." or a control character is refused: such a call behaves as for a
// missing file, so nothing outside the macro folder is ever touched.
class MacroLibrary
{
public:
    // The end of every action line: the command word in brackets, right-aligned.
    static constexpr int tagLength = 10;
    static const QString downTag;  // "    [Down]"
    static const QString upTag;    // "      [Up]"
    static const QString delayTag; // "   [Delay]"

    explicit MacroLibrary(ControllerState &state, QWidget *dialogParent = nullptr);

    static bool isSafeName(const QString &name);
    // "<modules>/macro/<name>.bin"
    static QString filePath(const QString &name);
    // "Macro. 001" for n = 1; never shorter than three digits, never cut.
    static QString defaultName(int n);

    // File names ("<name>.bin") in the macro folder, sorted ignoring case.
    QStringList names() const;
    // A new empty macro under the first free default name; "" when it cannot be written.
    QString create();
    bool remove(const QString &name);
    // Never replaces an existing file. Returns whether the file was renamed.
    bool rename(const QString &oldName, const QString &newName);
    // The action lines in play order; empty for a missing file.
    QStringList load(const QString &name) const;
    // Replaces the action lines and re-sends the macro when it owns one of the keyboard's
    // slots (below maxMacro), so the keyboard never plays an older version of a macro
    // that stays assigned. False for a missing file or when the file cannot be written.
    bool save(const QString &name, const QStringList &lines);
    // Whether slot is one of the keyboard's macro slots (0 .. maxMacro - 1).
    bool isKeyboardSlot(int slot) const;
    // [slot index, play mode]; empty for a missing file.
    QVariantList loadConfig(const QString &name) const;
    // Writes config[0] as the slot, config[1] as the play mode and the current device.
    bool setConfig(const QString &name, const QVariantList &config);
    // Imports a file the user picks over an existing macro; the old file survives a
    // failed copy. Returns whether the macro was replaced.
    bool importFrom(const QString &name);
    // Exports an existing macro to a file the user picks, replacing that file.
    bool exportTo(const QString &name);
    // One file per slot 0 .. maxMacro - 1: files without a valid slot of their own are
    // deleted, free slots get a new empty macro under a default name.
    void reconcile(int maxMacro);

private:
    bool exists(const QString &name) const;

    ControllerState &m_state;
    QWidget *m_dialogParent;
};
