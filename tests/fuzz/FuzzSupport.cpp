/*
 * Sets up the shared ground for the fuzz targets. initialize builds one process-wide
 * QCoreApplication, drops every Qt log message, copies the shipped setting, macro and i18n folders
 * into a temporary folder and makes that copy the controller's modules root. modulesPath then
 * builds paths under that copy, writeInput gives each written file a new modification time, and
 * splitInput cuts one input into a fixed number of parts. initialize must run first, or
 * modulesPath joins onto an empty root.
 */
#include "FuzzSupport.h"

#include "controller/ModulesDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fuzz {

namespace {

// A function-local static shared by initialize and modulesPath; it stays empty until initialize
// sets it.
QString &modulesRoot()
{
    static QString root;
    return root;
}

void ignoreMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Only the folder's own files are copied; subfolders are not walked.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + it.fileName();
        QFile::copy(source, target);
        // Adds owner write permission so the targets can overwrite copies that kept the shipped
        // files' read-only bits.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
}

} // namespace

void initialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(ignoreMessage);
    // Lives as long as the process; removed by the temporary folder's owner at exit.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::exit(1);
    }
    const QString shipped = QStringLiteral(KEYLOOM_FUZZ_MODULES);
    for (const char *sub : {"setting", "macro", "i18n"})
        copyFolder(shipped + QLatin1Char('/') + QLatin1String(sub),
                   folder.path() + QStringLiteral("/modules/") + QLatin1String(sub));
    modulesRoot() = folder.path() + QStringLiteral("/modules");
    keyloom::setModulesRoot(modulesRoot());
}

QString modulesPath(const QString &relative)
{
    return modulesRoot() + QLatin1Char('/') + relative;
}

void writeInput(const QString &path, const QByteArray &bytes)
{
    static qint64 writes = 0;
    // A fixed base plus a process-wide counter: the first write gets base + 1 s, the second base +
    // 2 s, so two writes in the same second still differ.
    static const QDateTime base = QDateTime::fromSecsSinceEpoch(1000000000);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    file.setFileTime(base.addSecs(++writes), QFileDevice::FileModificationTime);
}

QList<QByteArray> splitInput(const uint8_t *data, size_t size, int count)
{
    static const QByteArray separator = QByteArrayLiteral("\n====\n");
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype from = 0;
    // Stops after count - 1 separators, so the last part keeps any later ones. With count 2,
    // "a\n====\nb\n====\nc" gives "a" and "b\n====\nc"; with count 3, plain "a" gives "a", "", "".
    while (parts.size() < count - 1) {
        const qsizetype at = input.indexOf(separator, from);
        if (at < 0)
            break;
        parts.append(input.mid(from, at - from));
        from = at + separator.size();
    }
    parts.append(input.mid(from));
    while (parts.size() < count)
        parts.append(QByteArray());
    return parts;
}

} // namespace fuzz
