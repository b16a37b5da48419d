/*
 * Derives a file suffix from a dialog filter and appends it to a typed path that has none;
 * withFilterSuffix builds on filterSuffix.
 */
#include "controller/FileSuffix.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace keyloom {

QString filterSuffix(const QString &filter)
{
    // Only the first "*.name" counts, so "Text (*.txt *.log)" gives "txt", while "All (*)" gives
    // an empty suffix.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString withFilterSuffix(const QString &path, const QString &filter)
{
    const QString suffix = filterSuffix(filter);
    const QString name = QFileInfo(path).fileName();
    if (suffix.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

} // namespace keyloom
