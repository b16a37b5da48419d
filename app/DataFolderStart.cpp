/*
 * Hands the explicit folder and the executable's folder to keyloom::DataFolder::choose; an empty
 * path counts as failure, and the chooser's error text is passed back as it is.
 */
#include "app/DataFolderStart.h"

#include "controller/DataFolder.h"
#include "controller/ModulesDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool enterDataFolder(const QString &explicitDir, QString &error)
{
    const keyloom::DataFolder folder =
        keyloom::DataFolder::choose(explicitDir, QCoreApplication::applicationDirPath());
    if (folder.path.isEmpty()) {
        error = folder.error;
        return false;
    }
    keyloom::setModulesRoot(folder.path);
    // absolutePath of the QFileInfo is the folder that contains folder.path, so "/opt/k/modules"
    // makes "/opt/k" current.
    QDir::setCurrent(QFileInfo(folder.path).absolutePath());
    return true;
}
