#pragma once

#include <QStringList>
#include <QTextStream>

struct ControllerState;
class Hid_Thread;

// keyloomctl's "macro" commands: the macro library files and their upload to the
// keyboard's slots, over the same services as the macro page.
class MacroCommands
{
public:
    // Warnings of the services go to err: a terminal has no message boxes.
    MacroCommands(ControllerState &state, Hid_Thread &link, QTextStream &in, QTextStream &out,
                  QTextStream &err);

    // args: the words after "macro". Returns keyloomctl's exit code.
    int run(const QStringList &args);

    static QString helpText();

private:
    int list();
    int show(const QString &name);
    int save(const QString &name);
    int encode(const QString &name);
    int upload(const QString &name, const QString &slotText);
    int init();

    // Fails with a message for a name the library refuses or does not hold.
    bool known(const QString &name);
    // Fails with a message when the lines do not fit a slot.
    bool fits(const QString &name, const QStringList &lines);
    bool keyboardConnected() const;
    int usage(const QString &message);
    int failure(const QString &message);

    ControllerState &m_state;
    Hid_Thread &m_link;
    QTextStream &m_in;
    QTextStream &m_out;
    QTextStream &m_err;
};
