#include "controller/FileReplace.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace keyloom {

bool replaceFileWithCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;

    const QFileInfo old(target);
    const bool existed = old.exists();
    const qint64 oldSize = old.size();
    const QDateTime oldTime = old.lastModified();

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    // The settings library trusts a file it has read before while its size and its
    // modification time (in milliseconds) are unchanged. A copy of the same size written
    // in the same millisecond as the old file would be read as the old content.
    const QFileInfo copy(target);
    if (existed && copy.size() == oldSize && copy.lastModified() == oldTime) {
        QFile replaced(target);
        if (replaced.open(QIODevice::ReadWrite))
            replaced.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace keyloom
