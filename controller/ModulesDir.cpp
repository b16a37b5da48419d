#include "controller/ModulesDir.h"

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

} // namespace keyloom
