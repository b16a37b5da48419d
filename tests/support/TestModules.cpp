/*
 * Sets up and serves each test's own copy of the shipped modules folder. The constructor copies
 * the folder named by KEYLOOM_TEST_MODULES into "modules" under a fresh temporary directory and
 * makes that directory current, so the relative modules root it registers resolves to the copy;
 * the destructor restores the previous current directory. path, read and write all address files
 * below that copy.
 */
#include "support/TestModules.h"

#include "controller/ModulesDir.h"
#include "controller/SoundModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Copies every file below from, hidden ones included, to the same relative path under to, making
// each copy writable by its owner so tests can change it. A second pass creates the subfolders so
// that empty ones exist too. Returns false at the first folder or file that cannot be made,
// leaving what was copied so far in place.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        QDir().mkpath(to + QLatin1Char('/') + QDir(from).relativeFilePath(dirs.next()));
    return true;
}
} // namespace

QString TestModules::shippedModules()
{
    return QString::fromLocal8Bit(qgetenv("KEYLOOM_TEST_MODULES"));
}

TestModules::TestModules()
    : m_previousDir(QDir::currentPath())
{
    const QString shipped = shippedModules();
    // Stops at the first failing step, so the current directory changes only after a complete
    // copy.
    m_valid = m_dir.isValid() && !shipped.isEmpty()
        && copyTree(shipped, m_dir.path() + QStringLiteral("/modules"))
        && QDir::setCurrent(m_dir.path());
    // Set even when the fixture is not valid; the relative root reaches the copy only after the
    // directory change above.
    keyloom::setModulesRoot(QStringLiteral("modules"));
    // The tests run from folders of their own: their sound players look for the sound
    // module from the program's folder, as the program's do.
    keyloom::setSoundModuleFolder(QStringLiteral(KEYLOOM_PROGRAM_DIR));
}

TestModules::~TestModules()
{
    QDir::setCurrent(m_previousDir);
}

QString TestModules::path(const QString &relative) const
{
    return m_dir.path() + QStringLiteral("/modules/") + relative;
}

bool TestModules::write(const QString &relative, const QByteArray &content) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    // True only when the whole content was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray TestModules::read(const QString &relative) const
{
    QFile file(path(relative));
    // A missing or unreadable file gives an empty array, which callers cannot tell from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
