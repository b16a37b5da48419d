/*
 * Finds the README shipped with the program and decides whether the configured logo address is a
 * placeholder to be replaced by it.
 */
#include "controller/Documentation.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace keyloom {

QString documentationFile(const QString &executableDir)
{
    const QDir bin(executableDir);
    // The folder beside the executable is tried before the installed location, and only a readable
    // regular file counts.
    for (const QString &candidate : {bin.filePath(QStringLiteral("README.md")),
                                     bin.filePath(QStringLiteral(KEYLOOM_DOC_FROM_BIN "/README.md"))}) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isReadable())
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return QString();
}

bool isPlaceholderAddress(const QString &address)
{
    if (address.trimmed().isEmpty())
        return true;
    QString host = QUrl(address.trimmed()).host().toLower();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    // A non-empty address without a host, such as a plain path, is not a placeholder.
    if (host.isEmpty())
        return false;
    for (const char *name : {"example.com", "example.net", "example.org"}) {
        const QString reserved = QLatin1String(name);
        // The leading dot keeps "notexample.com" from matching while "docs.example.com" does.
        if (host == reserved || host.endsWith(QLatin1Char('.') + reserved))
            return true;
    }
    const QString topLevel = host.section(QLatin1Char('.'), -1);
    return topLevel == QLatin1String("example") || topLevel == QLatin1String("invalid")
        || topLevel == QLatin1String("test");
}

QString logoTarget(const QString &configured, const QString &documentation)
{
    if (documentation.isEmpty() || !isPlaceholderAddress(configured))
        return configured;
    return QUrl::fromLocalFile(documentation).toString(QUrl::FullyEncoded);
}

} // namespace keyloom
