#pragma once

#include "controller/UserPrompts.h"

// The program's prompts: the platform's file dialogs and message boxes.
class WidgetPrompts : public UserPrompts
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    void warning(const QString &title, const QString &text) override;
};
