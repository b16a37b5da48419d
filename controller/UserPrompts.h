#pragma once

#include <QString>

class QWidget;

// Everything that has to ask the user goes through this seam: the program shows real
// dialogs, tests and keyloomctl give scripted answers.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // An open-file dialog; "" when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // A save-file dialog; "" when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // A warning box with a single OK button.
    virtual void warning(const QString &title, const QString &text) = 0;
};
