#pragma once

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QStringList>

// A settings file as key -> texts (a value read as one text is a list of one), read from a
// private copy under a name never used before: the settings library trusts what it read
// before while a file's size and time look the same, and a test must see what is on disk
// now. False when the file cannot be copied or does not parse.
namespace settingsFiles {

using Content = QMap<QString, QStringList>;

inline bool read(const QString &path, const QString &scratchFolder, Content &content)
{
    static int reads = 0;
    const QString copy = scratchFolder + QStringLiteral("/read-%1.ini").arg(++reads);
    if (!QFile::copy(path, copy))
        return false;
    bool ok = false;
    {
        QSettings settings(copy, QSettings::IniFormat);
        ok = settings.status() == QSettings::NoError;
        for (const QString &key : settings.allKeys()) {
            const QVariant value = settings.value(key);
            content.insert(key, value.typeId() == QMetaType::QStringList ? value.toStringList()
                                                                         : QStringList{value.toString()});
        }
    }
    QFile::remove(copy);
    return ok;
}

} // namespace settingsFiles
