#include "controller/DataFolder.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <unistd.h>

#ifndef KEYLOOM_FACTORY_FROM_BIN
#define KEYLOOM_FACTORY_FROM_BIN "../share/keyloom/modules"
#endif

namespace keyloom {

namespace {

bool userMayWrite(const QString &dir)
{
    return QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

QSet<QString> readManifest(const QString &path)
{
    QSet<QString> offered;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return offered;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            offered.insert(line);
    }
    return offered;
}

bool writeManifest(const QString &path, QStringList entries)
{
    entries.sort();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const QString &entry : std::as_const(entries))
        file.write(entry.toUtf8() + '\n');
    return file.commit();
}

// The copy goes under a temporary name first: a start that dies half way leaves no half
// file that a later start would take for the user's own.
bool copyNew(const QString &from, const QString &to)
{
    const QString partial = to + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(from, partial))
        return false;
    // Factory files are read-only; the user's copy is theirs to change.
    QFile::setPermissions(partial, QFile::permissions(partial) | QFile::WriteOwner | QFile::ReadOwner);
    if (QFileInfo::exists(to) || !QFile::rename(partial, to)) {
        QFile::remove(partial);
        return QFileInfo::exists(to);
    }
    return true;
}

} // namespace

QString DataFolder::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/keyloom/modules");
}

QString DataFolder::factoryFolder(const QString &executableDir)
{
    return QDir::cleanPath(executableDir + QLatin1Char('/') + QStringLiteral(KEYLOOM_FACTORY_FROM_BIN));
}

QString DataFolder::manifestPath(const QString &user)
{
    return QFileInfo(user).absolutePath() + QStringLiteral("/factory-files");
}

bool DataFolder::addFactoryFiles(const QString &factory, const QString &user, QString &error)
{
    // A user who removed the whole folder asks for a fresh start: everything comes back.
    const bool fresh = !QFileInfo(user).isDir();
    if (!QDir().mkpath(user)) {
        error = QStringLiteral("cannot create the data folder ") + user;
        return false;
    }
    const QString manifest = manifestPath(user);
    const QSet<QString> offered = fresh ? QSet<QString>() : readManifest(manifest);

    const QDir factoryDir(factory);
    QStringList all;
    QDirIterator it(factory, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = factoryDir.relativeFilePath(from);
        all << relative;
        if (offered.contains(relative))
            continue;
        const QString to = user + QLatin1Char('/') + relative;
        if (QFileInfo::exists(to))
            continue;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !copyNew(from, to)) {
            error = QStringLiteral("cannot copy ") + from + QStringLiteral(" to ") + to;
            all.removeLast(); // offered again next time
            ok = false;
        }
    }
    // Files once offered stay listed even when a newer factory folder no longer has them.
    for (const QString &old : offered)
        if (!all.contains(old))
            all << old;
    // Most starts offer nothing new: the list on disk stays as it is, unwritten and unsynced.
    const bool unchanged = !fresh && QFileInfo::exists(manifest) && QSet<QString>(all.cbegin(), all.cend()) == offered;
    if (!unchanged && !writeManifest(manifest, all) && ok) {
        error = QStringLiteral("cannot write ") + manifest;
        ok = false;
    }
    return ok;
}

DataFolder DataFolder::choose(const QString &explicitDir, const QString &executableDir)
{
    DataFolder result;
    if (!explicitDir.isEmpty()) {
        if (!QFileInfo(explicitDir).isDir())
            result.error = QStringLiteral("no modules folder at ") + explicitDir;
        else
            result.path = QDir(explicitDir).absolutePath();
        return result;
    }
    const QString beside = executableDir + QStringLiteral("/modules");
    if (userMayWrite(beside)) {
        result.path = QDir(beside).absolutePath();
        return result;
    }
    // The installed factory folder, else a read-only copy's own folder: either way each
    // user works on a copy of their own.
    QString factory = factoryFolder(executableDir);
    if (!QFileInfo(factory).isDir())
        factory = beside;
    if (!QFileInfo(factory).isDir()) {
        result.error = QStringLiteral("no modules folder beside the program and none at ")
            + factoryFolder(executableDir);
        return result;
    }
    const QString user = userFolder();
    QString copyError;
    if (!addFactoryFiles(factory, user, copyError)) {
        if (!QFileInfo(user).isDir()) {
            result.error = copyError;
            return result;
        }
        qWarning("keyloom: %s", qPrintable(copyError));
    }
    result.path = QDir(user).absolutePath();
    result.factory = QDir(factory).absolutePath();
    return result;
}

} // namespace keyloom
