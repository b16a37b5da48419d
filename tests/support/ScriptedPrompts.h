/*
 * Stands in for UserPrompts without showing any dialog. Each open or save file dialog takes the
 * next answer from the list given at construction, in order, and gets an empty string once the
 * list runs out. When a Log is given, every dialog caption and every warning's title and text are
 * appended to it.
 */
#pragma once

#include "controller/UserPrompts.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Answers dialogs from a script and records what the user would have seen.
class ScriptedPrompts : public UserPrompts
{
public:
    struct Log
    {
        QStringList fileDialogCaptions;
        QList<QPair<QString, QString>> warnings; // title, text
    };

    ScriptedPrompts(QStringList fileAnswers, Log *log)
        : m_answers(std::move(fileAnswers))
        , m_log(log)
    {
    }

    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        return next(caption);
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        return next(caption);
    }
    void warning(const QString &title, const QString &text) override
    {
        if (m_log)
            m_log->warnings.append({title, text});
    }

private:
    QString next(const QString &caption)
    {
        if (m_log)
            m_log->fileDialogCaptions.append(caption);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }

    QStringList m_answers;
    // Not owned and may be null, in which case nothing is recorded; otherwise it must outlive this
    // object.
    Log *m_log;
};
