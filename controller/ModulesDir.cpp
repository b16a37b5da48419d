/*
 * Keeps the data folder in one function-local static string that every helper reads at each call,
 * so setModulesRoot affects only later paths and URLs.
 */
#include "controller/ModulesDir.h"

#include <QDir>
#include <QUrl>

namespace keyloom {

namespace {
QString &rootStorage()
{
    static QString root = QStringLiteral("modules");
    return root;
}
} // namespace

QString modulesRoot()
{
    return rootStorage();
}

void setModulesRoot(const QString &root)
{
    rootStorage() = root;
}

QString modulesPath(const QString &relative)
{
    return rootStorage() + QLatin1Char('/') + relative;
}

QString modulesUrl()
{
    // absolutePath resolves a relative root against the current directory at the time of the call.
    const QString folder = QDir(rootStorage()).absolutePath() + QLatin1Char('/');
    return QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

} // namespace keyloom
