#pragma once

#include <QStringList>
#include <QTextStream>

struct ControllerState;
class DeviceSettings;
class Hid_Thread;

// The commands of keyloomctl over a controller state and a device link, without a window.
// Setters behave as the interface's slots: the current profile first, then the keyboard.
class Keyloomctl
{
public:
    enum Exit { Ok = 0, Failed = 1, Usage = 2 };

    Keyloomctl(ControllerState &state, Hid_Thread &link, QTextStream &out, QTextStream &err);

    // Runs one command line (command and its arguments); returns the exit code. Every
    // command but "lang" first finds the keyboard and takes layout, current profile and key
    // names from it, as the program's device check does.
    int run(const QStringList &command);

    static QString helpText();

private:
    void checkDevice();
    int devices();
    int fw();
    int profile(const QStringList &args);
    int led(const QStringList &args);
    int syncLed();
    int colors(const QStringList &args);
    int keymap(const QStringList &args);
    int picture(const QStringList &args);
    int apply(const QStringList &args);
    int lang(const QStringList &args);
    int config(const QStringList &args);

    bool keyboardConnected() const;
    // Setters end here: waits for the sends. Fails when no keyboard took them, naming
    // what the profile got all the same (nothing when what is empty).
    int sent(const QString &what);
    int usage(const QString &message);
    int failure(const QString &message);
    // A number in min .. max, decimal or 0x-hex.
    bool number(const QString &text, qlonglong min, qlonglong max, qlonglong &value);
    // The 256 key-matrix bytes of the current profile; a position it does not store takes
    // the factory profile's assignment, so a fresh profile never sends empty keys.
    QVariantList storedKeyMatrix() const;

    ControllerState &m_state;
    Hid_Thread &m_link;
    QTextStream &m_out;
    QTextStream &m_err;
};
