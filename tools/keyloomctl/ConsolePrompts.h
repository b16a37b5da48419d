/*
 * Adapts the prompt interface to a terminal, where no dialog can be shown: both file dialogs
 * answer with an empty string, as a cancelled choice does, and warnings are written to the error
 * stream handed in.
 */
#pragma once

#include "controller/UserPrompts.h"

#include <QTextStream>

// Prompts for a terminal: file dialogs answer as cancelled, warnings are printed.
class ConsolePrompts : public UserPrompts
{
public:
    explicit ConsolePrompts(QTextStream &err)
        : m_err(err)
    {
    }

    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    void warning(const QString &title, const QString &text) override
    {
        QStringList parts{title, text};
        // An empty title or text is dropped, so a warning with both empty prints nothing and one
        // with only a text prints no stray ": ".
        parts.removeAll(QString());
        if (!parts.isEmpty())
            m_err << "keyloomctl: " << parts.join(QStringLiteral(": ")) << '\n';
    }

private:
    // Held by reference: the stream must outlive this object.
    QTextStream &m_err;
};
