/*
 * Answers prompts with modal Qt dialogs. Open uses the static file dialog, save builds its own
 * dialog so that a default suffix can be set, and warnings show a box with no parent.
 */
#include "controller/WidgetPrompts.h"

#include "controller/FileSuffix.h"

#include <QFileDialog>
#include <QMessageBox>

QString WidgetPrompts::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString WidgetPrompts::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
{
    // The dialog adds the filter's suffix to a bare name before it asks about overwriting.
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(keyloom::filterSuffix(filter));
    // Cancelling, or accepting with no file selected, gives an empty string, which is the
    // interface's answer for cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void WidgetPrompts::warning(const QString &title, const QString &text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}
